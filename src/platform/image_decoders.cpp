// Picture decoders to RGBA: PNG through libpng, JPEG through libjpeg, BMP through SDL
// and TGA (uncompressed or run-length, 24 or 32 bits) by our own reader.
#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "platform/render_internal.h"

namespace platform_internal {

namespace {

// Larger than any texture a renderer takes; a damaged header must not ask for gigabytes.
constexpr int kMaxSide = 16384;

// Fills why only on refusal. The decoders call it before Allocate, so a size from a file header is
// limited before it decides how much memory is taken.
bool SizeOk(long w, long h, std::string& why) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    why = "unusable size " + std::to_string(w) + "x" + std::to_string(h);
    return false;
  }
  return true;
}

// Four bytes a pixel with no row padding, which is the layout MakeTexture expects. At the largest
// accepted size this is 16384 * 16384 * 4 bytes, or 1 GiB.
void Allocate(Pixels& out, int w, int h) {
  out.width = w;
  out.height = h;
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
}

// --- PNG ------------------------------------------------------------------------------

struct PngSource {
  // Borrowed, not copied: the string must outlive the decoding.
  const std::string* bytes;
  size_t at;
};

void ReadPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // at never passes the size, so the subtraction cannot wrap. png_error does not return, so a
  // short file never reaches the copy.
  if (src->bytes->size() - src->at < length) png_error(png, "truncated");
  std::memcpy(data, src->bytes->data() + src->at, length);
  src->at += length;
}

// libpng requires its error handler not to return. The message goes to the caller's why string,
// then control jumps back to the setjmp in DecodePng.
void PngError(png_structp png, png_const_charp message) {
  auto* why = static_cast<std::string*>(png_get_error_ptr(png));
  *why = message;
  png_longjmp(png, 1);
}

// Warnings are dropped and decoding carries on.
void PngWarning(png_structp, png_const_charp) {}

// Sets up libpng with our reader and error handler, asks for 8-bit RGBA whatever the file holds,
// and lets libpng write straight into the output rows.
bool DecodePng(const std::string& bytes, Pixels& out, std::string& why) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngSource source{&bytes, 0};
  // Declared before setjmp so that an error jump lands while it is still alive, and the normal
  // return then destroys it. A jump that skipped its destructor would be undefined behaviour.
  std::vector<png_bytep> rows;
  // Zero on the first pass; a libpng error later comes back here with 1, and this branch releases
  // libpng's structures.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, ReadPngBytes);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, type = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
  if (!SizeOk(w, h, why)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Palette, grey, tRNS and 16-bit all end as 8-bit RGBA.
  png_set_expand(png);
  // These transformations must be requested before png_read_update_info, which works them into the
  // row size checked below.
  png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Pictures without alpha get 255 after each RGB triple; those that already have alpha keep their
  // own.
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers are spaced w * 4 bytes apart, so longer rows would run into the next row and
  // past the end of the buffer.
  if (png_get_rowbytes(png, info) != w * 4) png_error(png, "unexpected row layout");
  Allocate(out, static_cast<int>(w), static_cast<int>(h));
  rows.resize(h);
  // The pointers lead into out.rgba, which must not be resized until png_read_image is done.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.rgba.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  // Reads the chunks after the pixels; an error there still makes the whole decode fail.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// --- JPEG -----------------------------------------------------------------------------

struct JpegError {
  // Must stay the first member: libjpeg hands back a pointer to the manager, and JpegFail casts it
  // to the whole JpegError.
  jpeg_error_mgr manager;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg's error_exit must not return. The text is formatted before the jump, while the decoder's
// state still describes the error.
void JpegFail(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, error->message);
  std::longjmp(error->jump, 1);
}

void JpegQuiet(j_common_ptr) {}

// Decodes one scanline at a time into a three-byte-per-pixel row and widens it to RGBA with full
// alpha.
bool DecodeJpeg(const std::string& bytes, Pixels& out, std::string& why) {
  jpeg_decompress_struct info;
  JpegError error;
  std::vector<unsigned char> row;
  // The handlers are in place before jpeg_create_decompress, which can itself report an error.
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  error.manager.output_message = JpegQuiet;
  error.message[0] = '\0';
  if (setjmp(error.jump)) {
    why = error.message;
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Has to come between jpeg_read_header, which sets a default from the file, and
  // jpeg_start_decompress, which acts on it. Grey pictures thus come out as RGB too.
  info.out_color_space = JCS_RGB;
  if (!SizeOk(info.image_width, info.image_height, why)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  // The copy below reads exactly three bytes a pixel.
  if (info.output_components != 3) {
    why = "unexpected colour layout";
    jpeg_destroy_decompress(&info);
    return false;
  }
  const int w = static_cast<int>(info.output_width);
  const int h = static_cast<int>(info.output_height);
  Allocate(out, w, h);
  row.resize(static_cast<size_t>(w) * 3);
  while (info.output_scanline < info.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    const size_t y = info.output_scanline;
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    unsigned char* to = out.rgba.data() + y * w * 4;
    for (int x = 0; x < w; ++x) {
      to[x * 4] = row[x * 3];
      to[x * 4 + 1] = row[x * 3 + 1];
      to[x * 4 + 2] = row[x * 3 + 2];
      to[x * 4 + 3] = 255;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// --- BMP ------------------------------------------------------------------------------

bool DecodeBmp(const std::string& bytes, Pixels& out, std::string& why) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL close the stream itself, whether loading succeeds or not.
  SDL_Surface* loaded = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
  SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  if (!rgba) {
    why = SDL_GetError();
    return false;
  }
  bool ok = SizeOk(rgba->w, rgba->h, why);
  if (ok) {
    Allocate(out, rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than w * 4, while our rows have no
    // padding.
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

// Relies on LooksLikeTga having passed: the header bytes are read without a length check, and the
// pixel size is taken to be 3 or 4 bytes.
bool DecodeTga(const std::string& bytes, Pixels& out, std::string& why) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  const int idLength = b[0], colourMapType = b[1], type = b[2];
  // Header numbers are little-endian: bytes 0x80 0x02 give 128 + 512 = 640. Map entries round up
  // to whole bytes, so 256 entries of 15 bits skip 512 bytes.
  const int mapLength = b[5] | (b[6] << 8), mapEntryBits = b[7];
  const int w = b[12] | (b[13] << 8), h = b[14] | (b[15] << 8);
  const int depth = b[16], descriptor = b[17];
  if (!SizeOk(w, h, why)) return false;
  const int bpp = depth / 8;
  // A colour map may sit before true-colour pixels; it is not used by them.
  size_t at = 18 + idLength + (colourMapType ? static_cast<size_t>(mapLength) * ((mapEntryBits + 7) / 8) : 0);
  const size_t count = static_cast<size_t>(w) * h;
  std::vector<unsigned char> bgra(count * 4);
  // Copies one pixel and moves at past it, filling in alpha 255 for 24-bit data. It checks
  // nothing, so callers first make sure the bytes are there.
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
      // The identifier and map lengths can put at beyond the end; the min turns that into zero
      // bytes left, where a plain subtraction would wrap to a huge number.
      if (size - std::min(at, size) < static_cast<size_t>(bpp)) break;
      take(&bgra[done++ * 4]);
      continue;
    }
    if (at >= size) break;
    const int header = b[at++];
    // The low seven bits hold the length minus one, so 0x03 means four separate pixels and 0x83
    // one pixel repeated four times. The min cuts a last packet that would run past the picture.
    const size_t run = std::min<size_t>((header & 0x7f) + 1, count - done);
    if (header & 0x80) {
      if (size - std::min(at, size) < static_cast<size_t>(bpp)) break;
      // done is not advanced here, since the loop below copies from this same pixel.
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
  // Walks the output from the top left and looks up the source pixel: in a bottom-up picture 3
  // rows high, output row 0 comes from stored row 2. Blue and red swap places on the way.
  for (int y = 0; y < h; ++y) {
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

// Chooses by content, never by file name. The formats with a signature are tried first; the looser
// TGA test comes last so that it cannot claim one of their files.
bool DecodePicture(const std::string& bytes, Pixels& out, std::string& why) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() >= 8 && png_sig_cmp(b, 0, 8) == 0) return DecodePng(bytes, out, why);
  if (bytes.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff)
    return DecodeJpeg(bytes, out, why);
  if (bytes.size() >= 2 && b[0] == 'B' && b[1] == 'M') return DecodeBmp(bytes, out, why);
  if (LooksLikeTga(bytes)) return DecodeTga(bytes, out, why);
  why = "not a PNG, JPEG, BMP or TGA picture";
  return false;
}

}  // namespace platform_internal
