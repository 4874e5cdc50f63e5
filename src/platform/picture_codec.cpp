// PNG through libpng and JPEG through libjpeg, both in memory. Built into the platform
// layer and, without the sanitizers, into the content tools.
#include "platform/picture_codec.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace {

// Larger than any texture a renderer takes.
constexpr long kMaxSide = 16384;

// Sizes the pixels to hold the picture exactly, zero-filled. The product runs in size_t from its
// first factor: at the largest side, 16384 x 16384 x 4 is 1073741824 bytes.
void Allocate(PicturePixels& out, int w, int h) {
  out.width = w;
  out.height = h;
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
}

// --- PNG ------------------------------------------------------------------------------

struct PngSource {
  // Borrowed: the caller's string must outlive the read.
  const std::string* bytes;
  // The next unread byte, never past the end, so the subtraction in ReadPngBytes cannot wrap.
  size_t at;
};

// libpng's read callback: gives exactly the length asked for or fails the decode. With 10 bytes in
// all and 8 taken, a request for 4 finds only 2 left and ends in PngError.
void ReadPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (src->bytes->size() - src->at < length) png_error(png, "truncated");
  std::memcpy(data, src->bytes->data() + src->at, length);
  src->at += length;
}

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// libpng requires that an error handler never return, so this jumps to the setjmp of the running
// coder. The message is copied first; the encoder registers no string, and its message is dropped.
void PngError(png_structp png, png_const_charp message) {
  if (auto* why = static_cast<std::string*>(png_get_error_ptr(png))) *why = message;
  png_longjmp(png, 1);
}

void PngQuiet(png_structp, png_const_charp) {}

// --- JPEG -----------------------------------------------------------------------------

struct JpegError {
  // Must stay the first member: JpegFail casts libjpeg's pointer to it back to the whole
  // JpegError.
  jpeg_error_mgr manager;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Stands in for libjpeg's default error_exit, which ends the process. The text is formatted before
// the jump, while the error's parameters are still at hand.
void JpegFail(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, error->message);
  std::longjmp(error->jump, 1);
}

void JpegQuiet(j_common_ptr) {}

// The standard handlers go in first, since jpeg_std_error fills the whole table and would
// overwrite the two replaced here.
jpeg_error_mgr* InitJpegError(JpegError& error) {
  jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  error.manager.output_message = JpegQuiet;
  error.message[0] = '\0';
  return manager;
}

}  // namespace

// Both limits are inclusive: a side of 1 or 16384 passes, 0 or 16385 does not. On success why is
// left as it was.
bool PictureSizeOk(long width, long height, std::string& why) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    why = "unusable size " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  return true;
}

bool DecodePngBytes(const std::string& bytes, PicturePixels& out, std::string& why) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, PngError, PngQuiet);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngSource source{&bytes, 0};
  std::vector<png_bytep> rows;
  // Every later png_error, ReadPngBytes's included, comes back here with a nonzero value. rows is
  // declared above so that the jump does not skip its construction or destruction.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, ReadPngBytes);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, type = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
  // Checked from the header alone, before any pixel memory is asked for.
  if (!PictureSizeOk(w, h, why)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Palette, grey, tRNS and 16-bit all end as 8-bit RGBA.
  png_set_expand(png);
  // Keeps the high byte of each 16-bit sample: 0xABCD becomes 0xAB.
  png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Adds an opaque alpha only where the expanded picture has none; an alpha channel already there
  // is kept.
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Makes the row size reflect the conversions above, so it has to come before the check on the
  // next line.
  png_read_update_info(png, info);
  // The row pointers below step w * 4 bytes, so any other row size would write outside its row.
  if (png_get_rowbytes(png, info) != w * 4) png_error(png, "unexpected row layout");
  Allocate(out, static_cast<int>(w), static_cast<int>(h));
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.rgba.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool DecodeJpegBytes(const std::string& bytes, PicturePixels& out, std::string& why) {
  jpeg_decompress_struct info;
  JpegError error;
  std::vector<unsigned char> row;
  info.err = InitJpegError(error);
  if (setjmp(error.jump)) {
    why = error.message;
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Set after the header is read, which fills in the defaults, and before decompression starts,
  // which fixes the output format.
  info.out_color_space = JCS_RGB;
  if (!PictureSizeOk(info.image_width, info.image_height, why)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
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
    // Taken before the read, because jpeg_read_scanlines moves output_scanline on.
    const size_t y = info.output_scanline;
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    unsigned char* to = out.rgba.data() + y * w * 4;
    // Widens RGB to RGBA: pixel 1 goes from row bytes 3 to 5 into bytes 4 to 6, with 255 in byte
    // 7.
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

bool EncodePngBytes(int width, int height, const unsigned char* rgba, int compression,
                    std::string& out) {
  out.clear();
  if (width <= 0 || height <= 0 || !rgba) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngQuiet);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_bytep> rows(height);
  // libpng's row type is not const, though writing only reads the pixels.
  for (int i = 0; i < height; ++i)
    rows[i] = const_cast<png_bytep>(rgba) + static_cast<size_t>(i) * width * 4;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    // Drops the part of the stream already appended, so a failure leaves out empty.
    out.clear();
    return false;
  }
  png_set_write_fn(png, &out, AppendPngBytes, nullptr);
  // Out-of-range levels are clamped, not refused: 12 becomes 9 and -1 becomes 0.
  png_set_compression_level(png, std::clamp(compression, 0, 9));
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool EncodeJpegBytes(int width, int height, const unsigned char* rgba, int quality,
                     std::string& out) {
  out.clear();
  if (width <= 0 || height <= 0 || !rgba) return false;
  jpeg_compress_struct info;
  JpegError error;
  // libjpeg grows the buffer through &mem, so mem lives in memory across the jump.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
  info.err = InitJpegError(error);
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    std::free(mem);
    return false;
  }
  jpeg_create_compress(&info);
  // With a null buffer and size 0 libjpeg allocates the output itself; it is freed here with
  // std::free on both ways out.
  jpeg_mem_dest(&info, &mem, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Reads in_color_space, so that is set first; it also resets the quality tables, so the quality
  // comes after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const unsigned char* from = rgba + static_cast<size_t>(info.next_scanline) * width * 4;
    // Copies the first three bytes of each pixel and leaves the alpha behind; colours are not
    // blended with it.
    for (int x = 0; x < width; ++x) std::memcpy(&row[x * 3], from + x * 4, 3);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // The buffer and its size are final only after jpeg_finish_compress. Until this copy out stays
  // empty, as the failure path relies on.
  out.assign(reinterpret_cast<char*>(mem), size);
  jpeg_destroy_compress(&info);
  std::free(mem);
  return true;
}
