// The main menu: the valley in three layers that shift with the mouse, falling leaves,
// the sign sliding down, the welcome line that opens the profile screen, and the way
// into the campaign, the settings or out of the game.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/screen.h"

class TImage;
class TImageFont;
class TProfile;

class TMainMenu : public TEkran {
 public:
  Ref<TImage> back;
  Ref<TImage> logo;
  std::array<Ref<TImage>, 3> layer{};
  Ref<TImageFont> profileFont;
  int managerOver = 0;
  // Slide of the sign and the welcome line: 0 above the canvas, 1 in place.
  float per = 0;
  float dPer = 0;
  std::string txtAreYouSureYouWantToExit;
  std::array<std::string, 2> txtWelcome{};
  std::string txtAreYouSureYouWantToRestart;
  int effectTime = 0;  // clock of the next leaf
  // Parallax: 0 mouse at the left, 1 at the right.
  float movePer = 0;
  float dMovePer = 0;

  void setup() override;
  void draw() override;
  void update() override;
  // How far layer n stands to the left at parallax per.
  virtual float CountAdXByPer(float per, int n);
  virtual void _drawL(float a);
  virtual void _drawBack();
  virtual void _drawPanel();
  virtual void _drawLogo();
  virtual void _updateManagerOver();
  virtual void _updatePer();
  virtual void _updateMove();
  // The welcome line is made afresh each frame: nothing to prepare.
  virtual void _prepareProfileText() {}
  virtual void _prepareSelf();
  virtual void prepare();
  // 101 a new campaign, 104 the saved one.
  virtual int mainloop();
  virtual void ExportPlayLog();
  virtual void goPlay();
  virtual void goOptions();
  virtual void goManager();
  virtual void goExit();
  // The developer's key G: mini-game level 1 played as a trial.
  virtual void goGnomeTrial();

  // "Welcome NAME! ..." for the current profile.
  std::string WelcomeLine() const;
};

extern Ref<TMainMenu> mainMenu;

// The play log of a profile: its name, then one line "id|wood|food|gold|rock|time" per
// level won, each ending in a line feed.
std::string PlayLogText(const TProfile& profile);

// What the menu opens that lives elsewhere; tests put fakes in their place.
struct TMenuLinks {
  // The profile screen (TProfileManager.mainloop), over the menu.
  std::function<void()> openProfiles;
  // Mini-game level file read, handed to the mini-game and played (LoadGnomeLevel,
  // TGnomGame.SetLevel, TGnomGame.mainloop). The mini-game joins it when it lands;
  // until then it does nothing.
  std::function<void(const std::string& path)> playGnomeLevel;
};

extern TMenuLinks menuLinks;

void ResetMenuLinks();
