// Whole pictures and atlas sprites, and the atlas list-file reader.
#include "gui/images.h"

#include "datafiles/text_split.h"
#include "gui/font_cache.h"
#include "platform/dialogs.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/strings.h"

// Loads GUI pictures either whole or as sprites cut from a shared atlas, and draws both through
// one record type. GetGfx splits the picture text and hands over to LoadGfxImage, which for a
// sprite looks the atlas up in atlasList and loads and appends it on a miss, while a whole picture
// is loaded anew on each call. Sprites hold only a weak reference to their atlas, so this list is
// what keeps the atlases alive.
Ref<TList<TImgTexture>> atlasList = NewList<TImgTexture>();

// The atlas must already be held by a Ref, since weak_from_this gives each sprite its way back.
// When the file is not found, key stays empty and FindAtlas passes the atlas over.
void TImgTexture::loadTex(const std::string& path, int flags) {
  // A folder is no picture either, and its list file would not exist.
  if (GetPathKind(path) != 1) {
    ShowNotification("TEXTURE NOT FOUND: " + path);
    return;
  }
  img = LoadImageFile(path, flags);
  url = UpperCaseText(path);
  key = ContentCacheKey(path);

  const std::vector<std::string> lines = SplitLines(ReadByteTextFile(StripPathExtension(path) + ".txt"));
  // The first line holds the sprite count, which the records themselves make plain.
  size_t i = 1;
  // A record is five lines: name, x, y, width, height. The bound drops an incomplete one at the
  // end: 11 lines give records at 1 and 6, 10 lines only the one at 1.
  for (; i + 5 <= lines.size(); i += 5) {
    auto sprite = NewInstance<TImg>();
    sprite->name = UpperCaseText(TrimBlanks(lines[i]));
    sprite->x = static_cast<float>(StringToInt(TrimBlanks(lines[i + 1])));
    sprite->y = static_cast<float>(StringToInt(TrimBlanks(lines[i + 2])));
    sprite->w = static_cast<float>(StringToInt(TrimBlanks(lines[i + 3])));
    sprite->h = static_cast<float>(StringToInt(TrimBlanks(lines[i + 4])));
    sprite->tex = weak_from_this();
    imgs->AddLast(sprite);
  }
}

Ref<TImg> TImgTexture::getImg(const std::string& name) {
  const std::string wanted = UpperCaseText(TrimBlanks(name));
  for (const auto& sprite : *imgs)
    if (sprite->name == wanted) return sprite;
  return nullptr;
}

void TImg::draw(float px, float py) {
  if (image) {
    DrawImageAt(image, px, py, 0);
    return;
  }
  // A sprite whose atlas is gone or has no picture draws nothing.
  auto atlas = tex.lock();
  if (atlas && atlas->img) DrawImagePart(atlas->img, px, py, w, h, x, y, w, h, hx, hy, 0);
}

Ref<TImg> GetGfx(const std::string& picture, int flags) {
  const std::vector<std::string> parts = Split(picture, "|");
  // Without a bar the whole text is the path. Parts after the second are ignored.
  if (parts.size() < 2) return LoadGfxImage(picture, "", flags);
  return LoadGfxImage(parts[0], parts[1], flags);
}

Ref<TImg> LoadGfxImage(const std::string& path, const std::string& spriteName, int flags) {
  if (spriteName.empty()) {
    auto picture = NewInstance<TImg>();
    if (GetPathKind(path) != 1) ShowNotification("NO KURWA NIE MA TAKIEGO PLIKU: " + path);
    picture->image = LoadImageFile(path, flags);
    if (picture->image) {
      picture->w = static_cast<float>(GetImageWidth(picture->image));
      picture->h = static_cast<float>(GetImageHeight(picture->image));
    }
    // The record is returned even when loading failed, with zero size; an unlisted sprite gives
    // Null instead.
    return picture;
  }
  auto atlas = FindAtlas(path);
  // The flags count only on the first load; later requests share the atlas as it is.
  if (!atlas) {
    atlas = NewInstance<TImgTexture>();
    atlas->loadTex(path, flags);
    atlasList->AddLast(atlas);
  }
  return atlas->getImg(spriteName);
}

Ref<TImgTexture> FindAtlas(const std::string& path) {
  const std::string key = ContentCacheKey(path);
  for (const auto& atlas : *atlasList)
    if (!atlas->key.empty() && atlas->key == key) return atlas;
  return nullptr;
}

void DrawImg(const Ref<TImg>& image, float x, float y) {
  if (image) image->draw(x, y);
}

void CentreImgPivot(const Ref<TImg>& image) {
  if (!image) return;
  image->hx = image->w / 2;
  image->hy = image->h / 2;
  // A whole picture is drawn with the pivot kept in its TImage, a sprite with hx and hy, so both
  // are set.
  if (image->image) CentreImagePivot(image->image);
}

void SetImgPivot(const Ref<TImg>& image, float hx, float hy) {
  if (!image) return;
  image->hx = hx;
  image->hy = hy;
  if (image->image) SetImagePivot(image->image, hx, hy);
}

float GetImgWidth(const Ref<TImg>& image) { return image ? image->w : 0; }
float GetImgHeight(const Ref<TImg>& image) { return image ? image->h : 0; }

float FitImageScale(const Ref<TImg>& image, float boxWidth, float boxHeight) {
  const float w = GetImgWidth(image), h = GetImgHeight(image);
  float scale = 1;
  if (w > boxWidth || h > boxHeight) {
    if (w > h) scale = w > boxWidth ? boxWidth / w : 1;
    else scale = h > boxHeight ? boxHeight / h : 1;
  }
  // The scale stays in the drawing state after the call, and a result of 1 also replaces the
  // earlier scale.
  SetDrawScale(scale, scale);
  return scale;
}

// Sprites still held elsewhere draw nothing once their atlas is released.
void ResetGuiCaches() {
  fontCache = NewList<TMyFont>();
  atlasList = NewList<TImgTexture>();
}
