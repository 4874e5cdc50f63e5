// The player profile: campaign steps, the profile file and the saved level.
#include "profiles/profile.h"

#include <cstdio>

#include "app/user_folders.h"
#include "datafiles/content_paths.h"
#include "datafiles/data_file.h"
#include "match3/power_up.h"
#include "platform/core.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "profiles/campaign_links.h"
#include "profiles/tutorial_tip.h"

// Holds one player's campaign in memory and moves it between the levels and the disk. The QUEST_
// steps change the position, fetch boards through campaignLinks and return a code for the main
// loop; they tell each other whether a board was found through questLevel, not through a return
// value. Saving derives the folder from the name, gathers the numbers into one data file and
// writes the board beside it. Loading runs in two stages: _load fills the fields from that data
// file, and Load restores the board afterwards, because it needs the name or loadedId to find the
// folder. The _save and _load helpers share their key texts, so a key must change in both.
Ref<TProfile> currentProfile;

namespace {

std::string CampaignLevelPath(int id) {
  return dataRoot + "data/levels/level-" + IntToString(id) + ".txt";
}

std::string GnomeLevelPath(int n) {
  return dataRoot + "data/gnomeLevels/level-" + IntToString(n) + ".gnl";
}

// Numbers pass through a 32-bit float and come back truncated, clamped to the int range.
int ReadNumber(const Ref<TVKTFile>& file, const std::string& path, int index = 0) {
  return TruncateToInt(file->getFloat(path, index, 0));
}

void SetNumber(const Ref<TVKTFile>& file, const std::string& path, int value, int index = 0) {
  // A float holds whole numbers exactly only up to 16777216, so a value of 16777217 is stored as
  // 16777216.
  file->setFloat(path, static_cast<float>(value), index);
}

// A count read from the file, never more than the entries its group holds: a
// hand-edited count of millions must not make millions of entries.
int EntryCountCap(const Ref<TVKTFile>& file, const std::string& group, int count) {
  // A missing group counts as holding nothing. A negative count passes through unchanged, which is
  // harmless to the callers' loops: they start at 1 and then do not run.
  Ref<TVKTGroup> g = file->getGroup({"profile", group, ""});
  const int held = g ? g->_listaWpisow.Count() : 0;
  return count < held ? count : held;
}

// The name as the file can hold it: no control character, no double quote.
std::string WritableName(const std::string& name) {
  // The text is taken apart and rebuilt by whole characters, so multi-byte letters stay intact:
  // A"B comes out as AB.
  std::string out;
  for (int c : DecodeUtf8(name))
    if (c >= 32 && c != 127 && c != '"') AppendUtf8(out, c);
  return out;
}

}  // namespace

std::string ProfilesFolder() { return userDir + "/Profiles"; }

// The id is not checked here. An empty one would name the profiles folder itself, which is why
// save and Load test IsProfileId before they use the path.
std::string ProfileFolder(const std::string& id) { return ProfilesFolder() + "/" + id; }

std::string GetProfileId(const std::string& name) {
  std::string id;
  for (int c : DecodeUtf8(UpperCaseText(name))) {
    // 16-bit characters: one above the basic plane counts as its two halves.
    if (c > 0xFFFF) {
      // For example U+1F600 gives v = 0xF600, so the halves are 0xD83D and 0xDE00 and the id gains
      // "55357-56832-".
      const int v = c - 0x10000;
      id += IntToString(0xD800 + (v >> 10)) + "-";
      id += IntToString(0xDC00 + (v & 0x3FF)) + "-";
    } else {
      id += IntToString(c) + "-";
    }
  }
  return id;
}

std::string GetProfileId(const Ref<TProfile>& profile) {
  return profile ? GetProfileId(profile->name) : std::string();
}

int IsProfileId(const std::string& id) {
  // The shape is groups of digits, each closed by one dash. "65-66-" passes, "65--66-" fails at
  // the second dash because no digit came before it, and a dot or slash fails at once. Only the
  // shape is tested, not whether each number is a real character code.
  if (id.empty() || id.size() > 240 || id.back() != '-') return 0;
  bool digit = false;
  for (char c : id) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '-') {
      if (!digit) return 0;
      digit = false;
    } else {
      return 0;
    }
  }
  return 1;
}

std::string ProfileNameFromId(const std::string& id) {
  if (!IsProfileId(id)) return "";
  std::string name;
  int high = 0;
  size_t start = 0;
  while (start < id.size()) {
    // IsProfileId has made sure that the text ends in a dash, so the search finds one for each
    // group and start moves forward every time.
    const size_t dash = id.find('-', start);
    const int unit = StringToInt(id.substr(start, dash - start));
    start = dash + 1;
    // The first half of a pair adds nothing by itself; it waits in high for the next group.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      high = unit;
      continue;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF && high) {
      // The reverse of the split in GetProfileId: 55357 and 56832 give 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      AppendUtf8(name, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
    } else if (unit > 0 && unit <= 0xFFFF) {
      AppendUtf8(name, unit);
    }
    // A waiting first half is good only for the group right after it, so it is dropped here
    // whether or not it was used.
    high = 0;
  }
  return name;
}

Ref<TProfile> LoadProfile(const std::string& id) {
  // The result is never null: when the file is missing or damaged, the profile still comes back,
  // named after its folder id.
  auto profile = NewInstance<TProfile>();
  profile->_load(id);
  return profile;
}

void ResetProfileGlobals() {
  currentProfile = nullptr;
  ResetCampaignLinks();
}

// --- Queries ---------------------------------------------------------------------------

TProfile::TProfile() : tips(NewList<TTutorialTip>()), levels(NewList<TProfileLevel>()) {}

int TProfile::CountMaxLevelNumber() {
  // More than a query: it raises the stored highestLevel to the current level. QUEST_NextLevel
  // moves only questLevelId, so the record catches up when this is called, and it is never lowered
  // here.
  if (highestLevel < questLevelId) highestLevel = questLevelId;
  return highestLevel;
}

float TProfile::CountMultiplier() {
  // CountMultiplierString repeats the same cases as text, so a changed factor must be changed in
  // both.
  if (powerUpLevel[2] == 1) return 2.0f;
  if (powerUpLevel[2] == 2) return 5.0f;
  return 1.0f;
}

std::string TProfile::CountMultiplierString() {
  if (powerUpLevel[2] == 1) return "x 2";
  if (powerUpLevel[2] == 2) return "x 5";
  return "x 1";
}

// Gives the screen code itself, so any value but 0 means that there is something to resume.
int TProfile::CanContinue() { return actScreen; }

int TProfile::CanAffordToPay(int wood, int food, int gold, int rock) {
  // Each resource must cover its own price, and an exact match is enough. Nothing is taken from
  // the stock here.
  return res[0] >= wood && res[1] >= food && res[2] >= gold && res[3] >= rock ? 1 : 0;
}

int TProfile::isPowerUpUnlocked(int i) {
  // A slot that is out of range or still empty counts as locked. The slots stay empty until
  // QUEST_StartNew or _loadPowerUps fills them.
  if (i < 0 || i >= kPowerUpSlots || !powerUp[static_cast<size_t>(i)]) return 0;
  return powerUp[static_cast<size_t>(i)]->unlocked != 0 ? 1 : 0;
}

int TProfile::GetMyStageId() { return GetBackgroundNumber() + 1; }

int TProfile::GetBackgroundNumber() {
  // Chapter k (from 0) runs from its first level up to the next chapter's first.
  if (questLevelId < 1 || questLevelId > 105) return 0;
  // Counts the chapter starts already reached: level 6 gives 0, level 7 gives 1, level 16 gives 2,
  // and 95 to 105 give 9.
  int chapter = 0;
  for (int first : kStoryLevels)
    if (questLevelId >= first) ++chapter;
  return chapter;
}

Ref<TImage> TProfile::GetPowerUpImg(const Ref<TImage>& img, const Ref<TImage>& img1,
                                    const Ref<TImage>& img2, int i) {
  if (i < 0 || i >= 5) return img;
  switch (powerUpLevel[static_cast<size_t>(i)]) {
    case 1: return img1;
    case 2: return img2;
    default: return img;
  }
}

std::string TProfile::GetMyId() { return GetProfileId(name); }

Ref<TProfileLevel> TProfile::GetProfileLevelData(int id) {
  // Asking for an unknown id adds an empty entry to the log, so a lookup can change what is saved.
  // The entry returned is the one in the list, and the caller's changes land in the log directly.
  for (const Ref<TProfileLevel>& entry : *levels)
    if (entry->id == id) return entry;
  auto entry = NewInstance<TProfileLevel>();
  entry->id = id;
  levels->AddLast(entry);
  return entry;
}

// --- Campaign steps --------------------------------------------------------------------

int TProfile::QUEST_StartNew() {
  questLevelId = 1;
  highestLevel = 1;
  actScreen = 0;
  backGroundN = 0;
  cash = 0;
  stage = 1;
  powerUpLevel.fill(0);
  gnomeLevels.fill(0);
  // Each mini-game draws one level id from its own range, so the first opens after level 4, 5 or
  // 6. The ranges do not overlap, which means that one win can match at most one mini-game.
  for (size_t i = 0; i < gnomeLevelsStarts.size(); ++i)
    gnomeLevelsStarts[i] = RandomInt(kGnomeRanges[i][0], kGnomeRanges[i][1]);
  actGnomeLevel = 0;
  tips = CopyTutorialTips();
  // Must follow the setting of questLevelId, since the path of the level file is built from it.
  QUEST_LoadActLevel();
  for (int i = 0; i < kPowerUpSlots; ++i) powerUp[static_cast<size_t>(i)] = CreatePowerUp(i);
  // The first slot is the only one opened here. Marking it researched as well keeps it open after
  // a reload, because the file stores researched but not unlocked.
  powerUp[0]->unlocked = 1;
  powerUp[0]->researched = 1;
  res.fill(0);
  campaignLinks.clearResourcePanels();
  campaignLinks.loadStory(1);
  return 3;
}

int TProfile::QUEST_End() {
  // Clearing the screen makes CanContinue give 0, while the campaign position stays as it was.
  actScreen = 0;
  return 0;
}

int TProfile::QUEST_UpdateLevelData(int wood, int food, int gold, int rock, int seconds) {
  // The entry is found by the current level id, so this has to run before QUEST_NextLevel raises
  // that id. Winning the same level again overwrites its entry instead of adding another.
  Ref<TProfileLevel> entry = GetProfileLevelData(questLevelId);
  entry->res = {wood, food, gold, rock};
  entry->time = seconds;
  return 0;
}

int TProfile::QUEST_UnlockPowerUp(int i) {
  if (i < 0 || i >= kPowerUpSlots) return 0;
  const Ref<TPowerUp>& slot = powerUp[static_cast<size_t>(i)];
  if (slot && !slot->unlocked) slot->UnlockMe();
  return 0;
}

int TProfile::QUEST_LoadActLevel() {
  // The board goes into a local first, so a level that is missing or has no rows leaves questLevel
  // null and is not handed to the game. QUEST_NextLevel and ResumeCurrentLevel read that null as
  // "no such level"; the return value is 0 either way.
  Ref<TLevel> level = campaignLinks.loadLevel(CampaignLevelPath(questLevelId));
  if (!level || campaignLinks.levelRows(level) <= 0) {
    questLevel = nullptr;
  } else {
    questLevel = level;
    campaignLinks.setGameLevel(questLevel);
  }
  return 0;
}

int TProfile::QUEST_RestartLevel() {
  QUEST_LoadActLevel();
  return 2;
}

int TProfile::QUEST_NextLevel() {
  // The mini-game is looked for before the level id moves. If its draw was 5 and level 5 is won,
  // the first call marks it as used and returns 8 with the id still 5; the next call finds it used
  // and goes on to level 6.
  for (size_t i = 0; i < gnomeLevelsStarts.size(); ++i) {
    if (gnomeLevelsStarts[i] == questLevelId && gnomeLevels[i] == 0) {
      const int n = static_cast<int>(i) + 1;
      campaignLinks.setGnomeLevel(GnomeLevelPath(n));
      actGnomeLevel = n;
      gnomeLevels[i] = 1;
      return 8;
    }
  }
  ++questLevelId;
  QUEST_LoadActLevel();
  // The end of the levels comes first: a last level whose successor would open a
  // chapter still ends the campaign.
  if (!questLevel) {
    // actScreen is cleared before saveAll, so the file holds nothing to resume, and _saveLevel,
    // finding no board and screen 0, removes the old "level.txt".
    campaignLinks.loadStory(11);
    actScreen = 0;
    campaignLinks.saveAll();
    return 3;
  }
  // Entry k opens story k + 2: level 7 brings story 2 and level 95 brings story 10. Story 1
  // belongs to QUEST_StartNew and story 11 to the ending.
  for (int k = 0; k < 9; ++k) {
    if (questLevelId == kStoryLevels[k]) {
      campaignLinks.loadStory(k + 2);
      return 3;
    }
  }
  return 4;
}

int TProfile::QUEST_Continue() {
  // A mini-game is resumed only if its level file is there (path kind 1 is a file). Otherwise no
  // later test accepts screen 8, and the current level is started from the map.
  if (actScreen == 8 && actGnomeLevel >= 1 && actGnomeLevel <= 9 &&
      GetPathKind(GnomeLevelPath(actGnomeLevel)) == 1) {
    campaignLinks.setGnomeLevel(GnomeLevelPath(actGnomeLevel));
    return 8;
  }
  // Hands over the board held in memory, such as the one Load restored, so the moves already made
  // are kept.
  if ((actScreen == 2 || actScreen == 4) && questLevel) {
    campaignLinks.setGameLevel(questLevel);
    return actScreen;
  }
  // The level in progress is gone, unreadable, or the screen to resume is none the main
  // loop knows: the current level starts afresh from the map (or the game).
  return ResumeCurrentLevel(actScreen == 2 ? 2 : 4);
}

int TProfile::ResumeCurrentLevel(int code) {
  // An id below 1 means that the campaign was never started, as in a profile just made on the
  // profile screen.
  if (questLevelId >= 1) {
    QUEST_LoadActLevel();
    if (questLevel) {
      // Records the screen really shown: a lost mini-game comes in with actScreen 8 and leaves
      // with 4, so the next save does not point back to it.
      actScreen = code;
      return code;
    }
    // No level file for the current id: nothing is left to resume.
    actScreen = 0;
    return 1;
  }
  return QUEST_StartNew();
}

// --- The profile file ------------------------------------------------------------------

void TProfile::_saveData(const Ref<TVKTFile>& file) {
  file->setString("profile::data::name", WritableName(name), 0);
  SetNumber(file, "profile::data::level", questLevelId);
  SetNumber(file, "profile::data::stage", stage);
  SetNumber(file, "profile::data::cash", cash);
  SetNumber(file, "profile::data::actScreen", actScreen);
  SetNumber(file, "profile::data::highestLevel", highestLevel);
  SetNumber(file, "profile::data::backgroundN", backGroundN);
  SetNumber(file, "profile::data::actPuzzleLevel", actPuzzleLevel);
  for (int i = 0; i < 4; ++i) SetNumber(file, "profile::data::res" + IntToString(i), res[static_cast<size_t>(i)]);
  SetNumber(file, "profile::data::timed", timed);
  // The upgrade keys count from 1, so pwrLevel1 holds powerUpLevel[0], while the res and
  // gnomeLevels keys count from 0.
  for (int i = 0; i < 5; ++i)
    SetNumber(file, "profile::data::pwrLevel" + IntToString(i + 1), powerUpLevel[static_cast<size_t>(i)]);
  SetNumber(file, "profile::data::actGnomeLevel", actGnomeLevel);
  for (int i = 0; i < 9; ++i)
    SetNumber(file, "profile::data::gnomeLevels" + IntToString(i), gnomeLevels[static_cast<size_t>(i)]);
  for (int i = 0; i < 9; ++i)
    SetNumber(file, "profile::data::gnomeLevelsStarts" + IntToString(i),
              gnomeLevelsStarts[static_cast<size_t>(i)]);
}

void TProfile::_saveLevelDatas(const Ref<TVKTFile>& file) {
  SetNumber(file, "profile::log::i", levels->Count());
  int n = 0;
  for (const Ref<TProfileLevel>& entry : *levels) {
    // One key carries six values by index: the level id, the four resources, then the time. Level
    // 3 won with 10, 5, 0 and 2 and 40 seconds left is stored as 3, 10, 5, 0, 2, 40.
    const std::string key = "profile::log::log" + IntToString(++n);
    SetNumber(file, key, entry->id, 0);
    for (int r = 0; r < 4; ++r) SetNumber(file, key, entry->res[static_cast<size_t>(r)], r + 1);
    SetNumber(file, key, entry->time, 5);
  }
}

void TProfile::_saveLevel(const std::string& folder) {
  const std::string path = folder + "/level.txt";
  if (questLevel) {
    campaignLinks.saveLevel(questLevel, path);
    return;
  }
  // Without a board but with a screen to resume, as when _load has run and Load has not, an
  // existing "level.txt" stays where it is.
  PrintLine("NO QUEST LEVEL");
  // Nothing in progress: an older board must never come back.
  if (actScreen == 0 && GetPathKind(path) == 1) std::remove(ResolvePath(path).c_str());
}

void TProfile::_savePowerUps(const Ref<TVKTFile>& file) {
  for (int i = 0; i < kPowerUpSlots; ++i) {
    const Ref<TPowerUp>& slot = powerUp[static_cast<size_t>(i)];
    if (!slot) continue;
    // Slot 0 writes p1 and p1researched. The unlocked flag is not written; _loadPowerUps derives
    // it from researched.
    const std::string key = "profile::powerUps::p" + IntToString(i + 1);
    SetNumber(file, key, slot->collected);
    SetNumber(file, key + "researched", slot->researched);
  }
}

void TProfile::_saveTutorial(const Ref<TVKTFile>& file) {
  // Only the ids of the pending tips are stored; the tips themselves are looked up again by id on
  // loading.
  SetNumber(file, "profile::tutorial::i", tips->Count());
  int n = 0;
  for (const Ref<TTutorialTip>& tip : *tips)
    SetNumber(file, "profile::tutorial::tip" + IntToString(++n), tip->id);
}

void TProfile::save() {
  // Without a writable user folder the game goes on with what it holds in memory.
  if (!userDirWritable) return;
  const std::string id = GetMyId();
  // A name that reads as empty would write into the profiles folder itself.
  if (!IsProfileId(id)) {
    PrintLine("NO PROFILE ID: " + name);
    return;
  }
  // The folder follows the present name, so after a rename the files go to the folder of the new
  // name.
  const std::string folder = ProfileFolder(id);
  if (GetPathKind(folder) == 0) MakeFolder(folder, 0);
  // Asked again because making the folder can fail, and because a plain file of that name (kind 1)
  // cannot hold the profile either.
  if (GetPathKind(folder) != 2) {
    PrintLine("NO PROFILE FOLDER: " + folder);
    return;
  }
  Ref<TVKTFile> file = NewDataFile();
  _saveData(file);
  _saveLevelDatas(file);
  _saveLevel(folder);
  _savePowerUps(file);
  _saveTutorial(file);
  SaveUserFile(file, folder + "/profile.dat");
  // Moves the remembered folder along after a rename, so Load's fallback and RebuildFromFolders
  // find the files just written.
  loadedId = id;
}

void TProfile::_loadData() {
  // Reads from myFile, which _load must have set. A name that comes back blank is what _load then
  // takes as the sign of a missing or damaged file.
  name = myFile->getString("profile::data::name", 0);
  questLevelId = ReadNumber(myFile, "profile::data::level");
  stage = ReadNumber(myFile, "profile::data::stage");
  cash = ReadNumber(myFile, "profile::data::cash");
  actScreen = ReadNumber(myFile, "profile::data::actScreen");
  highestLevel = ReadNumber(myFile, "profile::data::highestLevel");
  backGroundN = ReadNumber(myFile, "profile::data::backgroundN");
  actPuzzleLevel = ReadNumber(myFile, "profile::data::actPuzzleLevel");
  for (int i = 0; i < 4; ++i) res[static_cast<size_t>(i)] = ReadNumber(myFile, "profile::data::res" + IntToString(i));
  timed = ReadNumber(myFile, "profile::data::timed");
  for (int i = 0; i < 5; ++i)
    powerUpLevel[static_cast<size_t>(i)] = ReadNumber(myFile, "profile::data::pwrLevel" + IntToString(i + 1));
  actGnomeLevel = ReadNumber(myFile, "profile::data::actGnomeLevel");
  for (int i = 0; i < 9; ++i)
    gnomeLevels[static_cast<size_t>(i)] = ReadNumber(myFile, "profile::data::gnomeLevels" + IntToString(i));
  for (int i = 0; i < 9; ++i)
    gnomeLevelsStarts[static_cast<size_t>(i)] =
        ReadNumber(myFile, "profile::data::gnomeLevelsStarts" + IntToString(i));
}

void TProfile::_loadLevelDatas() {
  // Starts from a new list, so loading the same profile twice does not double its log.
  levels = NewList<TProfileLevel>();
  const int count = EntryCountCap(myFile, "log", ReadNumber(myFile, "profile::log::i"));
  for (int n = 1; n <= count; ++n) {
    const std::string key = "profile::log::log" + IntToString(n);
    auto entry = NewInstance<TProfileLevel>();
    entry->id = ReadNumber(myFile, key, 0);
    for (int r = 0; r < 4; ++r) entry->res[static_cast<size_t>(r)] = ReadNumber(myFile, key, r + 1);
    entry->time = ReadNumber(myFile, key, 5);
    levels->AddLast(entry);
  }
}

void TProfile::_loadLevel() {}

void TProfile::_loadPowerUps() {
  for (int n = 1; n <= kPowerUpSlots; ++n) {
    // Each slot is made afresh before the stored values go in, so nothing of an earlier game stays
    // in it.
    Ref<TPowerUp> slot = CreatePowerUp(n - 1);
    const std::string key = "profile::powerUps::p" + IntToString(n);
    slot->collected = ReadNumber(myFile, key);
    slot->researched = ReadNumber(myFile, key + "researched");
    if (slot->researched != 0) slot->unlocked = 1;
    powerUp[static_cast<size_t>(n - 1)] = slot;
  }
}

void TProfile::_loadTutorial() {
  tips = NewList<TTutorialTip>();
  const int count = EntryCountCap(myFile, "tutorial", ReadNumber(myFile, "profile::tutorial::i"));
  for (int n = 1; n <= count; ++n) {
    // An id without a template is skipped. The templates must therefore be loaded first, or the
    // pending tips are lost from the list.
    if (Ref<TTutorialTip> tip = FindTutorialTip(ReadNumber(myFile, "profile::tutorial::tip" + IntToString(n))))
      tips->AddLast(tip);
  }
}

void TProfile::_load(const std::string& id) {
  const std::string path = ProfileFolder(id) + "/profile.dat";
  // Comes first because all the helpers below read from myFile.
  myFile = LoadDataFile(path);
  _loadData();
  _loadLevelDatas();
  _loadTutorial();
  _loadPowerUps();
  loadedId = id;
  if (!TrimBlanks(name).empty()) return;
  // The file is missing or damaged: the profile keeps its folder and the name the folder
  // was made from, and the damaged file is kept aside before anything is written there.
  name = ProfileNameFromId(id);
  // A missing file leaves nothing to set aside. ProfileFoldersOnDisk looks for the same ".damaged"
  // ending, so a profile renamed here still appears in a rebuilt list.
  if (GetPathKind(path) == 1) {
    const std::string real = ResolvePath(path);
    std::rename(real.c_str(), (real + ".damaged").c_str());
    PrintLine("DAMAGED PROFILE FILE KEPT AS " + real + ".damaged");
  }
}

void TProfile::Load() {
  // The folder of the present name comes first; loadedId steps in when the name gives no id, as an
  // empty name does.
  const std::string id = IsProfileId(GetMyId()) ? GetMyId() : loadedId;
  if (!IsProfileId(id)) return;
  const std::string path = ProfileFolder(id) + "/level.txt";
  // Without a saved file questLevel stays as it is; it is not cleared.
  if (GetPathKind(path) == 1) questLevel = campaignLinks.loadLevel(path);
  // A board that reads as nothing is no level in progress.
  if (questLevel && campaignLinks.levelRows(questLevel) <= 0) questLevel = nullptr;
}
