// PNG and JPEG in memory, on libpng and libjpeg alone (no SDL): the game's picture
// loading and screenshots use them, and so do the picture generator and the tests.
#pragma once

#include <string>
#include <vector>

// RGBA pixels, row-major, 4 bytes a pixel.
struct PicturePixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// A decoder refuses a side above this (a damaged header must not ask for gigabytes);
// false with the reason in why.
bool PictureSizeOk(long width, long height, std::string& why);

// Any PNG (palette, grey, 16 bits, transparency) or JPEG becomes 8-bit RGBA; false with
// the reason in why when the bytes do not decode.
bool DecodePngBytes(const std::string& bytes, PicturePixels& out, std::string& why);
bool DecodeJpegBytes(const std::string& bytes, PicturePixels& out, std::string& why);

// rgba holds width x height x 4 bytes. PNG keeps the alpha (compression 0 to 9); JPEG
// drops it (quality 1 to 100). False on any library error.
bool EncodePngBytes(int width, int height, const unsigned char* rgba, int compression,
                    std::string& out);
bool EncodeJpegBytes(int width, int height, const unsigned char* rgba, int quality,
                     std::string& out);
