// 2D drawing on the virtual screen: the current drawing state, rectangles, lines and
// pictures through one transform, and copying the frame out as PNG.
#include "platform/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/picture_codec.h"
#include "platform/render_internal.h"

namespace {

// Turns drawing calls into SDL output on the virtual screen, all governed by one shared state.
// Setters only store values; at each drawing call CurrentPaint derives colour, alpha and blend
// mode from them, and CurrentPlacement derives scale, turn and shift. BindVirtualScreen has to run
// before anything is drawn or read back, since it restores the render target and the clip.
// Rectangles and pictures then go out as two triangles each, lines through SDL's own line call.
// GrabBackBuffer copies pixels back from the same target, and SavePngFile encodes such a copy in
// memory before writing it.
struct DrawState {
  // Stored as given, even outside 0 to 255, so the getters and the draw log report what was set;
  // CurrentPaint clamps on use.
  int r = 255, g = 255, b = 255;
  float alpha = 1;
  int blend = BLEND_MASK;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  float originX = 0, originY = 0;
  // The whole virtual screen until a viewport is set.
  bool wholeViewport = true;
  int viewX = 0, viewY = 0, viewW = 0, viewH = 0;
  Ref<TImageFont> font;
};

DrawState state;
// Nothing drawn on the virtual screen since it was last cleared, so a second clear (the
// end of one frame and the start of the next both clear) has nothing to do.
bool screenClear = false;

int ClampByte(float v) { return static_cast<int>(std::clamp(v, 0.0f, 255.0f)); }

// The frame's drawing is kept as a list and played on the virtual screen when the frame
// is shown, or sooner when something reads the screen or drops a texture. A frame whose
// list is the last one's, byte for byte, is already on the virtual screen and is not
// played again: a still screen then costs its game logic and the copy to the window.
// Laid out without padding, so that two ops are equal when their bytes are.
struct Op {
  enum Kind : int { Clear, Triangles, Line };
  platform_internal::Texture* texture;
  Kind kind;
  SDL_BlendMode mode;
  SDL_Color color;  // Line
  int clipped;
  SDL_Rect clip;
  int firstVertex, vertexCount, firstIndex, indexCount;  // Triangles
  SDL_FPoint from, to;                                    // Line
  int nearest;  // Triangles: sampled nearest whatever the texture's own mode
  int unused;
};
static_assert(sizeof(Op) == 8 + 18 * 4, "Op has padding");

struct FrameList {
  std::vector<Op> ops;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  void clear() {
    ops.clear();
    vertices.clear();
    indices.clear();
  }
  bool operator==(const FrameList& other) const {
    auto same = [](const auto& a, const auto& b) {
      return a.size() == b.size() &&
             (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    return same(ops, other.ops) && same(vertices, other.vertices) && same(indices, other.indices);
  }
};

// The frame being drawn, and the last one played; never destroyed, as pictures dropped at
// exit still put their drawing on the screen.
FrameList& drawing = *new FrameList;
FrameList& shown = *new FrameList;
size_t played = 0;         // ops of `drawing` already on the virtual screen
// The virtual screen holds exactly `shown`, played in order, and every texture it used
// still stands: the next frame may match it.
bool shownStands = false;
bool drawingStands = true;
// Something was composited on the software renderer's frame since it was last shown, and
// where (empty: anywhere).
bool softScreenChanged = false;
std::vector<SDL_Rect>& softChangedAreas = *new std::vector<SDL_Rect>;

// An op with every byte set (padding too), so that lists compare byte for byte.
Op NewOp(Op::Kind kind) {
  Op op;
  std::memset(static_cast<void*>(&op), 0, sizeof op);
  op.kind = kind;
  op.clipped = !state.wholeViewport;
  if (op.clipped)
    op.clip = {state.viewX, state.viewY, std::max(state.viewW, 0), std::max(state.viewH, 0)};
  return op;
}

void Play(SDL_Renderer* renderer, const Op& op) {
  SDL_Texture* texture = op.texture ? op.texture->sdl : nullptr;
  switch (op.kind) {
    case Op::Clear:
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      break;
    case Op::Triangles: {
      if (op.texture && !texture) break;
      SDL_ScaleMode scale = SDL_ScaleModeNearest;
      if (texture) {
        SDL_SetTextureBlendMode(texture, op.mode);
        if (op.nearest) {
          SDL_GetTextureScaleMode(texture, &scale);
          SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        }
      } else {
        SDL_SetRenderDrawBlendMode(renderer, op.mode);
      }
      SDL_RenderGeometry(renderer, texture, drawing.vertices.data() + op.firstVertex,
                         op.vertexCount, drawing.indices.data() + op.firstIndex, op.indexCount);
      if (texture && op.nearest) SDL_SetTextureScaleMode(texture, scale);
      break;
    }
    case Op::Line:
      SDL_SetRenderDrawBlendMode(renderer, op.mode);
      SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderDrawLineF(renderer, op.from.x, op.from.y, op.to.x, op.to.y);
      break;
  }
}

// The same op composited on the software renderer's frame, on a share of its rows.
void PlaySoft(soft::Frame& frame, const Op& op, soft::Rows rows) {
  const SDL_Rect* clip = op.clipped ? &op.clip : nullptr;
  switch (op.kind) {
    case Op::Clear:
      soft::Clear(frame, nullptr, rows);
      break;
    case Op::Triangles:
      soft::DrawTriangles(frame, clip, op.texture ? &op.texture->soft : nullptr, op.mode,
                          op.nearest != 0, drawing.vertices.data() + op.firstVertex,
                          op.vertexCount, drawing.indices.data() + op.firstIndex, op.indexCount,
                          rows);
      break;
    case Op::Line:
      soft::DrawLine(frame, clip, op.mode, op.color, op.from, op.to, rows);
      break;
  }
}

// The bounds of an opaque upright copy, within its clip, which hides whatever lies below.
bool OpaqueBounds(const Op& op, SDL_FRect& bounds) {
  if (op.kind != Op::Triangles || !op.texture || op.mode != SDL_BLENDMODE_NONE ||
      op.vertexCount != 4)
    return false;
  const SDL_Vertex* v = drawing.vertices.data() + op.firstVertex;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y);
    y1 = std::max(y1, v[i].position.y);
  }
  // Upright: every corner on the bounding box's edges.
  for (int i = 0; i < 4; ++i) {
    const SDL_FPoint p = v[i].position;
    if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
  }
  if (op.clipped) {
    x0 = std::max(x0, static_cast<float>(op.clip.x));
    y0 = std::max(y0, static_cast<float>(op.clip.y));
    x1 = std::min(x1, static_cast<float>(op.clip.x + op.clip.w));
    y1 = std::min(y1, static_cast<float>(op.clip.y + op.clip.h));
    if (x0 >= x1 || y0 >= y1) return false;
  }
  bounds = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// The opaque copies right after a clear (one full-screen backdrop, or the map's tiles)
// leave nothing of it: each part of the screen between their edges lies in one of them.
bool CoveredAfter(size_t clear, int w, int h) {
  static std::vector<SDL_FRect> copies;
  static std::vector<float> xs, ys;
  copies.clear();
  SDL_FRect r;
  for (size_t i = clear + 1; i < drawing.ops.size() && copies.size() < 16; ++i) {
    if (!OpaqueBounds(drawing.ops[i], r)) break;
    copies.push_back(r);
  }
  if (copies.empty()) return false;
  xs = {0, static_cast<float>(w)};
  ys = {0, static_cast<float>(h)};
  for (const SDL_FRect& c : copies) {
    for (float x : {c.x, c.x + c.w})
      if (x > 0 && x < w) xs.push_back(x);
    for (float y : {c.y, c.y + c.h})
      if (y > 0 && y < h) ys.push_back(y);
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    const float mx = (xs[i] + xs[i + 1]) / 2;
    if (xs[i] == xs[i + 1]) continue;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
      if (ys[k] == ys[k + 1]) continue;
      const float my = (ys[k] + ys[k + 1]) / 2;
      bool inside = false;
      for (const SDL_FRect& c : copies)
        inside |= mx >= c.x && mx <= c.x + c.w && my >= c.y && my <= c.y + c.h;
      if (!inside) return false;
    }
  }
  return true;
}

// Two ops that draw alike, each with its own list's vertices and indices.
bool SameOp(const FrameList& a, const Op& x, const FrameList& b, const Op& y) {
  Op ox = x, oy = y;
  ox.firstVertex = oy.firstVertex = ox.firstIndex = oy.firstIndex = 0;
  if (std::memcmp(&ox, &oy, sizeof(Op)) != 0) return false;
  // A clear or a line has no vertices, and its list may have none at all.
  return (x.vertexCount == 0 ||
          std::memcmp(a.vertices.data() + x.firstVertex, b.vertices.data() + y.firstVertex,
                      sizeof(SDL_Vertex) * static_cast<size_t>(x.vertexCount)) == 0) &&
         (x.indexCount == 0 ||
          std::memcmp(a.indices.data() + x.firstIndex, b.indices.data() + y.firstIndex,
                      sizeof(int) * static_cast<size_t>(x.indexCount)) == 0);
}

// The frame's pixels an op may touch, a pixel wider each way for roundings; false for a
// clear, which touches all of them.
bool OpArea(const FrameList& list, const Op& op, int w, int h, SDL_Rect& area) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (op.kind == Op::Clear) return false;
  if (op.kind == Op::Line) {
    x0 = std::min(op.from.x, op.to.x);
    x1 = std::max(op.from.x, op.to.x);
    y0 = std::min(op.from.y, op.to.y);
    y1 = std::max(op.from.y, op.to.y);
  } else if (op.vertexCount > 0) {
    const SDL_Vertex* v = list.vertices.data() + op.firstVertex;
    x0 = x1 = v[0].position.x;
    y0 = y1 = v[0].position.y;
    for (int i = 1; i < op.vertexCount; ++i) {
      x0 = std::min(x0, v[i].position.x);
      x1 = std::max(x1, v[i].position.x);
      y0 = std::min(y0, v[i].position.y);
      y1 = std::max(y1, v[i].position.y);
    }
  }
  // Far outside the frame, the float-to-int conversions below could overflow.
  const float lo = -4096.0f, hi = 65536.0f;
  const int ax = static_cast<int>(std::floor(std::clamp(x0, lo, hi))) - 1;
  const int ay = static_cast<int>(std::floor(std::clamp(y0, lo, hi))) - 1;
  const int bx = static_cast<int>(std::ceil(std::clamp(x1, lo, hi))) + 1;
  const int by = static_cast<int>(std::ceil(std::clamp(y1, lo, hi))) + 1;
  SDL_Rect box{ax, ay, bx - ax, by - ay}, frame{0, 0, w, h};
  if (op.clipped && !SDL_IntersectRect(&box, &op.clip, &box)) box = {0, 0, 0, 0};
  if (!SDL_IntersectRect(&box, &frame, &area)) area = {0, 0, 0, 0};
  return true;
}

// Where this frame's drawing differs from the last one played, when the frame holds the
// last one whole: the ops they share at the start and at the end draw alike, so only the
// pixels of the ops between can differ. False when the whole frame is to be played.
bool ChangedAreas(const FrameList& before, const FrameList& now, int w, int h,
                  std::vector<SDL_Rect>& areas) {
  areas.clear();
  // Each list drawn whole from a clear, so a pixel's colour comes from its ops alone.
  if (before.ops.empty() || now.ops.empty() || before.ops[0].kind != Op::Clear ||
      now.ops[0].kind != Op::Clear)
    return false;
  size_t head = 0;
  const size_t shortest = std::min(before.ops.size(), now.ops.size());
  while (head < shortest && SameOp(before, before.ops[head], now, now.ops[head])) ++head;
  size_t tail = 0;
  while (tail < shortest - head && SameOp(before, before.ops[before.ops.size() - 1 - tail], now,
                                          now.ops[now.ops.size() - 1 - tail]))
    ++tail;
  long long covered = 0;
  auto add = [&](const FrameList& list, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      SDL_Rect area;
      if (!OpArea(list, list.ops[i], w, h, area)) return false;
      if (area.w <= 0 || area.h <= 0) continue;
      // Overlapping areas are joined, so that no pixel is played twice.
      for (size_t k = 0; k < areas.size();) {
        if (SDL_HasIntersection(&areas[k], &area)) {
          SDL_UnionRect(&areas[k], &area, &area);
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(k));
          k = 0;
        } else {
          ++k;
        }
      }
      areas.push_back(area);
      if (areas.size() > 32) return false;
    }
    return true;
  };
  if (!add(before, head, before.ops.size() - tail) || !add(now, head, now.ops.size() - tail))
    return false;
  for (const SDL_Rect& a : areas) covered += static_cast<long long>(a.w) * a.h;
  // Much of the frame changed: playing it whole costs no more.
  return covered * 2 < static_cast<long long>(w) * h;
}

// Plays the whole of this frame's drawing, but only on the given parts of the frame.
void PlaySoftIn(soft::Frame& frame, const std::vector<SDL_Rect>& areas) {
  static std::vector<SDL_Rect> opAreas;
  opAreas.resize(drawing.ops.size());
  for (size_t i = 0; i < drawing.ops.size(); ++i)
    if (!OpArea(drawing, drawing.ops[i], frame.width, frame.height, opAreas[i]))
      opAreas[i] = {0, 0, frame.width, frame.height};
  soft::InShares(frame.height, [&](soft::Rows rows) {
    for (const SDL_Rect& area : areas)
      for (size_t i = 0; i < drawing.ops.size(); ++i) {
        SDL_Rect part;
        if (!SDL_IntersectRect(&opAreas[i], &area, &part)) continue;
        Op op = drawing.ops[i];
        if (op.kind == Op::Clear) {
          soft::Clear(frame, &part, rows);
          continue;
        }
        op.clipped = 1;
        op.clip = part;
        PlaySoft(frame, op, rows);
      }
  });
}

// Plays what is not yet on the virtual screen, and leaves the screen the render target.
bool PlayDrawing() {
  if (soft::Frame* frame = platform_internal::SoftScreen()) {
    static std::vector<const Op*> todo;
    todo.clear();
    for (; played < drawing.ops.size(); ++played) {
      const Op& op = drawing.ops[played];
      if (op.kind == Op::Clear && CoveredAfter(played, frame->width, frame->height)) continue;
      todo.push_back(&op);
    }
    if (todo.empty()) return true;
    soft::InShares(frame->height, [frame](soft::Rows rows) {
      for (const Op* op : todo) PlaySoft(*frame, *op, rows);
    });
    softScreenChanged = true;
    softChangedAreas.clear();
    return true;
  }
  SDL_Renderer* renderer = platform_internal::Renderer();
  SDL_Texture* screen = platform_internal::VirtualScreen();
  if (!renderer || !screen) {
    played = drawing.ops.size();
    return false;
  }
  if (SDL_GetRenderTarget(renderer) != screen && SDL_SetRenderTarget(renderer, screen) != 0)
    return false;
  if (played == drawing.ops.size()) return true;
  // SDL's clip rectangle is unknown here (it is per target, and the window's copy
  // resets it), so the first op sets it.
  int w = 0, h = 0;
  SDL_QueryTexture(screen, nullptr, nullptr, &w, &h);
  const Op* last = nullptr;
  for (; played < drawing.ops.size(); ++played) {
    const Op& op = drawing.ops[played];
    if (op.kind == Op::Clear && CoveredAfter(played, w, h)) continue;
    if (!last || last->clipped != op.clipped ||
        (op.clipped && !SDL_RectEquals(&last->clip, &op.clip)))
      SDL_RenderSetClipRect(renderer, op.clipped ? &op.clip : nullptr);
    Play(renderer, op);
    last = &op;
  }
  return true;
}

void DrawQuadOf(TImage& image, float x, float y, float w, float h, float u0, float v0,
                float u1, float v1, float hx, float hy) {
  using namespace platform_internal;
  Paint paint = CurrentPaint();
  if (!paint.visible || !CanDraw()) return;
  Texture* texture = paint.mask ? image.MaskTexture() : image.Texture();
  if (!texture) return;
  // An opaque picture drawn at full alpha covers what is below whatever the blend says;
  // a plain copy gives the same pixels and spares the software renderer the blending.
  if (image.opaque && paint.mode == SDL_BLENDMODE_BLEND && paint.color.a == 255)
    paint.mode = SDL_BLENDMODE_NONE;
  const Placement place = CurrentPlacement(x, y, hx, hy);
  // One quad's buffers, kept from draw to draw: hundreds of sparks a frame allocate nothing.
  static std::vector<SDL_Vertex> vertices;
  static std::vector<int> indices;
  vertices.clear();
  indices.clear();
  AddQuad(vertices, indices, place, paint.color, 0, 0, w, h, u0, v0, u1, v1);
  // The mask of an opaque picture is the picture itself, sampled as its copy would be.
  DrawTriangles(texture, paint, vertices, indices, paint.mask && image.opaque);
}

}  // namespace

namespace platform_internal {

bool CanDraw() {
  return !seam::PixelWorkSkipped() && (SoftScreen() || (Renderer() && VirtualScreen()));
}

bool BindVirtualScreen() { return PlayDrawing(); }

void FlushDrawing() { PlayDrawing(); }

void DestroyTexture(Texture* texture) {
  if (!texture) return;
  // Whatever was drawn with it is put on the screen first; a later texture may come at
  // the same address, so no frame drawn so far may stand in for a later one.
  ForgetShownFrame();
  if (texture->sdl) SDL_DestroyTexture(texture->sdl);
  delete texture;
}

bool TakeSoftScreenChange(std::vector<SDL_Rect>& areas) {
  const bool changed = softScreenChanged;
  areas.swap(softChangedAreas);
  softChangedAreas.clear();
  softScreenChanged = false;
  return changed;
}

void ForgetShownFrame() {
  PlayDrawing();
  // What this frame drew so far went on the old screen, or with the old texture.
  if (!drawing.ops.empty()) drawingStands = false;
  shownStands = false;
}

void FinishDrawing() {
  soft::Frame* frame = SoftScreen();
  static std::vector<SDL_Rect> areas;
  if (played == 0 && shownStands && drawing == shown) {
    // The frame holds this drawing already.
  } else if (frame && played == 0 && shownStands &&
             ChangedAreas(shown, drawing, frame->width, frame->height, areas)) {
    played = drawing.ops.size();
    if (!areas.empty()) {
      PlaySoftIn(*frame, areas);
      // A change not yet shown was whole, or lies where it lies.
      if (!softScreenChanged || !softChangedAreas.empty())
        softChangedAreas.insert(softChangedAreas.end(), areas.begin(), areas.end());
      softScreenChanged = true;
    }
  } else {
    PlayDrawing();
  }
  std::swap(drawing, shown);
  shownStands = drawingStands;
  drawing.clear();
  played = 0;
  drawingStands = true;
}

// Builds the map from a shape's local coordinates to the virtual screen: scale first, then turn,
// then shift. At 90 degrees c is 0 and s is 1, so at scale 1 local (1, 0) goes to (0, 1), straight
// down.
Placement CurrentPlacement(float x, float y, float hx, float hy) {
  // Positive degrees turn clockwise on a screen whose y axis points down.
  const double radians = state.rotation * std::numbers::pi / 180.0;
  const float c = static_cast<float>(std::cos(radians));
  const float s = static_cast<float>(std::sin(radians));
  Placement p;
  p.m00 = c * state.scaleX;
  p.m01 = -s * state.scaleY;
  p.m10 = s * state.scaleX;
  p.m11 = c * state.scaleY;
  // The shift takes away where the scaled and turned handle would fall, so the handle itself stays
  // at origin + (x, y). With scale 2, no turn, origin 0, x = 100 and hx = 8, tx is 100 - 16 = 84,
  // and local 8 maps to 16 + 84 = 100. The origin is neither scaled nor turned.
  p.tx = state.originX + x - (p.m00 * hx + p.m01 * hy);
  p.ty = state.originY + y - (p.m10 * hx + p.m11 * hy);
  return p;
}

Paint CurrentPaint() {
  Paint paint;
  paint.color.r = static_cast<Uint8>(ClampByte(static_cast<float>(state.r)));
  paint.color.g = static_cast<Uint8>(ClampByte(static_cast<float>(state.g)));
  paint.color.b = static_cast<Uint8>(ClampByte(static_cast<float>(state.b)));
  // Clamped before the products with 255 below, so that those fit a byte.
  const float alpha = std::clamp(state.alpha, 0.0f, 1.0f);
  switch (state.blend) {
    case BLEND_MASK:
      // A pixel passes when its alpha, the picture's times the drawing alpha, is at
      // least one half; the thresholded copy covers the picture's part of that.
      paint.mask = true;
      // Mask drawing is all or nothing: an alpha of 0.5 draws at full strength, 0.49 draws
      // nothing.
      paint.visible = alpha >= 0.5f;
      paint.color.a = 255;
      paint.mode = SDL_BLENDMODE_BLEND;
      break;
    case BLEND_LIGHT:
      paint.mode = SDL_BLENDMODE_ADD;
      // Rounded, not cut: an alpha of 0.5 gives 127.5, which becomes 128.
      paint.color.a = static_cast<Uint8>(std::lround(alpha * 255));
      break;
    // Any other blend value, known or not, draws as ordinary alpha blending.
    default:
      paint.mode = SDL_BLENDMODE_BLEND;
      paint.color.a = static_cast<Uint8>(std::lround(alpha * 255));
      break;
  }
  return paint;
}

// Appends one quad, its corners taken clockwise from x0,y0 in local coordinates and moved by
// place. Vectors may already hold quads, so many can go out in one DrawTriangles call.
void AddQuad(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices,
             const Placement& place, const SDL_Color& color, float x0, float y0, float x1,
             float y1, float u0, float v0, float u1, float v1) {
  // Indices count from the vertices already there: a second quad gets 4, 5, 6 and 4, 6, 7.
  const int first = static_cast<int>(vertices.size());
  vertices.push_back({place.Apply(x0, y0), color, {u0, v0}});
  vertices.push_back({place.Apply(x1, y0), color, {u1, v0}});
  vertices.push_back({place.Apply(x1, y1), color, {u1, v1}});
  vertices.push_back({place.Apply(x0, y1), color, {u0, v1}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(first + i);
}

void DrawTriangles(Texture* texture, const Paint& paint,
                   const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                   bool nearest) {
  if (vertices.empty()) return;
  // Blending or adding at alpha 0 leaves every pixel as it was: a faded-out curtain costs
  // nothing, where the software renderer would blend each of its pixels.
  if (paint.color.a == 0 && paint.mode != SDL_BLENDMODE_NONE) return;
  screenClear = false;
  Op op = NewOp(Op::Triangles);
  op.texture = texture;
  op.mode = paint.mode;
  op.nearest = nearest;
  op.firstVertex = static_cast<int>(drawing.vertices.size());
  op.vertexCount = static_cast<int>(vertices.size());
  op.firstIndex = static_cast<int>(drawing.indices.size());
  op.indexCount = static_cast<int>(indices.size());
  drawing.vertices.insert(drawing.vertices.end(), vertices.begin(), vertices.end());
  drawing.indices.insert(drawing.indices.end(), indices.begin(), indices.end());
  drawing.ops.push_back(op);
}

// Fills in the state part of a log record, with raw, unclamped values. Position, size and picture
// are left to the caller; the viewport and font are not copied.
seam::DrawRecord StateRecord(seam::DrawRecord::Kind kind) {
  seam::DrawRecord record;
  record.kind = kind;
  record.r = state.r;
  record.g = state.g;
  record.b = state.b;
  record.alpha = state.alpha;
  record.blend = state.blend;
  record.rotation = state.rotation;
  record.scaleX = state.scaleX;
  record.scaleY = state.scaleY;
  record.originX = state.originX;
  record.originY = state.originY;
  return record;
}

}  // namespace platform_internal

void SetDrawColor(int r, int g, int b) {
  state.r = r;
  state.g = g;
  state.b = b;
}

void GetDrawColor(int& r, int& g, int& b) {
  r = state.r;
  g = state.g;
  b = state.b;
}

void SetDrawAlpha(float alpha) { state.alpha = alpha; }
float GetDrawAlpha() { return state.alpha; }
void SetDrawBlend(int blend) { state.blend = blend; }
int GetDrawBlend() { return state.blend; }
void SetDrawRotation(float degrees) { state.rotation = degrees; }
float GetDrawRotation() { return state.rotation; }

void SetDrawScale(float sx, float sy) {
  state.scaleX = sx;
  state.scaleY = sy;
}

void GetDrawScale(float& sx, float& sy) {
  sx = state.scaleX;
  sy = state.scaleY;
}

void SetDrawOrigin(float x, float y) {
  state.originX = x;
  state.originY = y;
}

void GetDrawOrigin(float& x, float& y) {
  x = state.originX;
  y = state.originY;
}

void SetDrawViewport(int x, int y, int w, int h) {
  state.wholeViewport = false;
  state.viewX = x;
  state.viewY = y;
  state.viewW = w;
  state.viewH = h;
}

void GetDrawViewport(int& x, int& y, int& w, int& h) {
  // Until a viewport is set, the answer follows the virtual size, rounded up as the virtual
  // screen's texture is: 639.5 points give 640.
  if (state.wholeViewport) {
    x = y = 0;
    w = static_cast<int>(std::ceil(GetVirtualWidth()));
    h = static_cast<int>(std::ceil(GetVirtualHeight()));
  } else {
    x = state.viewX;
    y = state.viewY;
    w = state.viewW;
    h = state.viewH;
  }
}

void SetDrawFont(const Ref<TImageFont>& font) { state.font = font; }
Ref<TImageFont> GetDrawFont() { return state.font; }

void ResetDrawState() {
  platform_internal::ForgetShownFrame();
  drawing.clear();
  shown.clear();
  played = 0;
  drawingStands = true;
  state = DrawState();
  screenClear = false;
}

void ClearBackBuffer() {
  using namespace platform_internal;
  if (DrawLogOn()) LogDraw(StateRecord(seam::DrawRecord::Clear));
  if (!CanDraw() || screenClear) return;
  Op op = NewOp(Op::Clear);
  op.clipped = 0;
  op.clip = {};
  drawing.ops.push_back(op);
  screenClear = true;
}

void DrawFilledRect(float x, float y, float w, float h) {
  using namespace platform_internal;
  if (DrawLogOn()) {
    seam::DrawRecord record = StateRecord(seam::DrawRecord::Rect);
    record.x = x;
    record.y = y;
    record.w = w;
    record.h = h;
    LogDraw(std::move(record));
  }
  Paint paint = CurrentPaint();
  if (!paint.visible || !CanDraw()) return;
  // One quad's buffers, kept from draw to draw: hundreds of sparks a frame allocate nothing.
  static std::vector<SDL_Vertex> vertices;
  static std::vector<int> indices;
  vertices.clear();
  indices.clear();
  AddQuad(vertices, indices, CurrentPlacement(x, y, 0, 0), paint.color, 0, 0, w, h, 0, 0, 0,
          0);
  DrawTriangles(nullptr, paint, vertices, indices);
}

void DrawLineSegment(float x1, float y1, float x2, float y2) {
  using namespace platform_internal;
  // The log keeps the start point and the extent to the end point.
  if (DrawLogOn()) {
    seam::DrawRecord record = StateRecord(seam::DrawRecord::Line);
    record.x = x1;
    record.y = y1;
    record.w = x2 - x1;
    record.h = y2 - y1;
    LogDraw(std::move(record));
  }
  Paint paint = CurrentPaint();
  if (!paint.visible || !CanDraw()) return;
  if (paint.color.a == 0 && paint.mode != SDL_BLENDMODE_NONE) return;
  // Turned and scaled around its start point, like everything else.
  const Placement place = CurrentPlacement(x1, y1, 0, 0);
  Op op = NewOp(Op::Line);
  op.mode = paint.mode;
  op.color = paint.color;
  op.from = place.Apply(0, 0);
  op.to = place.Apply(x2 - x1, y2 - y1);
  drawing.ops.push_back(op);
  screenClear = false;
}

void DrawImageAt(const Ref<TImage>& image, float x, float y, int /*frame*/) {
  if (!image) return;
  using namespace platform_internal;
  const float w = static_cast<float>(image->pixels.width);
  const float h = static_cast<float>(image->pixels.height);
  if (DrawLogOn()) {
    seam::DrawRecord record = StateRecord(seam::DrawRecord::Image);
    record.x = x;
    record.y = y;
    record.w = w;
    record.h = h;
    record.hx = image->pivotX;
    record.hy = image->pivotY;
    record.imagePath = image->path;
    record.image = image.get();
    LogDraw(std::move(record));
  }
  DrawQuadOf(*image, x, y, w, h, 0, 0, 1, 1, image->pivotX, image->pivotY);
}

void DrawImagePart(const Ref<TImage>& image, float x, float y, float w, float h, float sx,
                   float sy, float sw, float sh, float hx, float hy, int /*frame*/) {
  if (!image) return;
  using namespace platform_internal;
  if (DrawLogOn()) {
    seam::DrawRecord record = StateRecord(seam::DrawRecord::ImagePart);
    record.x = x;
    record.y = y;
    record.w = w;
    record.h = h;
    record.sx = sx;
    record.sy = sy;
    record.sw = sw;
    record.sh = sh;
    record.hx = hx;
    record.hy = hy;
    record.imagePath = image->path;
    record.image = image.get();
    LogDraw(std::move(record));
  }
  const float iw = static_cast<float>(image->pixels.width);
  const float ih = static_cast<float>(image->pixels.height);
  if (iw <= 0 || ih <= 0) return;
  DrawQuadOf(*image, x, y, w, h, sx / iw, sy / ih, (sx + sw) / iw, (sy + sh) / ih, hx, hy);
}

Ref<TPixmap> GrabBackBuffer(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0 || !platform_internal::BindVirtualScreen()) return nullptr;
  auto pixmap = NewInstance<TPixmap>();
  pixmap->width = w;
  pixmap->height = h;
  // Whatever lies outside the virtual screen comes back opaque black.
  pixmap->rgba.assign(static_cast<size_t>(w) * h * 4, '\0');
  for (size_t i = 3; i < pixmap->rgba.size(); i += 4) pixmap->rgba[i] = '\xff';

  int sw = 0, sh = 0;
  const soft::Frame* frame = platform_internal::SoftScreen();
  if (frame) {
    sw = frame->width;
    sh = frame->height;
  } else {
    SDL_QueryTexture(platform_internal::VirtualScreen(), nullptr, nullptr, &sw, &sh);
  }
  SDL_Rect want{x, y, w, h}, screen{0, 0, sw, sh}, inside;
  if (!SDL_IntersectRect(&want, &screen, &inside)) return pixmap;
  std::string part(static_cast<size_t>(inside.w) * inside.h * 4, '\0');
  if (frame) {
    char* p = part.data();
    for (int row = 0; row < inside.h; ++row)
      for (int col = 0; col < inside.w; ++col, p += 4) {
        const uint32_t word = frame->argb[static_cast<size_t>(inside.y + row) * sw + inside.x + col];
        p[0] = static_cast<char>(word >> 16);
        p[1] = static_cast<char>(word >> 8);
        p[2] = static_cast<char>(word);
        p[3] = static_cast<char>(0xFF);
      }
  } else if (SDL_RenderReadPixels(platform_internal::Renderer(), &inside, SDL_PIXELFORMAT_RGBA32,
                                  part.data(), inside.w * 4) != 0) {
    return nullptr;
  }
  for (int row = 0; row < inside.h; ++row) {
    size_t to = ((static_cast<size_t>(inside.y - y + row) * w) + (inside.x - x)) * 4;
    pixmap->rgba.replace(to, static_cast<size_t>(inside.w) * 4, part,
                         static_cast<size_t>(row) * inside.w * 4,
                         static_cast<size_t>(inside.w) * 4);
  }
  return pixmap;
}

bool SavePngFile(const Ref<TPixmap>& pixmap, const std::string& path, int compression) {
  if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0 ||
      pixmap->rgba.size() != static_cast<size_t>(pixmap->width) * pixmap->height * 4)
    return false;
  std::string bytes;
  if (!EncodePngBytes(pixmap->width, pixmap->height,
                      reinterpret_cast<const unsigned char*>(pixmap->rgba.data()), compression, bytes))
    return false;
  return WriteFileAtomic(path, bytes);
}

bool DrawingTakesEffect() { return platform_internal::CanDraw() || platform_internal::DrawLogOn(); }
