// One player's whole state (the name, the campaign position and its level, resources,
// power-up slots and upgrades, pending tips, the log of levels won, the mini-game
// progress, the screen to resume), the campaign steps that move it from level to level,
// and its own files "profile.dat" and "level.txt" in a folder of its own.
#pragma once

#include <array>
#include <string>

#include "platform/list.h"
#include "platform/object.h"

class TImage;
class TLevel;
class TPowerUp;
class TTutorialTip;
class TVKTFile;

// One entry of the log of levels won.
class TProfileLevel : public TObject {
 public:
  int id = 0;
  std::array<int, 4> res{};  // wood, food, gold, rock credited
  int time = 0;              // seconds left on the clock when won
};

// The first level id of each chapter after the first, where its story opens.
inline constexpr int kStoryLevels[9] = {7, 16, 30, 41, 51, 62, 71, 83, 95};
// Inclusive ranges of level ids after whose win mini-game level i+1 may be played.
inline constexpr int kGnomeRanges[9][2] = {{4, 6},   {8, 14},  {17, 28}, {31, 39}, {52, 60},
                                           {63, 69}, {72, 81}, {84, 93}, {96, 104}};
inline constexpr int kPowerUpSlots = 14;

class TProfile : public TObject {
 public:
  TProfile();

  std::string name;
  int questStageId = 0;
  int questLevelId = 0;
  Ref<TList<TTutorialTip>> tips;
  Ref<TList<TProfileLevel>> levels;
  Ref<TLevel> questLevel;
  int cash = 0;
  int highestLevel = 0;
  int actScreen = 0;  // 0 none, 2 game, 4 map, 8 mini-game
  int actPuzzleLevel = 0;
  int timed = 1;
  std::array<Ref<TPowerUp>, kPowerUpSlots> powerUp{};
  int backGroundN = 0;
  int mx = 0;
  int my = 0;
  int stage = 0;
  std::array<int, 4> res{};
  Ref<TVKTFile> myFile;
  std::array<int, 5> powerUpLevel{};
  std::array<int, 10> gnomeLevels{};
  int actGnomeLevel = 0;
  std::array<int, 9> gnomeLevelsStarts{};
  // The folder this profile was read from ("" for a profile made in this run): a profile
  // whose file was damaged keeps its folder and its name.
  std::string loadedId;

  virtual int CountMaxLevelNumber();
  virtual float CountMultiplier();
  virtual std::string CountMultiplierString();
  virtual int CanContinue();
  virtual int CanAffordToPay(int wood, int food, int gold, int rock);
  virtual int isPowerUpUnlocked(int i);
  // The campaign steps; each gives the result code the main loop runs next.
  virtual int QUEST_StartNew();
  virtual int QUEST_End();
  virtual int QUEST_UpdateLevelData(int wood, int food, int gold, int rock, int seconds);
  virtual int QUEST_UnlockPowerUp(int i);
  virtual int QUEST_Continue();
  virtual int QUEST_LoadActLevel();
  virtual int QUEST_RestartLevel();
  virtual int QUEST_NextLevel();
  virtual void _saveData(const Ref<TVKTFile>& file);
  virtual void _saveLevelDatas(const Ref<TVKTFile>& file);
  virtual void _saveLevel(const std::string& folder);
  virtual void _savePowerUps(const Ref<TVKTFile>& file);
  virtual void _saveTutorial(const Ref<TVKTFile>& file);
  // Writes the folder, "level.txt" and "profile.dat".
  virtual void save();
  virtual void _loadData();
  virtual void _loadLevelDatas();
  virtual void _loadLevel();
  virtual void _loadPowerUps();
  virtual void _loadTutorial();
  // Reads "profile.dat" of the folder with that id.
  virtual void _load(const std::string& id);
  // Restores the saved level in progress ("level.txt").
  virtual void Load();
  virtual int GetMyStageId();
  // The chip's picture for upgrade slot i (plain, first or second upgrade).
  virtual Ref<TImage> GetPowerUpImg(const Ref<TImage>& img, const Ref<TImage>& img1,
                                    const Ref<TImage>& img2, int i);
  virtual int GetBackgroundNumber();
  virtual std::string GetMyId();
  virtual Ref<TProfileLevel> GetProfileLevelData(int id);

 private:
  // Hands the current level to the game when there is one; otherwise the campaign
  // starts anew (never started) or the main menu comes (no level file left).
  int ResumeCurrentLevel(int code);
};

extern Ref<TProfile> currentProfile;

// A new profile read from the folder with that id.
Ref<TProfile> LoadProfile(const std::string& id);
// The folder id of a name: upper-cased, each 16-bit character as its decimal code and
// "-" ("AB" gives "65-66-").
std::string GetProfileId(const std::string& name);
std::string GetProfileId(const Ref<TProfile>& profile);
// 1 when the text has the shape of a folder id ("65-66-"): never a path outside the
// profiles folder, never empty.
int IsProfileId(const std::string& id);
// The name a folder id was made from (upper-cased); "" for a text that is no id.
std::string ProfileNameFromId(const std::string& id);

// The folder that holds the profile list and every profile's folder.
std::string ProfilesFolder();
std::string ProfileFolder(const std::string& id);

// Back to the start: no current profile, the campaign links at their start.
void ResetProfileGlobals();
