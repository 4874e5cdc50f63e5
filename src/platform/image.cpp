// Pictures: loading with the colour key and filtering flags, their textures, and the
// list of texture holders that closing the display empties.
#include "platform/image.h"

#include <malloc.h>

#include <cstdint>
#include <vector>

#include "platform/core.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/render_internal.h"

namespace platform_internal {

namespace {
// A plain pointer, so that holders destroyed at exit never meet a destroyed list.
TextureHolder* holders = nullptr;
}  // namespace

// Links the new holder in at the head of the list, so the newest holder is visited first by
// DropAllTextures.
TextureHolder::TextureHolder() {
  next_ = holders;
  if (holders) holders->prev_ = this;
  holders = this;
}

// Unlinks in constant time from either end or the middle. A holder with no prev_ is the head, so
// the head pointer itself must move on; otherwise the list would keep pointing at a destroyed
// object.
TextureHolder::~TextureHolder() {
  if (prev_) prev_->next_ = next_;
  else holders = next_;
  if (next_) next_->prev_ = prev_;
}

// Reads h->next_ after DropTextures returns, so an implementation of DropTextures must not destroy
// its own holder.
void TextureHolder::DropAllTextures() {
  for (TextureHolder* h = holders; h; h = h->next_) h->DropTextures();
}

Texture* MakeTexture(const Pixels& pixels, bool linear) {
  SDL_Renderer* renderer = Renderer();
  if ((!renderer && !SoftwareRenderer()) || pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4)
    return nullptr;
  auto* texture = new Texture;
  texture->width = pixels.width;
  texture->height = pixels.height;
  if (SoftwareRenderer()) {
    soft::Picture& picture = texture->soft;
    picture.width = pixels.width;
    picture.height = pixels.height;
    picture.linear = linear;
    picture.argb.resize(static_cast<size_t>(pixels.width) * pixels.height);
    const unsigned char* p = pixels.rgba.data();
    for (uint32_t& word : picture.argb) {
      word = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
             static_cast<uint32_t>(p[1]) << 8 | p[2];
      p += 4;
    }
    return texture;
  }
  texture->sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                   pixels.width, pixels.height);
  if (!texture->sdl) {
    delete texture;
    return nullptr;
  }
  std::vector<unsigned char> argb(pixels.rgba.size());
  SDL_ConvertPixels(pixels.width, pixels.height, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(),
                    pixels.width * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), pixels.width * 4);
  SDL_UpdateTexture(texture->sdl, nullptr, argb.data(), pixels.width * 4);
  SDL_SetTextureScaleMode(texture->sdl, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture->sdl, SDL_BLENDMODE_BLEND);
  return texture;
}

// Makes alpha all or nothing on a copy, leaving the source pixels as they were: 127 becomes 0 and
// 128 becomes 255. Starting at 3 and stepping by 4 touches only the alpha bytes.
Pixels ThresholdAlpha(const Pixels& pixels) {
  Pixels out = pixels;
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = out.rgba[i] >= 128 ? 255 : 0;
  return out;
}

bool ReadTexture(const Texture* texture, Pixels& out) {
  SDL_Renderer* renderer = Renderer();
  if (!texture || (texture->sdl && !renderer)) return false;
  const int w = texture->width, h = texture->height;
  out.width = w;
  out.height = h;
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  if (!texture->sdl) {
    if (texture->soft.argb.size() != static_cast<size_t>(w) * h) {
      out.rgba.clear();
      return false;
    }
    unsigned char* p = out.rgba.data();
    for (uint32_t word : texture->soft.argb) {
      p[0] = static_cast<unsigned char>(word >> 16);
      p[1] = static_cast<unsigned char>(word >> 8);
      p[2] = static_cast<unsigned char>(word);
      p[3] = static_cast<unsigned char>(word >> 24);
      p += 4;
    }
    return true;
  }
  // Copied through a render target of its size.
  FlushDrawing();
  SDL_Texture* target =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) {
    out.rgba.clear();
    return false;
  }
  SDL_Texture* before = SDL_GetRenderTarget(renderer);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture->sdl, &mode);
  SDL_SetTextureBlendMode(texture->sdl, SDL_BLENDMODE_NONE);
  const bool read = SDL_SetRenderTarget(renderer, target) == 0 &&
                    SDL_RenderCopy(renderer, texture->sdl, nullptr, nullptr) == 0 &&
                    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                         out.rgba.data(), w * 4) == 0;
  SDL_SetTextureBlendMode(texture->sdl, mode);
  SDL_SetRenderTarget(renderer, before);
  SDL_DestroyTexture(target);
  if (!read) out.rgba.clear();
  return read;
}

}  // namespace platform_internal

TImage::~TImage() {
  platform_internal::DestroyTexture(texture_);
  platform_internal::DestroyTexture(mask_);
}

void TImage::DropTextures() {
  // A picture keeps no pixels beside its texture: they come back from it before the
  // display closes, for the texture of the next display.
  if (texture_ && pixels.rgba.empty()) platform_internal::ReadTexture(texture_, pixels);
  platform_internal::DestroyTexture(texture_);
  platform_internal::DestroyTexture(mask_);
  texture_ = mask_ = nullptr;
}

platform_internal::Texture* TImage::Texture() {
  if (!texture_) {
    texture_ = platform_internal::MakeTexture(pixels, linear);
    // The texture is the one copy a picture needs.
    if (texture_) std::vector<unsigned char>().swap(pixels.rgba);
  }
  return texture_;
}

platform_internal::Texture* TImage::MaskTexture() {
  // Every pixel of an opaque picture passes the threshold; the caller samples it nearest.
  if (opaque) return Texture();
  if (!mask_ && Texture()) {
    // Made once, from the texture's own pixels; nearest sampling keeps its edge hard at
    // any scale.
    platform_internal::Pixels copy;
    if (platform_internal::ReadTexture(texture_, copy))
      mask_ = platform_internal::MakeTexture(platform_internal::ThresholdAlpha(copy), false);
  }
  return mask_;
}

namespace {

// Pictures are the program's large blocks, a screenful of pixels each, made and dropped
// level after level. Left to itself the allocator raises the size it takes straight from the
// system once such a block is freed, and later ones then come from the heap, which keeps
// what they free: over the campaign the process grew by a picture each chapter or so.
void KeepPicturesOffTheHeap() {
  static const bool set = mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0;
  (void)set;
}

Ref<TImage> MakeImage(platform_internal::Pixels pixels, int flags, const std::string& path) {
  KeepPicturesOffTheHeap();
  if (flags == IMAGE_DEFAULT) flags = IMAGE_COLOR_KEY | IMAGE_FILTERED;
  // The colour key and the opaque test in one walk over the pixels: start-up makes
  // hundreds of pictures.
  const bool keyed = (flags & IMAGE_COLOR_KEY) != 0;
  bool opaque = true;
  std::vector<unsigned char>& p = pixels.rgba;
  for (size_t i = 0; i + 3 < p.size(); i += 4) {
    if (keyed && p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 0) p[i + 3] = 0;
    opaque = opaque && p[i + 3] == 255;
  }
  auto image = NewInstance<TImage>();
  image->opaque = opaque;
  image->pixels = std::move(pixels);
  image->path = path;
  image->linear = (flags & IMAGE_FILTERED) != 0;
  // Made now when the display is open, so the first frame that shows it does not wait.
  image->Texture();
  return image;
}

}  // namespace

Ref<TImage> LoadImageFile(const std::string& path, int flags) {
  std::string bytes, why;
  platform_internal::Pixels pixels;
  if (!ReadBinaryFile(path, bytes)) {
    PrintLine("Cannot read the picture " + path);
    return nullptr;
  }
  if (!platform_internal::DecodePicture(bytes, pixels, why)) {
    PrintLine("Cannot load the picture " + path + ": " + why);
    return nullptr;
  }
  return MakeImage(std::move(pixels), flags, path);
}

// Copies width * height * 4 bytes, 24 for a 2x3 picture, so the caller keeps its buffer and may
// free it afterwards. Bad arguments give null without a printed line, unlike LoadImageFile.
Ref<TImage> CreateImageFromPixels(int width, int height, const unsigned char* rgba, int flags) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  platform_internal::Pixels pixels;
  pixels.width = width;
  pixels.height = height;
  pixels.rgba.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
  return MakeImage(std::move(pixels), flags, "");
}

void SetImagePivot(const Ref<TImage>& image, float x, float y) {
  if (!image) return;
  image->pivotX = x;
  image->pivotY = y;
}

// Halves are kept, not rounded: a picture 5 pixels wide gets a pivot at 2.5.
void CentreImagePivot(const Ref<TImage>& image) {
  if (!image) return;
  image->pivotX = image->pixels.width * 0.5f;
  image->pivotY = image->pixels.height * 0.5f;
}

int GetImageWidth(const Ref<TImage>& image) { return image ? image->pixels.width : 0; }
int GetImageHeight(const Ref<TImage>& image) { return image ? image->pixels.height : 0; }
float GetImagePivotX(const Ref<TImage>& image) { return image ? image->pivotX : 0; }
float GetImagePivotY(const Ref<TImage>& image) { return image ? image->pivotY : 0; }
std::string GetImagePath(const Ref<TImage>& image) { return image ? image->path : ""; }
