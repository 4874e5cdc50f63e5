// The list of player profiles and its file "profiles.dat", the current profile made sure
// of, every profile saved on request, and the profile screen: a panel that slides up
// over the main menu to choose, create, rename and delete profiles.
#pragma once

#include <functional>
#include <string>

#include "app/sliding_panel.h"
#include "platform/list.h"

class TImage;
class TImageFont;
class TProfile;

class TProfileManager : public TSlidingPanel {
 public:
  Ref<TList<TProfile>> profiles = NewList<TProfile>();
  std::string txtPlayer;
  std::string txtPlayers;
  std::string txtAreYouSureToDelete;
  Ref<TImageFont> font1;
  Ref<TImageFont> font2;
  int loadedOnce = 0;
  Ref<TProfile> over;
  // Run when the screen has slid out (the main menu's profile text).
  std::function<void()> prepareProfileText;

  void setup() override;
  void draw() override;
  void update() override;
  // Reads "profiles.dat" and every profile it names; a damaged list is kept aside and
  // the list is made again from the profile folders that exist.
  virtual void loadBasicProfiles();
  // Makes sure a profile is current and restores every profile's saved level.
  virtual void loadProfiles();
  // Saves every profile and writes "profiles.dat".
  virtual void saveProfiles();
  virtual Ref<TProfile> CreateStartProfile();
  virtual void CreateNewProfile(const std::string& name);
  virtual void _drawBack();
  virtual void _drawMyText(const std::string& text, float x, float y, int r, int g, int b);
  virtual void _drawPanel();
  virtual void _drawProfiles();
  void _updateShow() override;
  virtual void _updateProfiles();
  virtual void prepare();
  virtual int mainloop();
  virtual void goOk();
  virtual void goNew();
  virtual void goDelete();
  virtual void goRename();

  // The height of one row of the list.
  int RowHeight();

 private:
  void RebuildFromFolders();
  void GiveNamesToNameless();
};

extern Ref<TProfileManager> profileManager;

std::string ProfileListPath();

// Back to the start: no list, no screen.
void ResetProfileManager();
