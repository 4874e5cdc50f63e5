// Picture decoders to RGBA: PNG and JPEG through the picture codec, BMP through SDL and
// TGA (uncompressed or run-length, 24 or 32 bits) by our own reader; a picture decoded
// ahead (platform/picture_prefetch.h) is taken as it stands.
#include <algorithm>
#include <cstring>

#include "platform/picture_codec.h"
#include "platform/render_internal.h"

namespace platform_internal {

namespace {

// Sizes the picture and zeroes its pixels, four bytes each with no padding between rows; the
// decoders below then fill it by plain index.
void Allocate(Pixels& out, int w, int h) {
  out.width = w;
  out.height = h;
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
}

// --- BMP ------------------------------------------------------------------------------

bool DecodeBmp(const std::string& bytes, Pixels& out, std::string& why) {
  // The stream reads the bytes in place, so they must outlive it; the 1 passed to the loader makes
  // SDL close the stream whether or not the load succeeds.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
  SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  // A failure at any of the three steps ends here as a null surface, with SDL's message as the
  // reason.
  if (!rgba) {
    why = SDL_GetError();
    return false;
  }
  bool ok = PictureSizeOk(rgba->w, rgba->h, why);
  if (ok) {
    Allocate(out, rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be wider than its pixels, while the output
    // rows are packed at w * 4 bytes.
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(out.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                  static_cast<const unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                  static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  return ok;
}

// --- TGA ------------------------------------------------------------------------------

bool LooksLikeTga(const std::string& bytes) {
  if (bytes.size() < 18) return false;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const int colourMapType = b[1], type = b[2], depth = b[16];
  return colourMapType <= 1 && (type == 2 || type == 10) && (depth == 24 || depth == 32);
}

// Reads the header without a length check, so LooksLikeTga must have accepted the bytes first.
// Pixels are gathered in file order into a BGRA buffer, then turned and reordered into the output,
// which a truncated file leaves untouched.
bool DecodeTga(const std::string& bytes, Pixels& out, std::string& why) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  const int idLength = b[0], colourMapType = b[1], type = b[2];
  const int mapLength = b[5] | (b[6] << 8), mapEntryBits = b[7];
  const int w = b[12] | (b[13] << 8), h = b[14] | (b[15] << 8);
  const int depth = b[16], descriptor = b[17];
  if (!PictureSizeOk(w, h, why)) return false;
  const int bpp = depth / 8;
  // A colour map may sit before true-colour pixels; it is not used by them.
  size_t at = 18 + idLength + (colourMapType ? static_cast<size_t>(mapLength) * ((mapEntryBits + 7) / 8) : 0);
  const size_t count = static_cast<size_t>(w) * h;
  std::vector<unsigned char> bgra(count * 4);
  // Reads one pixel at the cursor and moves past it; the caller checks first that enough bytes
  // remain. A 24-bit pixel becomes opaque.
  auto take = [&](unsigned char* to) {
    to[0] = b[at];
    to[1] = b[at + 1];
    to[2] = b[at + 2];
    to[3] = bpp == 4 ? b[at + 3] : 255;
    at += bpp;
  };
  size_t done = 0;
  while (done < count) {
    if (type == 2) {
      // The cursor can start beyond the end after a long id or map; the min makes the remainder 0
      // instead of wrapping round as unsigned.
      if (size - std::min(at, size) < static_cast<size_t>(bpp)) break;
      take(&bgra[done++ * 4]);
      continue;
    }
    if (at >= size) break;
    const int header = b[at++];
    // The low seven bits hold the length less one, cut to the pixels still wanted: header 0x87
    // means 8 pixels, but only 5 are written when 5 remain.
    const size_t run = std::min<size_t>((header & 0x7f) + 1, count - done);
    // The high bit marks one stored pixel repeated over the run; without it the run's pixels
    // follow one by one.
    if (header & 0x80) {
      if (size - std::min(at, size) < static_cast<size_t>(bpp)) break;
      take(&bgra[done * 4]);
      for (size_t i = 1; i < run; ++i) std::memcpy(&bgra[(done + i) * 4], &bgra[done * 4], 4);
      done += run;
    } else {
      if (size - std::min(at, size) < run * bpp) break;
      for (size_t i = 0; i < run; ++i) take(&bgra[done++ * 4]);
    }
  }
  if (done < count) {
    why = "truncated";
    return false;
  }
  // Rows are stored bottom-up unless the descriptor says top-down; bit 4 mirrors them.
  const bool topDown = descriptor & 0x20, rightToLeft = descriptor & 0x10;
  Allocate(out, w, h);
  for (int y = 0; y < h; ++y) {
    // With h = 4 and bottom-up rows, output row 0 comes from stored row 3.
    const int fromY = topDown ? y : h - 1 - y;
    for (int x = 0; x < w; ++x) {
      const int fromX = rightToLeft ? w - 1 - x : x;
      const unsigned char* from = &bgra[(static_cast<size_t>(fromY) * w + fromX) * 4];
      unsigned char* to = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      to[3] = from[3];
    }
  }
  return true;
}

}  // namespace

bool TakePrefetchedPicture(const std::string& bytes, Pixels& out, std::string& why, bool& ok);
bool DecodeFreshPicture(const std::string& bytes, Pixels& out, std::string& why);

bool DecodePicture(const std::string& bytes, Pixels& out, std::string& why) {
  bool ok = false;
  // True means the prefetch has the answer, and ok tells whether that decoding succeeded; a failed
  // one is returned as it is, not tried again.
  if (TakePrefetchedPicture(bytes, out, why, ok)) return ok;
  return DecodeFreshPicture(bytes, out, why);
}

// Chooses the decoder by the leading bytes, never by a file name. TGA comes last, since its test
// rests on plausible header fields rather than a signature.
bool DecodeFreshPicture(const std::string& bytes, Pixels& out, std::string& why) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() >= 8 && std::memcmp(b, kPngSignature, 8) == 0) return DecodePngBytes(bytes, out, why);
  if (bytes.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff)
    return DecodeJpegBytes(bytes, out, why);
  if (bytes.size() >= 2 && b[0] == 'B' && b[1] == 'M') return DecodeBmp(bytes, out, why);
  if (LooksLikeTga(bytes)) return DecodeTga(bytes, out, why);
  why = "not a PNG, JPEG, BMP or TGA picture";
  return false;
}

}  // namespace platform_internal
