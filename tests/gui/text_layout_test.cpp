// Paragraph layout on a real font, checked on where the words are drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/font_cache.h"
#include "gui/text_layout.h"
#include "gui_fixture.h"
#include "platform/font.h"
#include "platform/strings.h"

namespace gui_test {
namespace {

class TextLayout : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    font = GetFont(kDejaVu, 20);
    ASSERT_NE(font, nullptr);
    SetDrawFont(font);
    step = MeasureTextHeight("A") + 2;
  }
  // Lays out in a frame of its own and gives what was drawn as "text@x,y" items.
  template <class F>
  std::vector<std::string> Drawing(F layOut) {
    ClearBackBuffer();
    layOut();
    PresentBackBuffer();
    std::vector<std::string> out;
    for (const auto& r : Drawn(seam::DrawRecord::Text))
      out.push_back(At(r.text, static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y))));
    return out;
  }
  static std::string At(const std::string& text, int x, int y) {
    return text + "@" + std::to_string(x) + "," + std::to_string(y);
  }
  static int W(const std::string& text) { return MeasureTextWidth(text); }

  Ref<TImageFont> font;
  int step = 0;
};

TEST_F(TextLayout, DrawTextBlockWrapsAndAlignsEachLine) {
  // Wide enough for two words; the third wraps.
  const float width = static_cast<float>(W(" aaa bbb"));
  const int x = 10, y = 40;
  struct Row {
    const char* align;
    std::vector<std::string> drawn;
  };
  const int gap = TruncateToInt(width - (W("aaa") + W("bbb")));
  const Row rows[] = {
      {"left", {At("aaa bbb", x, y), At("ccc", x, y + step)}},
      {" Right ", {At("aaa bbb", TruncateToInt(x + width - W("aaa bbb")), y),
                   At("ccc", TruncateToInt(x + width - W("ccc")), y + step)}},
      {"CENTER", {At("aaa bbb", TruncateToInt(x + width / 2 - W("aaa bbb") / 2), y),
                  At("ccc", TruncateToInt(x + width / 2 - W("ccc") / 2), y + step)}},
      {"justify", {At("aaa", x, y), At("bbb", x + gap + W("aaa"), y), At("ccc", x, y + step)}},
      {"anything", {At("aaa bbb", x, y), At("ccc", x, y + step)}},
  };
  for (const Row& row : rows) {
    int height = 0;
    auto drawn = Drawing([&] { height = DrawTextBlock("aaa bbb ccc", x, y, width, row.align, -1, font, 2); });
    EXPECT_EQ(drawn, row.drawn) << row.align;
    EXPECT_EQ(height, 2 * step) << row.align;
    EXPECT_EQ(MeasureTextBlock("aaa bbb ccc", x, y, width, row.align, -1, font, 2), 2 * step);
  }
}

TEST_F(TextLayout, DrawTextBlockEdges) {
  // An empty text is one empty line.
  EXPECT_EQ(DrawTextBlock("", 0, 0, 100, "LEFT", -1, nullptr, 2), step);
  // A first word wider than the width leaves the first line empty and overflows its own.
  auto drawn = Drawing([&] {
    EXPECT_EQ(DrawTextBlock("overflowing a", 0, 0, static_cast<float>(W("a  ")), "LEFT", -1, nullptr, 2),
              3 * step);
  });
  EXPECT_EQ(drawn, (std::vector<std::string>{At("overflowing", 0, step), At("a", 0, 2 * step)}));
  // Justified: a full line of one word stands at x.
  drawn = Drawing([&] {
    DrawTextBlock("overflowing a", 0, 0, static_cast<float>(W("a  ")), "JUSTIFY", -1, nullptr, 2);
  });
  EXPECT_EQ(drawn, (std::vector<std::string>{At("overflowing", 0, step), At("a", 0, 2 * step)}));
  // Justified: a block that fits one line is its last line, set as it stands at x.
  drawn = Drawing([&] { DrawTextBlock("aa bb cc", 5, 0, 1000, "JUSTIFY", -1, nullptr, 2); });
  EXPECT_EQ(drawn, (std::vector<std::string>{At("aa bb cc", 5, 0)}));
}

TEST_F(TextLayout, FormattedTextKeepsItsLinesAndHeight) {
  auto wide = MakeFormatedText("a b a", font, 1000, 3);
  EXPECT_EQ(wide->texts, (std::vector<std::string>{"a b a"}));
  auto narrow = MakeFormatedText("one two three four", font, W("one two"), 3);
  EXPECT_EQ(narrow->texts, (std::vector<std::string>{"one two", "three", "four"}));
  EXPECT_EQ(narrow->OneHeight, MeasureTextHeight("x") + 3);
  EXPECT_EQ(narrow->Height, 3 * narrow->OneHeight);
  auto empty = MakeFormatedText("", font, 100, 3);
  EXPECT_EQ(empty->lines, 1);
  EXPECT_EQ(empty->texts, (std::vector<std::string>{""}));
  EXPECT_EQ(empty->Height, 0);
  // Centred on x + Width / 2, halves in whole points.
  auto drawn = Drawing([&] { narrow->Draw(100, 50, 1); });
  const int mid = 100 + W("one two") / 2;
  EXPECT_EQ(drawn, (std::vector<std::string>{At("one two", mid - W("one two") / 2, 50),
                                             At("three", mid - W("three") / 2, 50 + narrow->OneHeight),
                                             At("four", mid - W("four") / 2, 50 + 2 * narrow->OneHeight)}));
}

TEST_F(TextLayout, AJustifiedBlockStretchesOnlyNearlyFullLines) {
  TFTPTX block;
  block.txt = "aaaa bbbb cc";
  block.width = static_cast<float>(W("aaaa bbbb"));
  block.vy = 4;
  block.align = 3;
  block.CountText();
  ASSERT_EQ(block.texts.size(), 3u);
  // First line: two words filling the width, spread over it.
  const float s = static_cast<float>(W("aaaabbbb"));
  const float gap = (block.width - s) / 2;
  EXPECT_EQ(block.texts[0]->x, 0);
  EXPECT_EQ(block.texts[1]->x, TruncateToInt(W("aaaa") + gap));
  // Last line: short, ordinary blanks, one line lower.
  EXPECT_EQ(block.texts[2]->x, 0);
  EXPECT_EQ(block.texts[2]->y, TruncateToInt(MeasureTextHeight("aaaa bbbb ") + 4.0f));
}

TEST_F(TextLayout, ARotatedBlockTurnsAroundItsOrigin) {
  TTPTXT word;
  word.t = "w";
  word.x = 100;
  word.y = 0;
  word.CountAngle();
  auto drawn = Drawing([&] { word.draw(300, 200, 1, 1, 90); });
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0], At("w", 300, 300));
  // Unturned, the drawing scale spreads the words apart.
  word.y = 10;
  drawn = Drawing([&] { word.draw(300, 200, 2, 3, 0); });
  EXPECT_EQ(drawn, (std::vector<std::string>{At("w", 500, 230)}));
  // Without a width nothing is laid out: every word at the origin.
  drawn = Drawing([&] { DrawJustifiedBlock("one two three", 50, 60, 0, 2); });
  EXPECT_EQ(drawn, (std::vector<std::string>{At("one", 50, 60), At("two", 50, 60), At("three", 50, 60)}));
}

}  // namespace
}  // namespace gui_test
