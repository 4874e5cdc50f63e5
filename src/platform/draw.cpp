// 2D drawing on the virtual screen: the current drawing state, rectangles, lines and
// pictures through one transform, and copying the frame out as PNG.
#include "platform/draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/picture_codec.h"
#include "platform/render_internal.h"

namespace {

struct DrawState {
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
// The clip rectangle is SDL's per-target state, lost whenever the target changes.
bool clipApplied = false;
// Nothing drawn on the virtual screen since it was last cleared, so a second clear (the
// end of one frame and the start of the next both clear) has nothing to do.
bool screenClear = false;

int ClampByte(float v) { return static_cast<int>(std::clamp(v, 0.0f, 255.0f)); }

void ApplyClip(SDL_Renderer* renderer) {
  if (state.wholeViewport) {
    SDL_RenderSetClipRect(renderer, nullptr);
  } else {
    SDL_Rect clip{state.viewX, state.viewY, std::max(state.viewW, 0),
                  std::max(state.viewH, 0)};
    SDL_RenderSetClipRect(renderer, &clip);
  }
  clipApplied = true;
}

// A turned quad on the software renderer, as a rotated copy: SDL's triangle filler divides
// twice per pixel and costs about three times as much for the same nearest-sampled
// pixels. False when the source is not whole pixels, which only the triangles can take.
bool DrawTurnedCopy(SDL_Texture* texture, const platform_internal::Paint& paint,
                    const platform_internal::Placement& place, float w, float h, float u0,
                    float v0, float u1, float v1) {
  if (paint.color.a == 0 && paint.mode != SDL_BLENDMODE_NONE) return true;
  int tw = 0, th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
  const float sx0 = u0 * tw, sy0 = v0 * th, sx1 = u1 * tw, sy1 = v1 * th;
  auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
  if (!whole(sx0) || !whole(sy0) || !whole(sx1) || !whole(sy1) || sx1 <= sx0 || sy1 <= sy0)
    return false;
  const SDL_Rect source{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                        static_cast<int>(std::lround(sx1 - sx0)),
                        static_cast<int>(std::lround(sy1 - sy0))};
  // The placement is a turn times a scale: its columns are the scaled local axes.
  const float wide = w * std::hypot(place.m00, place.m10);
  const float high = h * std::hypot(place.m01, place.m11);
  const SDL_FPoint centre = place.Apply(w / 2, h / 2);
  const SDL_FRect target{centre.x - wide / 2, centre.y - high / 2, wide, high};
  int flip = SDL_FLIP_NONE;
  if (state.scaleX < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (state.scaleY < 0) flip |= SDL_FLIP_VERTICAL;
  SDL_Renderer* renderer = platform_internal::Renderer();
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  SDL_GetTextureScaleMode(texture, &scale);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture, paint.mode);
  SDL_SetTextureColorMod(texture, paint.color.r, paint.color.g, paint.color.b);
  SDL_SetTextureAlphaMod(texture, paint.color.a);
  screenClear = false;
  SDL_RenderCopyExF(renderer, texture, &source, &target, state.rotation, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureScaleMode(texture, scale);
  return true;
}

void DrawQuadOf(TImage& image, float x, float y, float w, float h, float u0, float v0,
                float u1, float v1, float hx, float hy) {
  using namespace platform_internal;
  Paint paint = CurrentPaint();
  if (!paint.visible || !BindVirtualScreen()) return;
  SDL_Texture* texture = paint.mask ? image.MaskTexture() : image.Texture();
  if (!texture) return;
  // An opaque picture drawn at full alpha covers what is below whatever the blend says;
  // a plain copy gives the same pixels and spares the software renderer the blending.
  if (image.opaque && paint.mode == SDL_BLENDMODE_BLEND && paint.color.a == 255)
    paint.mode = SDL_BLENDMODE_NONE;
  const Placement place = CurrentPlacement(x, y, hx, hy);
  if ((place.m01 != 0 || place.m10 != 0) && SoftwareRenderer() &&
      DrawTurnedCopy(texture, paint, place, w, h, u0, v0, u1, v1))
    return;
  // One quad's buffers, kept from draw to draw: hundreds of sparks a frame allocate nothing.
  static std::vector<SDL_Vertex> vertices;
  static std::vector<int> indices;
  vertices.clear();
  indices.clear();
  AddQuad(vertices, indices, place, paint.color, 0, 0, w, h, u0, v0, u1, v1);
  DrawTriangles(texture, paint, vertices, indices);
}

}  // namespace

namespace platform_internal {

bool BindVirtualScreen() {
  SDL_Renderer* renderer = Renderer();
  SDL_Texture* screen = VirtualScreen();
  if (!renderer || !screen) return false;
  if (SDL_GetRenderTarget(renderer) != screen) {
    if (SDL_SetRenderTarget(renderer, screen) != 0) return false;
    clipApplied = false;
  }
  if (!clipApplied) ApplyClip(renderer);
  return true;
}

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
  p.tx = state.originX + x - (p.m00 * hx + p.m01 * hy);
  p.ty = state.originY + y - (p.m10 * hx + p.m11 * hy);
  return p;
}

Paint CurrentPaint() {
  Paint paint;
  paint.color.r = static_cast<Uint8>(ClampByte(static_cast<float>(state.r)));
  paint.color.g = static_cast<Uint8>(ClampByte(static_cast<float>(state.g)));
  paint.color.b = static_cast<Uint8>(ClampByte(static_cast<float>(state.b)));
  const float alpha = std::clamp(state.alpha, 0.0f, 1.0f);
  switch (state.blend) {
    case BLEND_MASK:
      // A pixel passes when its alpha, the picture's times the drawing alpha, is at
      // least one half; the thresholded copy covers the picture's part of that.
      paint.mask = true;
      paint.visible = alpha >= 0.5f;
      paint.color.a = 255;
      paint.mode = SDL_BLENDMODE_BLEND;
      break;
    case BLEND_LIGHT:
      paint.mode = SDL_BLENDMODE_ADD;
      paint.color.a = static_cast<Uint8>(std::lround(alpha * 255));
      break;
    default:
      paint.mode = SDL_BLENDMODE_BLEND;
      paint.color.a = static_cast<Uint8>(std::lround(alpha * 255));
      break;
  }
  return paint;
}

void AddQuad(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices,
             const Placement& place, const SDL_Color& color, float x0, float y0, float x1,
             float y1, float u0, float v0, float u1, float v1) {
  const int first = static_cast<int>(vertices.size());
  vertices.push_back({place.Apply(x0, y0), color, {u0, v0}});
  vertices.push_back({place.Apply(x1, y0), color, {u1, v0}});
  vertices.push_back({place.Apply(x1, y1), color, {u1, v1}});
  vertices.push_back({place.Apply(x0, y1), color, {u0, v1}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(first + i);
}

void DrawTriangles(SDL_Texture* texture, const Paint& paint,
                   const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
  if (vertices.empty()) return;
  // Blending or adding at alpha 0 leaves every pixel as it was: a faded-out curtain costs
  // nothing, where the software renderer would blend each of its pixels.
  if (paint.color.a == 0 && paint.mode != SDL_BLENDMODE_NONE) return;
  screenClear = false;
  SDL_Renderer* renderer = Renderer();
  if (texture) {
    SDL_SetTextureBlendMode(texture, paint.mode);
  } else {
    SDL_SetRenderDrawBlendMode(renderer, paint.mode);
  }
  SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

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
  clipApplied = false;
}

void GetDrawViewport(int& x, int& y, int& w, int& h) {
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
  state = DrawState();
  clipApplied = false;
  screenClear = false;
}

void ClearBackBuffer() {
  using namespace platform_internal;
  if (DrawLogOn()) LogDraw(StateRecord(seam::DrawRecord::Clear));
  if (!BindVirtualScreen()) return;
  if (screenClear) return;
  SDL_Renderer* renderer = Renderer();
  SDL_RenderSetClipRect(renderer, nullptr);
  clipApplied = false;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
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
    LogDraw(record);
  }
  Paint paint = CurrentPaint();
  if (!paint.visible || !BindVirtualScreen()) return;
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
    LogDraw(record);
  }
  Paint paint = CurrentPaint();
  if (!paint.visible || !BindVirtualScreen()) return;
  // Turned and scaled around its start point, like everything else.
  Placement place = CurrentPlacement(x1, y1, 0, 0);
  SDL_FPoint a = place.Apply(0, 0);
  SDL_FPoint b = place.Apply(x2 - x1, y2 - y1);
  if (paint.color.a == 0 && paint.mode != SDL_BLENDMODE_NONE) return;
  screenClear = false;
  SDL_Renderer* renderer = Renderer();
  SDL_SetRenderDrawBlendMode(renderer, paint.mode);
  SDL_SetRenderDrawColor(renderer, paint.color.r, paint.color.g, paint.color.b, paint.color.a);
  SDL_RenderDrawLineF(renderer, a.x, a.y, b.x, b.y);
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
    LogDraw(record);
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
    LogDraw(record);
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
  SDL_QueryTexture(platform_internal::VirtualScreen(), nullptr, nullptr, &sw, &sh);
  SDL_Rect want{x, y, w, h}, screen{0, 0, sw, sh}, inside;
  if (!SDL_IntersectRect(&want, &screen, &inside)) return pixmap;
  std::string part(static_cast<size_t>(inside.w) * inside.h * 4, '\0');
  if (SDL_RenderReadPixels(platform_internal::Renderer(), &inside, SDL_PIXELFORMAT_RGBA32,
                           part.data(), inside.w * 4) != 0)
    return nullptr;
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
