// The player's settings (full screen, canvas ratio, the game's cursor, effect and music
// volume), the display mode they choose, and the options panel that slides up over the
// calling screen (it is also the game's pause panel).
#pragma once

#include <string>

#include "app/sliding_panel.h"

class TImage;
class TImageFont;

class TOptions : public TSlidingPanel {
 public:
  // The calling screen, drawn behind the panel; screens live for the whole run.
  TEkran* ekran = nullptr;
  int SCREEN_WIDTH = 0;
  int SCREEN_HEIGHT = 0;
  int screenType = 0;
  int fullscreen = 1;
  int customCursor = 0;
  int ratio = 1;
  int numerReversu = 0;
  float soundVol = 5;
  float musicVol = 5;
  Ref<TImage> pasek;
  Ref<TImage> bar;
  Ref<TImageFont> font1;
  Ref<TImageFont> font2;
  std::string txtVideo;
  std::string txtOptions;
  std::string txtMusic;
  std::string txtSound;
  std::string txtMisc;
  std::string txtDisplay;
  std::string txtAreYou;
  std::string txtCustom;
  std::string txtWindow;
  std::string txtRatio1;
  std::string txtRatio2;
  int lastWasFullscreen = 0;
  int minBarX = 445;
  int maxBarX = 0;
  int holded = 0;
  float odl = 0;

  void setup() override { Setup(); }
  virtual void Setup();
  void draw() override;
  void update() override;
  virtual void LoadSettings();
  virtual void SaveSettings();
  virtual void initScreen();
  virtual void OpenScreen();
  // Alt+Enter: window to full screen or back, then the settings are written.
  virtual void SwitchScreen();
  virtual void _drawBack();
  virtual void _drawMyText(const std::string& text, float x, float y, int r, int g, int b);
  virtual void _drawPanel();
  virtual void _drawSettings();
  virtual float CountSoundVol();
  virtual float CountMusicVol();
  virtual void _updateSoundsSettings();
  virtual void SetVolumes();
  virtual void prepare();
  // 0 closed, 1 main menu, 4 map, 105 restart the level.
  virtual int mainloop(TEkran* caller);
  virtual void goRestart();
  virtual void goCredits();
  virtual void goMenu();
  virtual void goMap();
  virtual void SoundVolDown();
  virtual void SoundVolUp();
  virtual void MusicVolDown();
  virtual void MusicVolUp();
  virtual void goFullscreen();
  virtual void goWindowed();

 private:
  void ShowButtonsForCaller(bool touchCredits);
};

// The settings file inside the user folder.
std::string SettingsPath();
