// Pictures: the decoders on small files written here, damaged and missing files, the
// colour key, filtering, the pivot, and pictures made before the display opens.
#include <png.h>

#include "platform/picture_codec.h"
#include "platform/render_internal.h"
#include "screen_fixture.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

using namespace screen_test;

namespace {

// Groups the flat byte buffer into one Rgba per four bytes. The 3 is added to i rather than taken
// from the size, so an empty buffer gives an empty list without unsigned wrap-around, and an
// incomplete last group is dropped.
std::vector<Rgba> PixelsOf(const platform_internal::Pixels& p) {
  std::vector<Rgba> out;
  for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
    out.push_back({p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]});
  return out;
}

// The PNG forms the game itself never writes (palette, grey, 16 bits, transparency), which
// its decoder must still read.
struct PngSpec {
  int width, height, colourType, bitDepth;
  std::vector<unsigned char> rows;  // packed rows as libpng takes them
  std::vector<png_color> palette = {};
  std::vector<unsigned char> transparency = {};
};

// Builds the whole file in memory, with libpng calling the lambda for each piece it emits. The
// order is fixed: header, optional chunks, write_info, rows, then write_end, which must run before
// out is a complete file.
std::string EncodePng(const PngSpec& spec) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        // The io pointer is the address of out handed to png_set_write_fn, so pieces are appended
        // in the order libpng makes them.
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!spec.palette.empty())
    png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  // The list may be shorter than the palette: entries past its end are opaque. With {0, 128} over
  // three colours, the third keeps alpha 255.
  if (!spec.transparency.empty())
    png_set_tRNS(png, info, spec.transparency.data(), static_cast<int>(spec.transparency.size()),
                 nullptr);
  png_write_info(png, info);
  // The row length comes from the data, so rows must hold the same whole number of bytes for each
  // line. Two 16-bit RGB pixels take 12 bytes, while two 4-bit grey pixels share a single byte.
  const size_t stride = spec.rows.size() / spec.height;
  for (int y = 0; y < spec.height; ++y)
    png_write_row(png, const_cast<png_bytep>(spec.rows.data() + y * stride));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A JPEG of one colour, made by the game's own encoder.
std::string EncodeJpeg(int w, int h, Rgba colour) {
  std::vector<unsigned char> rgba;
  for (int i = 0; i < w * h; ++i)
    rgba.insert(rgba.end(), {static_cast<unsigned char>(colour.r), static_cast<unsigned char>(colour.g),
                             static_cast<unsigned char>(colour.b), 255});
  std::string out;
  EXPECT_TRUE(EncodeJpegBytes(w, h, rgba.data(), 95, out));
  return out;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Low byte first, as BMP headers store their numbers: 2835 is 0x0b13 and becomes 19, 11, 0, 0.
std::string Le32(int v) { return Bytes({v & 255, (v >> 8) & 255, (v >> 16) & 255, (v >> 24) & 255}); }

// A 2x2 24-bit BMP: rows bottom-up, each padded to four bytes.
std::string TwoByTwoBmp() {
  // Pixels are stored blue, green, red, so 255, 0, 0 is blue. Two pixels take 6 bytes and the two
  // zeros fill the row to 8.
  std::string pixels = Bytes({255, 0, 0, 255, 255, 255, 0, 0}) +  // bottom: blue, white
                       Bytes({0, 0, 255, 0, 255, 0, 0, 0});         // top: red, green
  std::string header = Le32(40) + Le32(2) + Le32(2) + Bytes({1, 0, 24, 0}) + Le32(0) +
                       Le32(static_cast<int>(pixels.size())) + Le32(2835) + Le32(2835) +
                       Le32(0) + Le32(0);
  // The file size is 14 + 40 + 16 = 70, and 54 is the offset at which the pixels begin, just past
  // both headers.
  return "BM" + Le32(14 + 40 + static_cast<int>(pixels.size())) + Le32(0) + Le32(54) + header +
         pixels;
}

// Gives the 18-byte header with no id field and no colour map. Type 2 is plain true colour and 10
// its run-length form; descriptor bit 0x20 marks rows stored top-down, and the low four bits count
// the alpha bits.
std::string TgaHeader(int type, int w, int h, int depth, int descriptor) {
  return Bytes({0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, w & 255, w >> 8, h & 255, h >> 8, depth,
                descriptor});
}

// 3x2, 32-bit, run-length, bottom-up; the first run carries on into the top row.
std::string RunLengthTga() {
  // In a packet's first byte the high bit means a run and the low seven bits hold the count less
  // one: 0x83 repeats one pixel 4 times, 0x01 is followed by 2 separate pixels. Three reds fill
  // the bottom row, so the top row reads red, green, white.
  return TgaHeader(10, 3, 2, 32, 8) +
         Bytes({0x83, 0, 0, 255, 255}) +  // four red
         Bytes({0x01, 0, 255, 0, 128, 255, 255, 255, 255});  // green half-clear, white
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  int width, height;
  std::vector<Rgba> pixels;
  int tolerance;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of dumping the
// struct's raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class Decoders : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoders, GiveRgbaRowsTopDown) {
  const DecodeCase& c = GetParam();
  platform_internal::Pixels pixels;
  std::string why;
  ASSERT_TRUE(platform_internal::DecodePicture(c.bytes, pixels, why)) << why;
  ASSERT_EQ(pixels.width, c.width);
  ASSERT_EQ(pixels.height, c.height);
  std::vector<Rgba> got = PixelsOf(pixels);
  // Must stop the test on a mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(got.size(), c.pixels.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(Near(got[i], c.pixels[i], c.tolerance)) << "pixel " << i;
    // Near compares only the three colours, so alpha is checked here, and exactly, even where the
    // case allows a colour tolerance.
    EXPECT_EQ(got[i].a, c.pixels[i].a) << "alpha of pixel " << i;
  }
}

// Expected pixels are listed from the top row down, whatever order the file stores. The 16-bit
// case allows 1 because 0x01ff may become 1 by dropping the low byte or 2 by rounding; the JPEG
// allows 4 because its compression is lossy. In the 4-bit case 0x0f holds pixels 0 and 15, and 15
// widens to 255.
INSTANTIATE_TEST_SUITE_P(
    Image, Decoders,
    ::testing::Values(
        DecodeCase{"PngPaletteWithTransparency",
                   EncodePng({2, 2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 1},
                              {{10, 20, 30}, {200, 100, 50}, {0, 255, 0}}, {0, 128}}),
                   2, 2,
                   {{10, 20, 30, 0}, {200, 100, 50, 128}, {0, 255, 0, 255}, {200, 100, 50, 128}},
                   0},
        DecodeCase{"PngSixteenBitRgb",
                   EncodePng({2, 1, PNG_COLOR_TYPE_RGB, 16,
                              {0x12, 0x34, 0xab, 0xcd, 0xff, 0xff, 0, 0, 0x80, 0, 0x01, 0xff}}),
                   2, 1, {{0x12, 0xab, 0xff, 255}, {0, 0x80, 0x01, 255}}, 1},
        DecodeCase{"PngGreyWithAlpha",
                   EncodePng({2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {77, 200, 255, 0}}), 2, 1,
                   {{77, 77, 77, 200}, {255, 255, 255, 0}}, 0},
        DecodeCase{"PngFourBitGrey",
                   EncodePng({2, 1, PNG_COLOR_TYPE_GRAY, 4, {0x0f}, {}, {}}), 2, 1,
                   {{0, 0, 0, 255}, {255, 255, 255, 255}}, 0},
        DecodeCase{"Jpeg", EncodeJpeg(16, 8, {200, 100, 50}), 16, 8,
                   std::vector<Rgba>(16 * 8, Rgba{200, 100, 50, 255}), 4},
        DecodeCase{"Bmp", TwoByTwoBmp(), 2, 2, {kRed, kGreen, kBlue, kWhite}, 0},
        DecodeCase{"TgaRunLengthAcrossRows", RunLengthTga(), 3, 2,
                   {kRed, {0, 255, 0, 128}, kWhite, kRed, kRed, kRed}, 0},
        DecodeCase{"TgaTopDownTwentyFourBit",
                   TgaHeader(2, 2, 1, 24, 0x20) + Bytes({255, 0, 0, 0, 255, 0}), 2, 1,
                   {kBlue, kGreen}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each damaged or missing file gives Null and one line on standard output.
TEST(Image, DamagedAndMissingFilesGiveNullWithOneLine) {
  test_support::TempFolder folder;
  const std::string png = EncodePng({2, 1, PNG_COLOR_TYPE_GRAY, 8, {1, 2}});
  const std::string jpeg = EncodeJpeg(8, 8, kRed);
  const std::string tga = RunLengthTga();
  // The damage falls at different depths. The garbage PNG keeps its 8-byte signature, so it still
  // looks like a PNG; the cut one loses the 12-byte end chunk and 8 bytes before it; the BMP ends
  // inside its info header; the TGA lacks 3 of its last pixel's 4 bytes.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"png-garbage.png", png.substr(0, 8) + std::string(64, '\x7f')},
      {"png-cut.png", png.substr(0, png.size() - 20)},
      {"jpeg-cut.jpg", jpeg.substr(0, 40)},
      {"bmp-cut.bmp", TwoByTwoBmp().substr(0, 30)},
      {"tga-cut.tga", tga.substr(0, tga.size() - 3)},
      {"text.png", "not a picture at all"},
      {"empty.png", ""},
  };
  for (const auto& [name, bytes] : files) test_support::WriteBytes(folder.Path(name), bytes);

  std::vector<std::string> paths = {folder.Path("missing.png")};
  for (const auto& file : files) paths.push_back(folder.Path(file.first));
  for (const std::string& path : paths) {
    // Capturing afresh for each path keeps the line count per file, and it ends before the checks
    // so that their failure messages are not swallowed.
    testing::internal::CaptureStdout();
    Ref<TImage> image = LoadImageFile(path);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(image) << path;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << path << ": " << output;
    EXPECT_NE(output.find(path), std::string::npos) << output;
  }
}

TEST(Image, PivotStartsAtTheCornerAndCentresOnHalfTheSize) {
  // Odd sizes show that the halves keep their fraction: whole-number division would give 1 and 2
  // instead of 1.5 and 2.5.
  Ref<TImage> image = SolidPicture(3, 5, kRed);
  EXPECT_EQ(GetImagePivotX(image), 0);
  EXPECT_EQ(GetImagePivotY(image), 0);
  CentreImagePivot(image);
  EXPECT_EQ(GetImagePivotX(image), 1.5f);
  EXPECT_EQ(GetImagePivotY(image), 2.5f);
  EXPECT_EQ(GetImageWidth(image), 3);
  EXPECT_EQ(GetImageHeight(image), 5);
  EXPECT_EQ(GetImageWidth(nullptr), 0);
}

TEST_F(ScreenTest, ColourKeyClearsOnlyPureBlackAndOnlyWhenAsked) {
  // The second and third pixels are one step away from black, so a key with any tolerance would
  // wrongly clear them.
  auto row = [](int x, int) { return x == 0 ? kBlack : x == 1 ? Rgba{0, 0, 1, 255} : Rgba{1, 0, 0, 255}; };
  struct Case {
    int flags;
    bool keyed;
  };
  for (Case c : {Case{IMAGE_COLOR_KEY, true}, Case{0, false}, Case{IMAGE_DEFAULT, true},
                 Case{IMAGE_FILTERED, false}}) {
    SCOPED_TRACE(c.flags);
    // A keyed pixel shows what lies behind it, so the grey must be repainted before each case or
    // the previous picture would show through.
    FillScreen(kGrey);
    SetDrawBlend(BLEND_ALPHA);
    DrawImageAt(MakePicture(3, 1, row, c.flags), 0, 0);
    EXPECT_EQ(PixelAt(0, 0), c.keyed ? kGrey : kBlack);
    EXPECT_EQ(PixelAt(1, 0), (Rgba{0, 0, 1}));
    EXPECT_EQ(PixelAt(2, 0), (Rgba{1, 0, 0}));
  }
}

TEST_F(ScreenTest, FilteringSmoothsOnlyWithItsFlag) {
  auto halves = [](int x, int) { return x == 0 ? Rgba{0, 0, 0, 255} : kWhite; };
  SetDrawBlend(BLEND_ALPHA);
  // Each 2x1 picture now covers 32x16 screen pixels: the sharp one rows 0 to 15, the filtered one
  // rows 32 to 47. Rows 8 and 40 therefore run through their middles.
  SetDrawScale(16, 16);
  DrawImageAt(MakePicture(2, 1, halves, 0), 0, 0);
  DrawImageAt(MakePicture(2, 1, halves, IMAGE_FILTERED), 0, 32);
  for (int x = 0; x < 32; ++x) {
    int sharp = PixelAt(x, 8).r;
    EXPECT_TRUE(sharp == 0 || sharp == 255) << x << ": " << sharp;
  }
  // Column 16 lies where the two source pixels meet. A linear blend at its centre is about 53%
  // white, near 135; the wide bounds leave room for rounding while still ruling out plain black or
  // white.
  int smooth = PixelAt(16, 40).r;
  EXPECT_GT(smooth, 40);
  EXPECT_LT(smooth, 215);
}

TEST(Image, PicturesMadeBeforeTheDisplayDrawOnceItOpensAndAfterItReopens) {
  test_support::TempFolder folder;
  test_support::WriteBytes(folder.Path("Quarter.PNG"),
                           EncodePng({1, 1, PNG_COLOR_TYPE_RGB, 8, {0, 0, 255}}));
  // Both pictures are created with no display open, which is why this test does not use
  // ScreenTest, whose SetUp opens one first.
  Ref<TImage> made = SolidPicture(4, 4, kGreen);
  // The file name in another letter case is found as well.
  Ref<TImage> loaded = LoadImageFile(folder.Path("quarter.png"), 0);
  ASSERT_TRUE(loaded);
  // The path is reported as it was asked for, not in the letter case found on disk.
  EXPECT_EQ(GetImagePath(loaded), folder.Path("quarter.png"));

  // SDL reads this hint when a renderer is created, so it has to be set before the first opening.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE(opening);
    ASSERT_TRUE(OpenDisplay(32, 32, 0, 60));
    // Clearing first means the pixels read below come from this opening's draws.
    ClearBackBuffer();
    SetDrawBlend(BLEND_ALPHA);
    DrawImageAt(made, 0, 0);
    DrawImageAt(loaded, 10, 10);
    EXPECT_EQ(PixelAt(1, 1), kGreen);
    EXPECT_EQ(PixelAt(10, 10), kBlue);
    // The second opening changes the mode of the same display, the third follows a close.
    if (opening == 1) CloseDisplay();
  }
  CloseDisplay();
}

}  // namespace
