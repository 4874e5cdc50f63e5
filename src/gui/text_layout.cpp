// Paragraph layout: wrapped and drawn at once, kept as lines, or set word by word.
#include "gui/text_layout.h"

#include "datafiles/text_split.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/mathx.h"
#include "platform/strings.h"

namespace {

// Breaks paragraphs into lines by measured width, in three ways. LayOutBlock wraps anew on each
// call and draws, strikes or only measures the lines; MakeFormatedText wraps once and keeps the
// lines for repeated drawing; TFTPTX gives every word an offset from the block's origin, so that
// draw can scale and turn the whole block. Widths come from the font in the drawing state, so the
// right font must be set before wrapping. Nothing here restores the font, scale or colour it
// changes.
enum class BlockMode { Draw, Measure, Strike };

// Unknown or empty names mean left (1). These codes belong to LayOutBlock alone:
// TFormatedText::Draw takes 1 as centre, and TFTPTX uses 0 left, 1 centre, 2 right, 3 justify.
int AlignCode(const std::string& align) {
  const std::string a = UpperCaseText(TrimBlanks(align));
  if (a == "RIGHT") return 0;
  if (a == "CENTER") return 2;
  if (a == "JUSTIFY") return 3;
  return 1;
}

struct Block {
  BlockMode mode;
  int x, y;
  float width;
  int align;
  int step;
  float lengthScale;
  // A reference to the word list of LayOutBlock, so a Block must not outlive that call.
  const std::vector<std::string>& words;

  // A line of the block; `first`..`end` are its words (for justification).
  void Line(const std::string& line, int number, size_t first, size_t end, bool last) const {
    const int ly = y + step * number;
    if (mode == BlockMode::Measure) return;
    const int lw = MeasureTextWidth(line);
    if (mode == BlockMode::Strike) {
      // With a scale of 0.5 the stroke covers half the text's width, starting at the left edge or,
      // for centred text, spreading evenly from the middle.
      const float len = lw * lengthScale;
      const float sy = static_cast<float>(y + (step / 2) * (number + 1));
      if (align == 1) DrawLineSegment(static_cast<float>(x), sy, x + len, sy);
      else if (align == 2) {
        const float sx = x + width / 2 - TruncateToInt(len / 2);
        DrawLineSegment(sx, sy, sx + len, sy);
      }
      return;
    }
    switch (align) {
      case 0:
        DrawPlainText(line, TruncateToInt(x + width - lw), ly);
        break;
      case 2:
        DrawPlainText(line, TruncateToInt(x + width / 2 - lw / 2), ly);
        break;
      case 3:
        // The closing line keeps ordinary blanks, as a few words would otherwise be pulled across
        // the full width.
        if (last) DrawPlainText(line, x, ly);
        else Justified(ly, first, end);
        break;
      default:
        DrawPlainText(line, x, ly);
    }
  }

  void Justified(int ly, size_t first, size_t end) const {
    const size_t n = end - first;
    // The range is empty when the very first word is already too wide and the line before it is
    // closed. Without this return, n - 1 would wrap round.
    if (n == 0) return;
    float sum = 0;
    for (size_t i = first; i < end; ++i) sum += MeasureTextWidth(words[i]);
    // The space the words leave is shared among the gaps between them. Words of 40, 50 and 60 in a
    // width of 200 leave 50, so each gap is 25 and the words start at 0, 65 and 140, the last
    // ending at 200. A single word has no gap, and the 8 only avoids dividing by zero.
    const float gap = n == 1 ? 8.0f : (width - sum) / static_cast<float>(n - 1);
    float before = 0;
    for (size_t k = 0; k < n; ++k) {
      // Truncation happens only here, on the full offset, so rounding does not build up along the
      // line.
      DrawPlainText(words[first + k], TruncateToInt(x + k * gap + before), ly);
      before += MeasureTextWidth(words[first + k]);
    }
  }
};

// Greedy wrapping: a line takes words until the next would pass the width. Returns the block's
// height in every mode. A Null font keeps the current one; any other stays set afterwards, even
// when only measuring.
int LayOutBlock(BlockMode mode, const std::string& text, int x, int y, float width,
                float lengthScale, const std::string& align, const Ref<TImageFont>& font, int gap) {
  if (font) SetDrawFont(font);
  const int step = MeasureTextHeight("A") + gap;
  const std::vector<std::string> words = Split(text + " ", " ");
  const Block block{mode, x, y, width, AlignCode(align), step, lengthScale, words};
  std::string line;
  int number = 0;
  size_t first = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    // Words are not split, so one wider than the block gets a line to itself and sticks out.
    if (MeasureTextWidth(line + " " + words[i]) > width) {
      block.Line(TrimBlanks(line), number, first, i, false);
      line = words[i];
      first = i;
      number++;
    } else {
      line = line.empty() ? words[i] : line + " " + words[i];
    }
  }
  // The loop hands over a line only when the next word breaks it, so the last one is still waiting
  // here.
  block.Line(line, number, first, words.size(), true);
  // number counts the breaks, so there is one line more: two breaks with a step of 18 give 54.
  return (number + 1) * step;
}

}  // namespace

int DrawTextBlock(const std::string& text, int x, int y, float width, const std::string& align,
                  float, const Ref<TImageFont>& font, int gap) {
  return LayOutBlock(BlockMode::Draw, text, x, y, width, 1, align, font, gap);
}

// Wraps exactly as DrawTextBlock does, so the same text, width, font and gap give the height that
// drawing will take. Position and alignment do not change the result.
int MeasureTextBlock(const std::string& text, int x, int y, float width,
                     const std::string& align, float, const Ref<TImageFont>& font, int gap) {
  return LayOutBlock(BlockMode::Measure, text, x, y, width, 1, align, font, gap);
}

int StrikeTextBlock(const std::string& text, int x, int y, float width, const std::string& align,
                    float, const Ref<TImageFont>& font, int gap) {
  return LayOutBlock(BlockMode::Strike, text, x, y, width, 1, align, font, gap);
}

int StrikeTextBlockScaled(const std::string& text, int x, int y, float width, float lengthScale,
                          const std::string& align, float, const Ref<TImageFont>& font,
                          int gap) {
  return LayOutBlock(BlockMode::Strike, text, x, y, width, lengthScale, align, font, gap);
}

// Positions were worked out for unscaled text, so a scale left by earlier drawing is dropped. The
// rotation is left as it is.
void DrawPlainText(const std::string& text, int x, int y) {
  SetDrawScale(1, 1);
  DrawTextAt(text, static_cast<float>(x), static_cast<float>(y));
}

// --- Wrapped lines kept for later ----------------------------------------------------

void TFormatedText::Draw(int x, int y, int align) {
  // MakeFormatedText wrapped the lines at scale 1, so they are drawn at that scale too, and
  // unturned.
  SetDrawScale(1, 1);
  SetDrawRotation(0);
  SetDrawFont(font);
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
    const std::string& line = texts[i];
    const int ly = y + i * OneHeight;
    if (align == 1) {
      DrawTextAt(line, static_cast<float>(x + Width / 2 - MeasureTextWidth(line) / 2),
                 static_cast<float>(ly));
    } else if (align == -1) {
      DrawTextBlock(line, x, ly, static_cast<float>(Width), "JUSTIFY", -1, nullptr, 1);
      DrawLineSegment(static_cast<float>(x), static_cast<float>(ly), static_cast<float>(x + Width),
                      static_cast<float>(ly));
    } else {
      DrawTextAt(line, static_cast<float>(x), static_cast<float>(ly));
    }
  }
}

void TFormatedText::DrawOutLined(int x, int y, int r, int g, int b) {
  SetDrawScale(1, 1);
  SetDrawRotation(0);
  SetDrawFont(font);
  static const int offsets[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  // The four black copies, one pixel off along each diagonal, must come before the coloured text,
  // or they would cover it.
  SetDrawColor(0, 0, 0);
  for (const auto& o : offsets) {
    pomY = y;
    for (const auto& line : texts) {
      DrawTextAt(line, static_cast<float>(x + o[0]), static_cast<float>(pomY + o[1]));
      pomY += OneHeight;
    }
  }
  SetDrawColor(r, g, b);
  // pomY is not a local: each pass restarts it at the top, and after the call it holds the y just
  // below the last line.
  pomY = y;
  for (const auto& line : texts) {
    DrawTextAt(line, static_cast<float>(x), static_cast<float>(pomY));
    pomY += OneHeight;
  }
}

int TFormatedText::CountHeight() {
  SetDrawScale(1, 1);
  SetDrawFont(font);
  // Relies on lines and OneHeight, so both must be set before the call.
  Height = lines * OneHeight;
  return Height;
}

Ref<TFormatedText> MakeFormatedText(const std::string& text, const Ref<TImageFont>& font,
                                    int width, int gap) {
  auto block = NewInstance<TFormatedText>();
  block->wholeText = text;
  const std::vector<std::string> words = SplitWords(text);
  if (words.empty()) {
    block->texts = {text};
    block->lines = 1;
    block->CountHeight();
    return block;
  }
  SetDrawScale(1, 1);
  SetDrawFont(font);
  // Measured once on the whole text, so every line gets the same step.
  block->OneHeight = MeasureTextHeight(text) + gap;
  block->font = font;
  block->Width = width;
  std::string line = words[0];
  for (size_t i = 1; i < words.size(); ++i) {
    // With words 40 wide, a blank of 10 and a width of 100, two words take 90 and fit, while a
    // third would need 140 and opens a new line.
    if (MeasureTextWidth(line + " " + words[i]) > width) {
      block->texts.push_back(line);
      line = words[i];
    } else {
      line += " " + words[i];
    }
  }
  // The line still being filled is added here, so texts holds at least one line.
  block->texts.push_back(line);
  block->lines = static_cast<int>(block->texts.size());
  block->CountHeight();
  return block;
}

// --- Word by word, to turn with the drawing state ------------------------------------

void TTPTXT::draw(float x0, float y0, float sx, float sy, float rotation) {
  if (rotation == 0) {
    DrawTextAt(t, x0 + x * sx, y0 + y * sy);
  } else {
    // Turning uses the polar form from CountAngle. A word at 30, 40 has length 50 and an angle of
    // about 53 degrees; turned by 90 it lands at -40, 30. The scale is applied after the turn,
    // along the canvas axes.
    DrawTextAt(t, static_cast<float>(x0 + CosDegrees(r + rotation) * odl * sx),
               static_cast<float>(y0 + SinDegrees(r + rotation) * odl * sy));
  }
}

// Must run again whenever x or y changes, or turned text would be drawn at the old place.
void TTPTXT::CountAngle() {
  odl = static_cast<float>(SquareRoot(x * x + y * y));
  r = static_cast<float>(ArcTan2Degrees(y, x));
}

void TFTPTX::draw(float x, float y) {
  // Only the words' offsets are scaled and turned here, with the values the drawing state holds at
  // the time of the call.
  float sx, sy;
  GetDrawScale(sx, sy);
  for (const auto& word : texts) word->draw(x, y, sx, sy, GetDrawRotation());
}

// The lines hold the same word records as texts, so positions set through them are the ones draw
// uses.
Ref<TList<TFTPTXLine>> TFTPTX::CountText_Lines() {
  auto lines = NewList<TFTPTXLine>();
  if (texts.empty()) return lines;
  auto line = NewList<TTPTXT>();
  line->AddLast(texts[0]);
  // The line joins the list while still growing; words added later go to the same record, so
  // nothing is left to add after the loop.
  lines->AddLast(line);
  std::string lineText = texts[0]->t;
  for (size_t i = 1; i < texts.size(); ++i) {
    const auto& word = texts[i];
    if (MeasureTextWidth(lineText + " " + word->t) > width) {
      line = NewList<TTPTXT>();
      lines->AddLast(line);
      lineText = word->t;
    } else {
      lineText += " " + word->t;
    }
    line->AddLast(word);
  }
  return lines;
}

namespace {

// Every line's words get the line's y; the start of x on a line comes from `start`,
// and x moves on after each word by `advance`.
template <class Start, class Advance>
void PlaceLines(const Ref<TList<TFTPTXLine>>& lines, float vy, Start start, Advance advance) {
  float y = 0;
  for (const auto& line : *lines) {
    // start runs before the line's first advance. Justification depends on this order, as its
    // start sets the gap that advance then reads.
    float x = start(line);
    std::string heightText;
    for (const auto& word : *line) {
      word->x = x;
      word->y = y;
      x = advance(x, word);
      heightText += word->t + " ";
    }
    // Each line begins on a whole y. With a height of 18 and a vy of 2.5 the lines start at 0, 20
    // and 40, the fraction being dropped every time.
    y = static_cast<float>(TruncateToInt(y + MeasureTextHeight(heightText) + vy));
  }
}

float NextAfterBlank(float x, const Ref<TTPTXT>& word) {
  return x + MeasureTextWidth(word->t + " ");
}

}  // namespace

void TFTPTX::CountText_Positions_Left(const Ref<TList<TFTPTXLine>>& lines) {
  PlaceLines(lines, vy, [](const Ref<TFTPTXLine>&) { return 0.0f; }, NextAfterBlank);
}

void TFTPTX::CountText_Positions_Center(const Ref<TList<TFTPTXLine>>& lines) {
  PlaceLines(
      lines, vy,
      [this](const Ref<TFTPTXLine>& line) {
        return static_cast<float>(
            TruncateToInt(width / 2 - MeasureTextWidth(CountStringLineFromList(line)) / 2));
      },
      NextAfterBlank);
}

void TFTPTX::CountText_Positions_Right(const Ref<TList<TFTPTXLine>>& lines) {
  PlaceLines(
      lines, vy,
      [this](const Ref<TFTPTXLine>& line) {
        return static_cast<float>(
            TruncateToInt(width - MeasureTextWidth(CountStringLineFromList(line))));
      },
      NextAfterBlank);
}

void TFTPTX::CountText_Positions_Justify(const Ref<TList<TFTPTXLine>>& lines) {
  float gap = 0;
  PlaceLines(
      lines, vy,
      [this, &gap](const Ref<TFTPTXLine>& line) {
        // Only a nearly full line is stretched; a short one keeps ordinary blanks.
        const float s = static_cast<float>(MeasureTextWidth(CountStringLineFromList_NoSpaces(line)));
        // The test counts the words without blanks. In a width of 200 the limit is 150: four words
        // of 160 together get a gap of 10, while 140 falls back to the width of a blank.
        gap = s >= 0.75f * width ? (width - s) / static_cast<float>(line->Count())
                                 : static_cast<float>(MeasureTextWidth(" "));
        return 0.0f;
      },
      [&gap](float x, const Ref<TTPTXT>& word) {
        return static_cast<float>(TruncateToInt(x + MeasureTextWidth(word->t) + gap));
      });
}

void TFTPTX::CountText_Angles() {
  for (const auto& word : texts) word->CountAngle();
}

void TFTPTX::CountText_Positions() {
  // Without a positive width there is nothing to wrap to, and words keep their present positions.
  if (!(width > 0)) return;
  auto lines = CountText_Lines();
  switch (align) {
    case 0: CountText_Positions_Left(lines); break;
    case 1: CountText_Positions_Center(lines); break;
    case 2: CountText_Positions_Right(lines); break;
    case 3: CountText_Positions_Justify(lines); break;
    default: break;
  }
  // Has to follow the placing, since the angles are worked out from the new x and y.
  CountText_Angles();
}

// Needed again after txt changes, with the font to be drawn already set. When only width, align or
// vy changes, CountText_Positions is enough.
void TFTPTX::CountText() {
  if (txt.empty()) return;
  texts.clear();
  for (const auto& w : SplitWordsToArray(txt)) {
    auto word = NewInstance<TTPTXT>();
    word->t = w;
    texts.push_back(word);
  }
  CountText_Positions();
}

// Joins with single blanks just as CountText_Lines does, so the measured width is the one the line
// was wrapped by.
std::string TFTPTX::CountStringLineFromList(const Ref<TFTPTXLine>& line) {
  std::string s;
  bool first = true;
  for (const auto& word : *line) {
    if (!first) s += " ";
    s += word->t;
    first = false;
  }
  return s;
}

// Leaves blanks out because justification adds the space between words itself.
std::string TFTPTX::CountStringLineFromList_NoSpaces(const Ref<TFTPTXLine>& line) {
  std::string s;
  for (const auto& word : *line) s += word->t;
  return s;
}

// Lays the text out anew on every call and keeps nothing. Unlike DrawTextBlock it takes no font
// and follows the current scale and rotation.
void DrawJustifiedBlock(const std::string& text, float x, float y, float width, float lineGap) {
  TFTPTX block;
  block.txt = text;
  block.width = width;
  block.vy = lineGap;
  block.align = 3;
  block.CountText();
  block.draw(x, y);
}
