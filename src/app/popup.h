// The yes/no dialog: a small panel that slides up over the calling screen with a question,
// answering 1 for "OK" or Enter and 0 for "CANCEL" or Escape.
#pragma once

#include <string>

#include "app/sliding_panel.h"

class TImageFont;

class TPopUp : public TSlidingPanel {
 public:
  // The calling screen, drawn frozen behind the panel.
  TEkran* ekran = nullptr;
  std::string text;
  int drawY = 0;
  Ref<TImageFont> font;
  int odpowiedz = 0;

  void setup() override;
  void draw() override;
  void update() override;
  virtual void CountTextSizes();
  virtual void _drawBack();
  virtual void _drawMyText(const std::string& text, float x, float y, int r, int g, int b);
  virtual void _drawPanel();
  virtual void prepare();
  virtual int mainloop();
  virtual void goOk();
  virtual void goCancel();
};

// Asks the question over the caller: 1 yes, 0 no.
int AskPopUp(TEkran* caller, const std::string& question);
