// The name entry dialog: the player types a profile name over the calling screen, with a
// blinking cursor and a warning while the name is already taken; it gives the accepted
// name, or an empty text when cancelled.
#pragma once

#include <string>

#include "app/screen.h"
#include "platform/list.h"

class TImage;
class TImageFont;
class TProfile;

// One character that cannot be typed.
class TForbiddenChar : public TObject {
 public:
  std::string txt;
};

class TEnterText : public TEkran {
 public:
  TEkran* ekran = nullptr;
  Ref<TImage> panel;
  std::string entry;
  int time = 0;
  int switch_ = 0;  // 1 while the cursor is shown
  Ref<TImageFont> font;
  Ref<TImageFont> font2;
  Ref<TList<TForbiddenChar>> forbiddenChars = NewList<TForbiddenChar>();
  std::string txtAlready;
  std::string txtStart;
  std::string txtEnt;
  Ref<TProfile> editedProf;
  int exists = 0;

  void setup() override;
  void draw() override;
  void update() override;
  virtual void _drawBack();
  virtual void _drawEntry();
  virtual void _drawMyText(const std::string& text, float x, float y, int r, int g, int b);
  virtual void _updateEntry();
  virtual void prepare(TEkran* caller, const std::string& initial);
  // The accepted name, or "" when cancelled; the second text and the no-cancel flag are
  // taken but not used: the dialog always offers cancelling.
  virtual std::string mainloop(TEkran* caller, const std::string& initial, const std::string& second,
                               int noCancel);
  virtual void _controlGUI();
  virtual void _controlKeyboard();
  virtual void goOk();
  virtual void goCancel();
  // 1 while the entry names no listed profile.
  virtual int checkEntry();
  // The duplicate test: hides "ok" and sets exists while the entry names a listed profile.
  virtual void checkEntry1();

  // 1 when the character may be typed into a name.
  int IsAllowedChar(int code);
};

extern Ref<TEnterText> enterText;

// Back to the start: no dialog.
void ResetEnterText();
