// Paragraphs laid out in a width with the current font: wrapped and drawn at once, kept
// as wrapped lines for later, or laid out word by word to turn with the drawing state.
#pragma once

#include <string>
#include <vector>

#include "platform/list.h"
#include "platform/object.h"

class TImageFont;

// Wraps and draws; align "LEFT", "RIGHT", "CENTER" or "JUSTIFY" (any case, blanks
// around allowed; anything else is left). `unused` is ignored (callers pass -1). A Null
// font keeps the current one. Gives lines x (height of "A" + gap).
int DrawTextBlock(const std::string& text, int x, int y, float width, const std::string& align,
                  float unused, const Ref<TImageFont>& font, int gap);
// Wraps like DrawTextBlock and gives the same height without drawing.
int MeasureTextBlock(const std::string& text, int x, int y, float width,
                     const std::string& align, float unused, const Ref<TImageFont>& font,
                     int gap);
// Wraps like DrawTextBlock and draws a strike line as long as each line's text.
int StrikeTextBlock(const std::string& text, int x, int y, float width, const std::string& align,
                    float unused, const Ref<TImageFont>& font, int gap);
int StrikeTextBlockScaled(const std::string& text, int x, int y, float width, float lengthScale,
                          const std::string& align, float unused,
                          const Ref<TImageFont>& font, int gap);
// The text at its natural scale, top-left corner on the point.
void DrawPlainText(const std::string& text, int x, int y);

// A text wrapped to a width, kept for drawing and measuring later.
class TFormatedText : public TObject {
 public:
  std::string wholeText;
  std::vector<std::string> texts;  // wrapped lines, first first
  Ref<TImageFont> font;
  int lines = 0;
  int OneHeight = 0;  // line step: font height + gap
  int Width = 0;
  int Height = 0;
  int pomY = 0;

  // align 1 centred, -1 justified with a rule over each line, else left.
  virtual void Draw(int x, int y, int align);
  virtual void DrawOutLined(int x, int y, int r, int g, int b);
  virtual int CountHeight();
};

Ref<TFormatedText> MakeFormatedText(const std::string& text, const Ref<TImageFont>& font,
                                    int width, int gap);

// One word of a laid-out block, at (x, y) from the block's origin, also kept as a
// distance and a direction so that the block can turn around its origin.
class TTPTXT : public TObject {
 public:
  std::string t;
  float x = 0, y = 0;
  float odl = 0;  // distance from the origin
  float r = 0;    // direction from the origin, degrees

  virtual void draw(float x0, float y0, float sx, float sy, float rotation);
  virtual void CountAngle();
};

using TFTPTXLine = TList<TTPTXT>;

// A block laid out word by word: align 0 left, 1 centred, 2 right, 3 justified.
class TFTPTX : public TObject {
 public:
  int align = 0;
  float width = 0;
  std::string txt;
  std::vector<Ref<TTPTXT>> texts;
  float vy = 0;  // extra space between lines

  virtual void draw(float x, float y);
  virtual Ref<TList<TFTPTXLine>> CountText_Lines();
  virtual void CountText_Positions_Left(const Ref<TList<TFTPTXLine>>& lines);
  virtual void CountText_Positions_Center(const Ref<TList<TFTPTXLine>>& lines);
  virtual void CountText_Positions_Right(const Ref<TList<TFTPTXLine>>& lines);
  virtual void CountText_Positions_Justify(const Ref<TList<TFTPTXLine>>& lines);
  virtual void CountText_Angles();
  virtual void CountText_Positions();
  virtual void CountText();
  virtual std::string CountStringLineFromList(const Ref<TFTPTXLine>& line);
  virtual std::string CountStringLineFromList_NoSpaces(const Ref<TFTPTXLine>& line);
};

// Lays the text out justified and draws it under the current rotation and scale.
void DrawJustifiedBlock(const std::string& text, float x, float y, float width, float lineGap);
