// TrueType fonts through FreeType: glyphs rasterised once into atlas textures, text
// measured and drawn with the same whole-pixel pen steps.
//
// The height of a font is its ascender minus its descender at the pixel size, rounded
// to whole pixels; a text's top-left corner stands on the point it is drawn at and its
// baseline lies one ascender below.
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/builtin_font.h"
#include "platform/core.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/render_internal.h"
#include "platform/strings.h"

namespace {

// One FreeType library for the run; never closed, so fonts freed at exit still find it.
FT_Library Library() {
  static FT_Library library = nullptr;
  static bool tried = false;
  // The flag makes a failed start final: later calls return null at once instead of trying again.
  if (!tried) {
    tried = true;
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  return library;
}

}  // namespace

class TImageFont : public platform_internal::TextureHolder {
 public:
  struct Glyph {
    int page = -1;  // -1: nothing to draw (a blank, or a glyph that would not render)
    int x = 0, y = 0, w = 0, h = 0;
    int left = 0, top = 0;  // the bitmap's offset from the pen and above the baseline
    int advance = 0;        // whole pixels
  };
  struct Page {
    int side = 0;
    // Each pixel's coverage; the texture is white with it as alpha. Kept a byte a pixel
    // for the texture to be made again: a font holds pages for as long as it lives.
    std::vector<unsigned char> coverage;
    platform_internal::Texture* texture = nullptr;
    platform_internal::Texture* mask = nullptr;
    bool textureStale = true, maskStale = true;
    // The next free spot and the tallest glyph of the current shelf. Starting at 1 keeps a clear
    // pixel along the page's edges too.
    int penX = 1, penY = 1, rowHeight = 0;
  };

  std::string path;
  int size = 0;
  int ascender = 0, height = 0;

  TImageFont(std::string fontPath, std::shared_ptr<const std::string> bytes, int pixelSize)
      : path(std::move(fontPath)), size(pixelSize), data_(std::move(bytes)) {}
  ~TImageFont() override {
    DropTextures();
    if (face_) FT_Done_Face(face_);
  }

  // Opens the face on the file's bytes, which FreeType reads for as long as it lives,
  // and takes the line metrics at the pixel size.
  bool Open(FT_Library library) {
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data_->data()),
                           static_cast<FT_Long>(data_->size()), 0, &face_) != 0) {
      face_ = nullptr;
      return false;
    }
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size)) != 0) return false;
    const FT_Size_Metrics& metrics = face_->size->metrics;
    ascender = static_cast<int>((metrics.ascender + 32) >> 6);
    height = static_cast<int>((metrics.ascender - metrics.descender + 32) >> 6);
    return true;
  }

  void DropTextures() override {
    for (Page& page : pages_) {
      platform_internal::DestroyTexture(page.texture);
      platform_internal::DestroyTexture(page.mask);
      page.texture = page.mask = nullptr;
      page.textureStale = page.maskStale = true;
    }
  }

  // Failed and blank glyphs are cached as well, so each code is rasterised once. The reference
  // survives later insertions, because an unordered_map does not move its elements.
  const Glyph& GlyphFor(int code) {
    auto found = glyphs_.find(code);
    if (found != glyphs_.end()) return found->second;
    return glyphs_.emplace(code, Rasterise(code)).first->second;
  }

  platform_internal::Texture* PageTexture(int index, bool mask) {
    Page& page = pages_[index];
    platform_internal::Texture*& texture = mask ? page.mask : page.texture;
    bool& stale = mask ? page.maskStale : page.textureStale;
    if (stale || !texture) {
      platform_internal::DestroyTexture(texture);
      texture = platform_internal::MakeTexture(PagePixels(page, mask), !mask);
      stale = texture == nullptr;
    }
    return texture;
  }

  int PageSide(int index) const { return pages_[index].side; }

 private:
  // Shared by the sizes of one file: FreeType reads it for as long as a face lives.
  std::shared_ptr<const std::string> data_;
  FT_Face face_ = nullptr;
  std::unordered_map<int, Glyph> glyphs_;
  std::vector<Page> pages_;

  Glyph Rasterise(int code) {
    Glyph glyph;
    if (FT_Load_Char(face_, static_cast<FT_ULong>(code), FT_LOAD_DEFAULT) != 0) return glyph;
    FT_GlyphSlot slot = face_->glyph;
    // The hinted advance, truncated to whole pixels: measuring and drawing both use it.
    glyph.advance = static_cast<int>(slot->advance.x >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.w = static_cast<int>(bitmap.width);
    glyph.h = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    if (glyph.w <= 0 || glyph.h <= 0) return glyph;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
      return glyph;
    Place(glyph);
    Page& page = pages_[glyph.page];
    const int pitch = bitmap.pitch;
    const unsigned char* top =
        pitch >= 0 ? bitmap.buffer : bitmap.buffer + static_cast<long>(-pitch) * (glyph.h - 1);
    for (int y = 0; y < glyph.h; ++y) {
      const unsigned char* row = top + static_cast<long>(pitch) * y;
      unsigned char* to =
          &page.coverage[static_cast<size_t>(glyph.y + y) * page.side + glyph.x];
      for (int x = 0; x < glyph.w; ++x) {
        const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        to[x] = mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
      }
    }
    page.textureStale = page.maskStale = true;
    return glyph;
  }

  // A page's pixels as its texture takes them: white, the coverage as alpha; for the mask,
  // thresholded at one half.
  static platform_internal::Pixels PagePixels(const Page& page, bool mask) {
    platform_internal::Pixels pixels;
    pixels.width = pixels.height = page.side;
    pixels.rgba.assign(page.coverage.size() * 4, 255);
    for (size_t i = 0; i < page.coverage.size(); ++i) {
      const unsigned char a = page.coverage[i];
      pixels.rgba[i * 4 + 3] = mask ? (a >= 128 ? 255 : 0) : a;
    }
    return pixels;
  }

  // Shelf packing with a one-pixel gap, so that smooth sampling never reaches a
  // neighbour.
  void Place(Glyph& glyph) {
    if (!pages_.empty()) {
      Page& page = pages_.back();
      if (page.penX + glyph.w + 1 > page.side) {
        page.penX = 1;
        page.penY += page.rowHeight + 1;
        page.rowHeight = 0;
      }
      if (page.penX + glyph.w + 1 <= page.side && page.penY + glyph.h + 1 <= page.side) {
        PutOn(page, glyph);
        return;
      }
    }
    Page page;
    // Most fonts draw a few dozen glyphs: their first page is small, and the ones after
    // it larger.
    page.side = pages_.empty() ? 256 : 512;
    while (page.side < glyph.w + 2 || page.side < glyph.h + 2) page.side *= 2;
    page.coverage.assign(static_cast<size_t>(page.side) * page.side, 0);
    pages_.push_back(std::move(page));
    PutOn(pages_.back(), glyph);
  }

  void PutOn(Page& page, Glyph& glyph) {
    // The index comes from the page's address, so the page must already be an element of pages_,
    // never a local one.
    glyph.page = static_cast<int>(&page - pages_.data());
    glyph.x = page.penX;
    glyph.y = page.penY;
    page.penX += glyph.w + 1;
    if (glyph.h > page.rowHeight) page.rowHeight = glyph.h;
  }
};

namespace {

Ref<TImageFont> MakeFont(const std::string& path, std::shared_ptr<const std::string> bytes, int size) {
  FT_Library library = Library();
  if (!library) return nullptr;
  auto font = NewInstance<TImageFont>(path, std::move(bytes), size);
  return font->Open(library) ? font : nullptr;
}

TImageFont* BuiltinFont() {
  static Ref<TImageFont> builtin;
  static bool tried = false;
  if (!tried) {
    tried = true;
    auto bytes = std::make_shared<const std::string>(
        reinterpret_cast<const char*>(platform_internal::BuiltinFontData()), platform_internal::BuiltinFontSize());
    builtin = MakeFont("", std::move(bytes), platform_internal::kBuiltinFontSize);
  }
  return builtin.get();
}

TImageFont* CurrentFont() {
  Ref<TImageFont> font = GetDrawFont();
  return font ? font.get() : BuiltinFont();
}

// A font file's bytes, shared with the sizes of it still open when the file reads the same.
std::shared_ptr<const std::string> SharedBytes(const std::string& path, std::string bytes) {
  static std::unordered_map<std::string, std::weak_ptr<const std::string>> open;
  std::weak_ptr<const std::string>& known = open[path];
  if (std::shared_ptr<const std::string> shared = known.lock(); shared && *shared == bytes) return shared;
  auto made = std::make_shared<const std::string>(std::move(bytes));
  known = made;
  return made;
}

// Sums the same advances DrawTextAt steps by, without kerning. A line break is just another code
// and starts no new line.
int WidthIn(TImageFont* font, const std::string& text) {
  if (!font) return 0;
  int width = 0;
  for (int code : DecodeUtf8(text)) width += font->GlyphFor(code).advance;
  return width;
}

}  // namespace

Ref<TImageFont> LoadTrueTypeFont(const std::string& path, int size, int /*style*/) {
  std::string bytes;
  if (size <= 0) {
    PrintLine("Cannot load the font " + path + " at size " + IntToString(size));
    return nullptr;
  }
  if (!ReadBinaryFile(path, bytes)) {
    PrintLine("Cannot read the font " + path);
    return nullptr;
  }
  Ref<TImageFont> font = MakeFont(path, SharedBytes(path, std::move(bytes)), size);
  if (!font) PrintLine("Cannot load the font " + path);
  return font;
}

std::string GetFontPath(const Ref<TImageFont>& font) { return font ? font->path : ""; }
int GetFontSize(const Ref<TImageFont>& font) { return font ? font->size : 0; }

int MeasureTextWidth(const std::string& text) { return WidthIn(CurrentFont(), text); }

// The height is that of one line of the current font, whatever the text, even an empty one.
int MeasureTextHeight(const std::string& /*text*/) {
  TImageFont* font = CurrentFont();
  return font ? font->height : 0;
}

void DrawTextAt(const std::string& text, float x, float y) {
  using namespace platform_internal;
  if (text.empty()) return;
  TImageFont* font = CurrentFont();
  if (DrawLogOn()) {
    seam::DrawRecord record = StateRecord(seam::DrawRecord::Text);
    record.x = x;
    record.y = y;
    record.w = static_cast<float>(WidthIn(font, text));
    record.h = font ? static_cast<float>(font->height) : 0;
    record.text = text;
    record.fontPath = font ? font->path : "";
    record.fontSize = font ? font->size : 0;
    LogDraw(std::move(record));
  }
  if (!font) return;
  Paint paint = CurrentPaint();
  if (!paint.visible || !CanDraw()) return;

  // Turned and scaled around the text's top-left corner.
  const Placement place = CurrentPlacement(x, y, 0, 0);
  std::vector<std::vector<SDL_Vertex>> vertices;
  std::vector<std::vector<int>> indices;
  int pen = 0;
  for (int code : DecodeUtf8(text)) {
    const TImageFont::Glyph glyph = font->GlyphFor(code);
    if (glyph.page >= 0) {
      if (static_cast<int>(vertices.size()) <= glyph.page) {
        vertices.resize(glyph.page + 1);
        indices.resize(glyph.page + 1);
      }
      const float side = static_cast<float>(font->PageSide(glyph.page));
      const float left = static_cast<float>(pen + glyph.left);
      const float top = static_cast<float>(font->ascender - glyph.top);
      AddQuad(vertices[glyph.page], indices[glyph.page], place, paint.color, left, top,
              left + glyph.w, top + glyph.h, glyph.x / side, glyph.y / side,
              (glyph.x + glyph.w) / side, (glyph.y + glyph.h) / side);
    }
    pen += glyph.advance;
  }
  for (size_t page = 0; page < vertices.size(); ++page) {
    if (vertices[page].empty()) continue;
    Texture* texture = font->PageTexture(static_cast<int>(page), paint.mask);
    if (texture) DrawTriangles(texture, paint, vertices[page], indices[page]);
  }
}
