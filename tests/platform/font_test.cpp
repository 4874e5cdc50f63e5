// Fonts on Debian's DejaVu files: widths as sums of whole-pixel advances, the fixed
// height and the baseline, drawing in step with measuring, the transform around the
// top-left corner, the built-in font and fonts that cannot be loaded.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "platform/font.h"
#include "platform/strings.h"
#include "screen_fixture.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

using namespace screen_test;

namespace {

// The font code is compared with FreeType itself: Reference opens the same file at the same size
// and computes the widths, heights and glyph rows that measuring should give. Drawing is judged by
// LitBox, which copies the screen and finds the bounds of the lit pixels, so no stored pictures
// are needed. Tests set a font, measure, draw and then check that the lit area agrees with the
// measurements. The DejaVu files must be installed at these paths.
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// FreeType's own answers for a font at a size, for the tests to compare with.
class Reference {
 public:
  Reference(const std::string& path, int size) {
    FT_Init_FreeType(&library_);
    FT_New_Face(library_, path.c_str(), 0, &face_);
    // A width of 0 means the same as the height. The size must be set before glyphs are loaded or
    // the metrics are read.
    FT_Set_Pixel_Sizes(face_, 0, size);
  }
  ~Reference() {
    // The face belongs to the library, so it is released first.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  int TruncatedWidth(const std::string& text) {
    int width = 0;
    for (int code : DecodeUtf8(text)) {
      FT_Load_Char(face_, code, FT_LOAD_DEFAULT);
      // Advances are in 1/64 pixel, and the shift drops the fraction of each glyph before adding:
      // two advances of 7.75 (496/64) give 7 + 7 = 14, not 15. Kerning is left out.
      width += static_cast<int>(face_->glyph->advance.x >> 6);
    }
    return width;
  }
  // Adding 32, half a pixel in 1/64 units, rounds to the nearest pixel: 1190/64 is 18.6, and (1190
  // + 32) >> 6 gives 19.
  int Ascender() { return static_cast<int>((face_->size->metrics.ascender + 32) >> 6); }
  int Height() {
    const FT_Size_Metrics& m = face_->size->metrics;
    // The descender is negative below the baseline, so subtracting it adds its depth. The sum is
    // rounded once, which can differ from rounding both parts separately.
    return static_cast<int>((m.ascender - m.descender + 32) >> 6);
  }
  // Rows of the glyph's bitmap relative to the baseline: top (negative is above).
  std::pair<int, int> Rows(int code) {
    FT_Load_Char(face_, code, FT_LOAD_RENDER);
    // FreeType counts bitmap_top upwards while screen rows count downwards, hence the sign. A
    // bitmap of 9 rows with its top 9 above the baseline gives -9 to -1.
    return {-face_->glyph->bitmap_top, -face_->glyph->bitmap_top + static_cast<int>(face_->glyph->bitmap.rows) - 1};
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// Bounds include their last pixel. They start inside out, left and top far too large and right and
// bottom at -1, so the first lit pixel sets all four, and a box that never met one still reports
// itself empty.
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

// The bounds of every pixel whose red channel is above the threshold.
Box LitBox(int threshold = 0) {
  Ref<TPixmap> grab = GrabBackBuffer(0, 0, 64, 64);
  Box box;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (static_cast<unsigned char>(grab->rgba[(y * 64 + x) * 4]) > threshold) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

class FontTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Alpha blending keeps the faint edge pixels of the glyphs, which mask mode would drop or make
    // solid. It is set after the base class has prepared the screen.
    SetDrawBlend(BLEND_ALPHA);
  }
};

TEST_F(FontTest, WidthIsTheSumOfWholePixelAdvancesWhateverTheScale) {
  struct Case {
    std::string path;
    int size;
  };
  const std::vector<std::string> texts = {"Hello, Wörld!", "iiiiiiii", "WAVE AV.", "Łódź żółw",
                                          "", "1366 x 768"};
  for (const Case& c : {Case{kSerif, 13}, Case{kSans, 17}, Case{kSans, 9}}) {
    Ref<TImageFont> font = LoadTrueTypeFont(c.path, c.size);
    ASSERT_TRUE(font) << c.path;
    Reference reference(c.path, c.size);
    SetDrawFont(font);
    for (const std::string& text : texts) {
      SCOPED_TRACE(c.path + " " + std::to_string(c.size) + " \"" + text + "\"");
      SetDrawScale(1, 1);
      EXPECT_EQ(MeasureTextWidth(text), reference.TruncatedWidth(text));
      // Width is measured in unscaled pixels, so the drawing scale must not change the answer.
      SetDrawScale(3, 0.5f);
      EXPECT_EQ(MeasureTextWidth(text), reference.TruncatedWidth(text));
    }
  }
}

TEST_F(FontTest, PenStepsWhenDrawingAreTheMeasuredOnes) {
  SetDrawFont(LoadTrueTypeFont(kSerif, 19));
  const int step = MeasureTextWidth("l");
  ASSERT_GT(step, 0);
  DrawTextAt("l", 3.0f, 5);
  Box one = LitBox();
  ClearBackBuffer();
  DrawTextAt("lllll", 3.0f, 5);
  Box five = LitBox();
  ASSERT_FALSE(one.Empty());
  EXPECT_EQ(five.left, one.left);
  // Five letters lie four steps apart from first to last. Each step is a whole number of pixels,
  // so the last letter has the same pixels as the single one, only shifted.
  EXPECT_EQ(five.right, one.right + 4 * step);
  EXPECT_EQ(MeasureTextWidth("lllll"), 5 * step);
}

TEST_F(FontTest, HeightIsFixedAndTheBaselineLiesOneAscenderBelowTheTop) {
  SetDrawFont(LoadTrueTypeFont(kSans, 20));
  Reference reference(kSans, 20);
  EXPECT_EQ(MeasureTextHeight(""), reference.Height());
  EXPECT_EQ(MeasureTextHeight("Ågypq"), reference.Height());
  EXPECT_EQ(MeasureTextHeight("."), reference.Height());

  DrawTextAt("H", 10, 10);
  Box box = LitBox();
  auto [top, bottom] = reference.Rows('H');
  // The text is placed by its top at y = 10, the baseline is one ascender lower, and glyph rows
  // count from there. With an ascender of 19 and a top row of -15, the first lit row would be 10 +
  // 19 - 15 = 14.
  EXPECT_EQ(box.top, 10 + reference.Ascender() + top);
  EXPECT_EQ(box.bottom, 10 + reference.Ascender() + bottom);
  EXPECT_GE(box.left, 10);
}

TEST_F(FontTest, TextTurnsScalesAndMirrorsAroundItsTopLeftCorner) {
  SetDrawFont(LoadTrueTypeFont(kSans, 12));
  // No glyph of "nab" reaches out of its advance; one pixel is left for the rasteriser.
  const int w = MeasureTextWidth("nab"), h = MeasureTextHeight("nab");
  struct Case {
    const char* name;
    float rotation, sx, sy, x, y;
    Box within;  // where every lit pixel must be
    // The outer box alone would also accept text that is too small. For the doubled case w + 2 is
    // more than unscaled text could cover, so it proves that the scale was applied.
    int spreadAtLeast;  // how far the lit pixels reach along the text
  };
  for (const Case& c : {
           Case{"turned", 90, 1, 1, 40, 5, {40 - h, 5, 40, 5 + w}, w / 2},
           Case{"doubled", 0, 2, 2, 2, 2, {2, 2, 2 + 2 * w, 2 + 2 * h}, w + 2},
           Case{"mirrored", 0, -1, 1, 40, 20, {40 - w, 20, 40, 20 + h}, w / 2},
       }) {
    SCOPED_TRACE(c.name);
    ClearBackBuffer();
    SetDrawRotation(c.rotation);
    SetDrawScale(c.sx, c.sy);
    DrawTextAt("nab", c.x, c.y);
    Box box = LitBox();
    ASSERT_FALSE(box.Empty());
    EXPECT_GE(box.left, c.within.left - 1);
    EXPECT_GE(box.top, c.within.top - 1);
    EXPECT_LE(box.right, c.within.right + 1);
    EXPECT_LE(box.bottom, c.within.bottom + 1);
    // Text turned by 90 degrees runs downwards, so its length is read from top to bottom.
    const int spread = c.rotation == 90 ? box.bottom - box.top : box.right - box.left;
    EXPECT_GE(spread, c.spreadAtLeast);
  }
}

TEST_F(FontTest, BlendAndColourApplyToText) {
  SetDrawFont(LoadTrueTypeFont(kSans, 16));
  SetDrawColor(255, 0, 0);
  DrawTextAt("Wave", 2, 2);
  Ref<TPixmap> smooth = GrabBackBuffer(0, 0, 64, 30);
  ClearBackBuffer();
  SetDrawBlend(BLEND_MASK);
  DrawTextAt("Wave", 2, 2);
  Ref<TPixmap> hard = GrabBackBuffer(0, 0, 64, 30);
  int partial = 0, lit = 0;
  // Four bytes make a pixel and i points at red. The text is pure red on black, so green must stay
  // 0 and red shows how much of the pixel is covered.
  for (size_t i = 0; i < smooth->rgba.size(); i += 4) {
    auto r = static_cast<unsigned char>(smooth->rgba[i]);
    EXPECT_EQ(smooth->rgba[i + 1], 0);
    if (r > 0 && r < 255) ++partial;
    auto m = static_cast<unsigned char>(hard->rgba[i]);
    // Mask mode compares coverage with one half and then draws the full colour or nothing, so
    // values in between would mean blending.
    EXPECT_TRUE(m == 0 || m == 255) << "mask text is never blended";
    if (m == 255) ++lit;
  }
  EXPECT_GT(partial, 10) << "smooth text has anti-aliased edges";
  EXPECT_GT(lit, 20);
}

TEST_F(FontTest, WithNoFontSetTheBuiltInDejaVuSansAt16Draws) {
  ASSERT_FALSE(GetDrawFont());
  const std::string text = "Quorvane 1024";
  Reference reference(kSans, 16);
  EXPECT_EQ(MeasureTextWidth(text), reference.TruncatedWidth(text));
  EXPECT_EQ(MeasureTextHeight(text), reference.Height());
  DrawTextAt("Hi", 5, 5);
  Box box = LitBox();
  ASSERT_FALSE(box.Empty());
  EXPECT_GE(box.left, 5);
  EXPECT_LE(box.right, 5 + MeasureTextWidth("Hi"));

  // Setting a font and then none goes back to the built-in one.
  SetDrawFont(LoadTrueTypeFont(kSerif, 30));
  // Serif at 30 has a different height, so returning to the built-in font below is a visible
  // change.
  EXPECT_NE(MeasureTextHeight(text), reference.Height());
  SetDrawFont(nullptr);
  EXPECT_EQ(MeasureTextHeight(text), reference.Height());
}

TEST(Font, UnreadableFontsGiveNullWithOneLine) {
  test_support::TempFolder folder;
  test_support::WriteBytes(folder.Path("broken.ttf"), std::string(200, 'x'));
  // The first 100 bytes of a real font keep its genuine beginning but lose the data behind it, so
  // this fails further into loading than the file of x letters.
  test_support::WriteBytes(folder.Path("cut.ttf"), test_support::ReadBytes(kSans).substr(0, 100));
  struct Case {
    std::string path;
    int size;
  };
  // The last case is a good file with size 0, so the size is checked as well as the file.
  for (const Case& c : {Case{folder.Path("missing.ttf"), 16}, Case{folder.Path("broken.ttf"), 16},
                        Case{folder.Path("cut.ttf"), 16}, Case{kSans, 0}}) {
    testing::internal::CaptureStdout();
    Ref<TImageFont> font = LoadTrueTypeFont(c.path, c.size);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(font) << c.path;
    // One line break means exactly one message for each failure, neither silence nor a series of
    // them.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
  // A good font still loads after the failures, and it reports the path and size it was loaded
  // with.
  Ref<TImageFont> font = LoadTrueTypeFont(kSans, 14);
  EXPECT_EQ(GetFontPath(font), kSans);
  EXPECT_EQ(GetFontSize(font), 14);
}

}  // namespace
