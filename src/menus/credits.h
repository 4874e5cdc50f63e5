// The credits: the lines of the credits text rising over a full-screen picture, run as a
// nested loop over the screen that called it, ended by a click, Enter, Space or Escape.
#pragma once

#include <string>
#include <vector>

#include "app/screen.h"
#include "platform/list.h"
#include "platform/object.h"

class TImage;
class TImageFont;

class TCreditData : public TObject {
 public:
  std::string txt;
  Ref<TImageFont> font;

  // The line centred on the canvas with its top at y, shaded yellow to green.
  virtual void draw(float y, float a);
};

class TCredits : public TEkran {
 public:
  Ref<TImage> img;
  Ref<TList<TCreditData>> lista;
  float y = 0;             // top of the first line
  TEkran* ekr = nullptr;   // the calling screen, drawn behind
  Ref<TImageFont> font1, font2, font3;

  TCredits();
  void setup() override;
  void draw() override;
  void update() override;
  virtual void _drawBack();
  virtual void _drawCredits();
  virtual void _updateMove();
  virtual void prepare(TEkran* caller);
  // Runs the credits over the caller (the main menu when there is none); always 0.
  virtual int mainLoop(TEkran* caller);
};

// A credits line as the credits text writes it: "#" for the middle size, then "$" for
// the large one, each losing its first and last character (the last a "\r" or a blank
// the text pads with). `size` comes back 1, 2 or 3; false for a line that is skipped.
bool ParseCreditLine(const std::string& line, std::string& text, int& size);

extern Ref<TCredits> credits;

void ResetCreditsGlobals();
