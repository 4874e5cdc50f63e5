// The two dialogs of the main menu's way into the campaign: the choice between timed
// and relaxed play, and, for a profile with a campaign under way, resume or start anew.
#pragma once

#include <string>

#include "app/sliding_panel.h"

class TImageFont;

class TModeSelect : public TSlidingPanel {
 public:
  // The calling screen, drawn behind the panel.
  TEkran* ekran = nullptr;
  Ref<TImageFont> font2;
  Ref<TImageFont> smallFont;
  std::string txtInfo;
  std::string txtTitle;
  std::string txtTimedInfo;
  std::string txtRelaxedInfo;
  int gdzie = 0;  // 1 timed, 0 relaxed

  void setup() override;
  void draw() override;
  void update() override;
  virtual void _drawMyText(const std::string& text, float x, float y, int r, int g, int b);
  virtual void _drawBack();
  virtual void _drawInfo();
  virtual void prepare();
  // 1 timed, 0 relaxed; there is no way out without an answer.
  virtual int mainloop(TEkran* caller);
  virtual void goTimed();
  virtual void goRelaxed();
};

class TContinueQuest : public TSlidingPanel {
 public:
  Ref<TImageFont> font2;
  std::string txtTitle;
  // Laid out once; the panel has no place for it yet.
  std::string txtInfo;
  std::string gdzie;  // "NEW", "CONTINUE" or "" (back to the menu)

  void setup() override;
  void draw() override;
  void update() override;
  virtual void _drawMyText(const std::string& text, float x, float y, int r, int g, int b);
  virtual void _drawBack();
  virtual void _drawInfo();
  virtual void prepare();
  virtual std::string mainloop();
  virtual void goNew();
  virtual void goResume();
  virtual void goMenu();
};

extern Ref<TModeSelect> modeSelect;
extern Ref<TContinueQuest> continueQuest;
