// The campaign steps as the main loop takes them: from the screen to resume and the
// current level to the result code, the story or mini-game handed on and what is saved.
#include <gtest/gtest.h>

#include <set>

#include "app/globals.h"
#include "app/user_folders.h"
#include "campaign_fakes.h"
#include "datafiles/content_paths.h"
#include "match3/power_up.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "profiles/campaign_links.h"
#include "profiles/profile.h"
#include "profiles/tutorial_tip.h"
#include "support/game/game_fixture.h"

namespace {

using profiles_test::Fake;
using profiles_test::MakeLevel;

class CampaignSteps : public testing::Test {
 protected:
  // The `game` member is built before this body runs. The globals are reset here and again in the
  // destructor because they outlive a test, and `rec` points at the record just emptied by
  // UseFakeCampaign.
  CampaignSteps() : game(Blank()) {
    ResetProfileGlobals();
    ResetTutorialTipTemplates();
    gameName = "Quorvane";
    SetupUserFolders();
    rec = &profiles_test::UseFakeCampaign();
  }
  ~CampaignSteps() override {
    ResetProfileGlobals();
    ResetTutorialTipTemplates();
  }
  static test::GameSetup Blank() {
    test::GameSetup setup = test::BlankContent();
    setup.createObjects = false;
    return setup;
  }
  // These two paths must match the ones WriteCampaignLevels and WriteGnomeLevel write to.
  // GnomePath is also compared as text with what the profile hands on.
  std::string LevelPath(int id) { return dataRoot + "data/levels/level-" + IntToString(id) + ".txt"; }
  std::string GnomePath(int n) { return dataRoot + "data/gnomeLevels/level-" + IntToString(n) + ".gnl"; }

  test::Game game;
  profiles_test::Recorded* rec = nullptr;
};

// --- After a level won ------------------------------------------------------------------

struct NextCase {
  const char* name;
  int lastLevelFile;     // campaign level files 1..this exist
  int levelId;           // the level just won
  // A mini-game is due when this equals levelId and the slot is still unplayed; 0 stands for no
  // mini-game in these rows.
  int trigger;           // gnomeLevelsStarts[slot]
  int slot;
  int played;            // gnomeLevels[slot]
  // In this table 8 goes with a mini-game, 4 with a plain next level, and 3 with a story, the
  // ending included.
  int code;
  int newId;
  int story;             // 0 none
  int gnome;             // mini-game level handed, 0 none
  int saves;
  int actScreenAfter;
};

// googletest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

class NextLevel : public CampaignSteps, public testing::WithParamInterface<NextCase> {};

TEST_P(NextLevel, GivesTheCodeAndHandsOnWhatComesNext) {
  const NextCase& c = GetParam();
  profiles_test::WriteCampaignLevels(c.lastLevelFile);
  TProfile p;
  p.questLevelId = c.levelId;
  // Starting from 2 lets the table tell an untouched screen, still 2, from the 0 that the ending
  // sets.
  p.actScreen = 2;
  // The other slots get 0, which none of the level numbers in the table equals, so only the row's
  // own slot can set off a mini-game.
  p.gnomeLevelsStarts.fill(0);
  p.gnomeLevelsStarts[static_cast<size_t>(c.slot)] = c.trigger;
  p.gnomeLevels[static_cast<size_t>(c.slot)] = c.played;
  EXPECT_EQ(p.QUEST_NextLevel(), c.code);
  EXPECT_EQ(p.questLevelId, c.newId);
  // Whole lists are compared, so a story handed on twice, or one too many, fails as well.
  EXPECT_EQ(rec->stories, c.story ? std::vector<int>{c.story} : std::vector<int>{});
  EXPECT_EQ(rec->gnomeLevels, c.gnome ? std::vector<std::string>{GnomePath(c.gnome)} : std::vector<std::string>{});
  EXPECT_EQ(rec->saves, c.saves);
  EXPECT_EQ(p.actScreen, c.actScreenAfter);
  // There are three outcomes. A due mini-game leaves the campaign level where it is and gives the
  // game screen nothing. Otherwise the next level is loaded and handed on, or, past the last file,
  // the profile holds no level at all.
  if (c.gnome) {
    EXPECT_EQ(p.actGnomeLevel, c.gnome);
    EXPECT_EQ(p.gnomeLevels[static_cast<size_t>(c.slot)], 1);
    EXPECT_TRUE(rec->gameLevels.empty());
  } else if (c.newId <= c.lastLevelFile) {
    // The next level is loaded and handed to the game screen.
    ASSERT_TRUE(p.questLevel);
    EXPECT_EQ(Fake(p.questLevel).board, "level " + IntToString(c.newId));
    ASSERT_EQ(rec->gameLevels.size(), 1u);
    EXPECT_EQ(rec->gameLevels[0], p.questLevel);
  } else {
    EXPECT_FALSE(p.questLevel);
    EXPECT_TRUE(rec->gameLevels.empty());
  }
}

// In "MiniGameDue" level 5 meets trigger 5 in slot 0, so mini-game 1 comes with code 8 and the
// level stays 5. In "AfterTheChapterStory" 7 becomes 8 with no story, as only the step onto a
// chapter's first level brings one. In "CampaignEnds" level 21 has no file, so story 11 plays, one
// save is made and the screen becomes 0. The function at the end names the tests; googletest wants
// such names unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, NextLevel,
    testing::Values(
        NextCase{"MiniGameDue", 30, 5, 5, 0, 0, 8, 5, 0, 1, 0, 2},
        NextCase{"MiniGameDueInLaterSlot", 30, 20, 20, 2, 0, 8, 20, 0, 3, 0, 2},
        NextCase{"MiniGameAlreadyPlayed", 30, 5, 5, 0, 1, 4, 6, 0, 0, 0, 2},
        NextCase{"PlainLevel", 30, 2, 5, 0, 0, 4, 3, 0, 0, 0, 2},
        NextCase{"ChapterTwoOpens", 30, 6, 5, 0, 1, 3, 7, 2, 0, 0, 2},
        NextCase{"AfterTheChapterStory", 30, 7, 5, 0, 1, 4, 8, 0, 0, 0, 2},
        NextCase{"ChapterThreeOpens", 30, 15, 0, 0, 0, 3, 16, 3, 0, 0, 2},
        NextCase{"ChapterFourOpens", 40, 29, 0, 0, 0, 3, 30, 4, 0, 0, 2},
        NextCase{"ChapterFiveOpens", 45, 40, 0, 0, 0, 3, 41, 5, 0, 0, 2},
        NextCase{"ChapterSixOpens", 55, 50, 0, 0, 0, 3, 51, 6, 0, 0, 2},
        NextCase{"ChapterSevenOpens", 65, 61, 0, 0, 0, 3, 62, 7, 0, 0, 2},
        NextCase{"ChapterEightOpens", 75, 70, 0, 0, 0, 3, 71, 8, 0, 0, 2},
        NextCase{"ChapterNineOpens", 85, 82, 0, 0, 0, 3, 83, 9, 0, 0, 2},
        NextCase{"ChapterTenOpens", 100, 94, 0, 0, 0, 3, 95, 10, 0, 0, 2},
        NextCase{"CampaignEnds", 20, 20, 0, 0, 0, 3, 21, 11, 0, 1, 0},
        // The last level file is the one before a chapter's first: the ending plays.
        NextCase{"CampaignEndsWhereAChapterWouldOpen", 6, 6, 0, 0, 0, 3, 7, 11, 0, 1, 0},
        NextCase{"MiniGameBeforeTheEnd", 6, 6, 6, 0, 0, 8, 6, 0, 1, 0, 2}),
    [](const testing::TestParamInfo<NextCase>& info) { return std::string(info.param.name); });

TEST_F(CampaignSteps, AMiniGameLevelIsPlayedOnceThenTheCampaignMovesOn) {
  profiles_test::WriteCampaignLevels(10);
  TProfile p;
  p.questLevelId = 4;
  p.gnomeLevelsStarts = {4, 9, 17, 31, 52, 63, 72, 84, 96};
  // The first call marks slot 0 as played and stays on level 4. The second finds it played and
  // moves to 5, which is no trigger, so the list of mini-games still has one entry.
  EXPECT_EQ(p.QUEST_NextLevel(), 8);
  EXPECT_EQ(p.questLevelId, 4);
  EXPECT_EQ(p.QUEST_NextLevel(), 4);
  EXPECT_EQ(p.questLevelId, 5);
  EXPECT_EQ(rec->gnomeLevels.size(), 1u);
}

// --- Resume -----------------------------------------------------------------------------

struct ContinueCase {
  const char* name;
  int actScreen;
  int actGnomeLevel;
  bool gnomeFile;
  bool restored;      // a level restored from the profile's folder
  int levelId;
  int lastLevelFile;
  // Here 8 resumes a mini-game, 4 the map and 2 the game; 1 means there is no level to resume, and
  // 3 starts with story 1.
  int code;
  int story;          // 0 none
  bool reloaded;      // the current campaign level was read afresh
  // A mini-game that can't be resumed, or an unknown screen, ends on 4; without a level to show it
  // ends on 0.
  int actScreenAfter;
};

void PrintTo(const ContinueCase& c, std::ostream* os) { *os << c.name; }

class Continue : public CampaignSteps, public testing::WithParamInterface<ContinueCase> {};

TEST_P(Continue, ResumesWhatWasInProgressAndNeverHandsOnNoLevel) {
  const ContinueCase& c = GetParam();
  profiles_test::WriteCampaignLevels(c.lastLevelFile);
  // Written only when the row asks for it, so a mini-game number within range can still lack its
  // file.
  if (c.gnomeFile) profiles_test::WriteGnomeLevel(c.actGnomeLevel);
  TProfile p;
  p.questLevelId = c.levelId;
  p.actScreen = c.actScreen;
  p.actGnomeLevel = c.actGnomeLevel;
  // No level file holds this board text, so the board alone tells later whether the profile kept
  // the restored level or read the file again.
  Ref<TLevel> restored = c.restored ? MakeLevel(7, "half played") : nullptr;
  p.questLevel = restored;
  EXPECT_EQ(p.QUEST_Continue(), c.code);
  EXPECT_EQ(p.actScreen, c.actScreenAfter);
  EXPECT_EQ(rec->stories, c.story ? std::vector<int>{c.story} : std::vector<int>{});
  if (c.code == 8) {
    EXPECT_EQ(rec->gnomeLevels, std::vector<std::string>{GnomePath(c.actGnomeLevel)});
    EXPECT_TRUE(rec->gameLevels.empty());
    // A resumed mini-game leaves the game screen without a level, so the checks below don't apply.
    return;
  }
  EXPECT_TRUE(rec->gnomeLevels.empty());
  if (c.code == 2 || c.code == 4) {
    // The game screen always gets a level, the very one the profile holds.
    ASSERT_EQ(rec->gameLevels.size(), 1u);
    ASSERT_TRUE(p.questLevel);
    EXPECT_EQ(rec->gameLevels.back(), p.questLevel);
    // In the fallback rows a restored board exists but isn't kept: "MiniGameLevelZero" ends with
    // "level 12" read from its file.
    EXPECT_EQ(Fake(p.questLevel).board, c.reloaded ? "level " + IntToString(c.levelId) : "half played");
  }
  if (c.code == 1) {
    EXPECT_TRUE(rec->gameLevels.empty());
  }
}

// Mini-game numbers 0 and 12 and a missing file for number 2 fall back alike to the map, code 4.
// "NoLevelFileLeft" asks for level 31 with files up to 30, which gives code 1. "NeverStarted" has
// level 0 and gets story 1 instead of an error.
INSTANTIATE_TEST_SUITE_P(
    Table, Continue,
    testing::Values(
        ContinueCase{"MiniGame", 8, 3, true, true, 20, 30, 8, 0, false, 8},
        ContinueCase{"Map", 4, 0, false, true, 12, 30, 4, 0, false, 4},
        ContinueCase{"Game", 2, 0, false, true, 12, 30, 2, 0, false, 2},
        ContinueCase{"GameWithoutSavedBoard", 2, 0, false, false, 12, 30, 2, 0, true, 2},
        ContinueCase{"MapWithoutSavedBoard", 4, 0, false, false, 12, 30, 4, 0, true, 4},
        ContinueCase{"MiniGameLevelZero", 8, 0, false, true, 12, 30, 4, 0, true, 4},
        ContinueCase{"MiniGameLevelOutOfRange", 8, 12, false, true, 12, 30, 4, 0, true, 4},
        ContinueCase{"MiniGameFileMissing", 8, 2, false, true, 12, 30, 4, 0, true, 4},
        ContinueCase{"ScreenTheMainLoopDoesNotKnow", 3, 0, false, true, 12, 30, 4, 0, true, 4},
        ContinueCase{"NoLevelFileLeft", 2, 0, false, false, 31, 30, 1, 0, false, 0},
        ContinueCase{"NeverStarted", 4, 0, false, false, 0, 30, 3, 1, false, 0}),
    [](const testing::TestParamInfo<ContinueCase>& info) { return std::string(info.param.name); });

// --- A new campaign, a restart --------------------------------------------------------------

TEST_F(CampaignSteps, ANewCampaignStartsAtLevelOneWithStoryOneAndKeepsTheNameModeAndLog) {
  profiles_test::WriteCampaignLevels(3);
  // These go into the global template list, from which the new campaign fills the profile's own
  // tips.
  for (int id : {1, 2, 3}) {
    auto tip = NewInstance<TTutorialTip>();
    tip->id = id;
    tipTemplates->AddLast(tip);
  }
  TProfile p;
  p.name = "MIRA";
  p.timed = 0;
  // Progress is filled with values that differ from a fresh start, so that the checks after
  // QUEST_StartNew show a real reset.
  p.questLevelId = 40;
  p.actScreen = 4;
  p.cash = 900;
  p.res = {5, 6, 7, 8};
  p.powerUpLevel = {2, 2, 1, 1, 1};
  p.gnomeLevels.fill(1);
  // Creates a log entry for level 12, which must outlast the restart; the count of 1 at the end is
  // this entry.
  p.GetProfileLevelData(12)->time = 30;
  EXPECT_EQ(p.QUEST_StartNew(), 3);
  EXPECT_EQ(rec->stories, std::vector<int>{1});
  EXPECT_EQ(rec->panelClears, 1);
  EXPECT_EQ(p.questLevelId, 1);
  EXPECT_EQ(p.highestLevel, 1);
  EXPECT_EQ(p.stage, 1);
  EXPECT_EQ(p.actScreen, 0);
  EXPECT_EQ(p.cash, 0);
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the commas
  // inside the braces.
  EXPECT_EQ(p.res, (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(p.powerUpLevel, (std::array<int, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(p.gnomeLevels, (std::array<int, 10>{}));
  ASSERT_TRUE(p.questLevel);
  EXPECT_EQ(Fake(p.questLevel).board, "level 1");
  ASSERT_EQ(rec->gameLevels.size(), 1u);
  // The slots are filled in order, `n` being the index, and only slot 0 starts out unlocked and
  // researched.
  for (int i = 0; i < kPowerUpSlots; ++i) {
    ASSERT_TRUE(p.powerUp[static_cast<size_t>(i)]);
    EXPECT_EQ(p.powerUp[static_cast<size_t>(i)]->n, i);
    EXPECT_EQ(p.isPowerUpUnlocked(i), i == 0 ? 1 : 0);
    EXPECT_EQ(p.powerUp[static_cast<size_t>(i)]->researched, i == 0 ? 1 : 0);
  }
  ASSERT_EQ(p.tips->Count(), 3);
  EXPECT_EQ(p.tips->First(), tipTemplates->First());  // the templates themselves
  EXPECT_EQ(p.name, "MIRA");
  EXPECT_EQ(p.timed, 0);
  EXPECT_EQ(p.levels->Count(), 1);
}

TEST_F(CampaignSteps, TheMiniGameTriggersFallInTheirRangesOnDistinctLevels) {
  for (int seed : {1, 77, 4242, 99991, 123456789}) {
    // Seeding before each new campaign makes the draws repeatable, and the seed in the message
    // tells which run to repeat.
    SetRandomSeed(seed);
    TProfile p;
    p.QUEST_StartNew();
    std::set<int> seen;
    for (size_t i = 0; i < 9; ++i) {
      const int at = p.gnomeLevelsStarts[i];
      EXPECT_GE(at, kGnomeRanges[i][0]) << seed;
      EXPECT_LE(at, kGnomeRanges[i][1]) << seed;
      // Levels 40 to 51 must stay free of triggers whatever the ranges in kGnomeRanges say.
      EXPECT_FALSE(at >= 40 && at <= 51) << seed;
      seen.insert(at);
    }
    // A set drops duplicates, so nine entries mean that no two triggers share a level.
    EXPECT_EQ(seen.size(), 9u) << seed;
    EXPECT_EQ(p.actGnomeLevel, 0);
  }
}

TEST_F(CampaignSteps, ARestartGivesTheGameEvenWithoutALevelFile) {
  profiles_test::WriteCampaignLevels(3);
  TProfile p;
  p.questLevelId = 3;
  EXPECT_EQ(p.QUEST_RestartLevel(), 2);
  ASSERT_TRUE(p.questLevel);
  EXPECT_EQ(Fake(p.questLevel).board, "level 3");
  // Only levels 1 to 3 have files. The restart to 4 still answers 2, but it clears the level held
  // from before and hands nothing on, so the one entry in gameLevels is from the first restart.
  p.questLevelId = 4;
  EXPECT_EQ(p.QUEST_RestartLevel(), 2);
  EXPECT_FALSE(p.questLevel);
  EXPECT_EQ(rec->gameLevels.size(), 1u);
}

TEST_F(CampaignSteps, ALevelOfNoRowsIsNoLevel) {
  // The file exists and can be read, so it is the row count of 0 alone that makes the load answer
  // 0 and leave the profile without a level.
  test::writeFile(LevelPath(1), profiles_test::LevelText(0, "empty"));
  TProfile p;
  p.questLevelId = 1;
  EXPECT_EQ(p.QUEST_LoadActLevel(), 0);
  EXPECT_FALSE(p.questLevel);
  EXPECT_TRUE(rec->gameLevels.empty());
}

// --- Queries ---------------------------------------------------------------------------

TEST_F(CampaignSteps, StageAndBackgroundFollowTheChapters) {
  struct Row { int id, stage, background; };
  // The rows take the first and last level of each chapter, such as 6 and 7 or 15 and 16, so a
  // boundary moved by one fails. Numbers outside 1 to 105 fall back to stage 1, and the background
  // is the stage less one throughout.
  const Row rows[] = {{0, 1, 0},   {1, 1, 0},   {6, 1, 0},   {7, 2, 1},   {15, 2, 1},  {16, 3, 2},
                      {29, 3, 2},  {30, 4, 3},  {40, 4, 3},  {41, 5, 4},  {50, 5, 4},  {51, 6, 5},
                      {61, 6, 5},  {62, 7, 6},  {70, 7, 6},  {71, 8, 7},  {82, 8, 7},  {83, 9, 8},
                      {94, 9, 8},  {95, 10, 9}, {105, 10, 9}, {106, 1, 0}, {-3, 1, 0}};
  TProfile p;
  for (const Row& r : rows) {
    p.questLevelId = r.id;
    EXPECT_EQ(p.GetMyStageId(), r.stage) << r.id;
    EXPECT_EQ(p.GetBackgroundNumber(), r.background) << r.id;
  }
}

TEST_F(CampaignSteps, MultiplierPricesAndTheLog) {
  TProfile p;
  // Entry 2 of powerUpLevel picks the multiplier: 0, 1 and 2 give 1, 2 and 5. Values outside that
  // range, here 3 and -1, give 1 and don't fail.
  const std::pair<int, const char*> mult[] = {{0, "x 1"}, {1, "x 2"}, {2, "x 5"}, {3, "x 1"}, {-1, "x 1"}};
  const float values[] = {1.0f, 2.0f, 5.0f, 1.0f, 1.0f};
  for (size_t i = 0; i < 5; ++i) {
    p.powerUpLevel[2] = mult[i].first;
    EXPECT_EQ(p.CountMultiplier(), values[i]);
    EXPECT_EQ(p.CountMultiplierString(), mult[i].second);
  }
  p.res = {10, 20, 30, 40};
  // Having exactly the price is enough. One resource short, 30 against 31, refuses the whole
  // payment.
  EXPECT_EQ(p.CanAffordToPay(10, 20, 30, 40), 1);
  EXPECT_EQ(p.CanAffordToPay(10, 20, 31, 40), 0);
  EXPECT_EQ(p.isPowerUpUnlocked(0), 0);  // a never-started profile has no slots
  EXPECT_EQ(p.isPowerUpUnlocked(14), 0);
  p.questLevelId = 9;
  // Entries are found by questLevelId, so the second call overwrites the first one's four amounts
  // and its time, while level 10 gets an entry of its own. That makes two entries after three
  // calls.
  p.QUEST_UpdateLevelData(1, 2, 3, 4, 55);
  p.QUEST_UpdateLevelData(5, 6, 7, 8, 66);  // won again: the same entry
  p.questLevelId = 10;
  p.QUEST_UpdateLevelData(9, 9, 9, 9, 9);
  ASSERT_EQ(p.levels->Count(), 2);
  EXPECT_EQ(p.levels->First()->res, (std::array<int, 4>{5, 6, 7, 8}));
  EXPECT_EQ(p.levels->First()->time, 66);
  EXPECT_EQ(p.GetProfileLevelData(10)->time, 9);
  EXPECT_EQ(p.CanContinue(), 0);
  EXPECT_EQ(p.QUEST_End(), 0);
}

TEST(ProfileId, EachCharacterUpperCasedAsItsCode) {
  const std::pair<std::string, std::string> rows[] = {
      {"AB", "65-66-"}, {"ab", "65-66-"}, {"", ""}, {"\xC3\xA9", "201-"},  // é → É
      {"\xC5\x81", "321-"},                                                // Ł stays
      {"\xF0\x9F\x8C\xB2", "55356-57138-"}};                               // two halves
  // An id is built from UTF-16 units in decimal, with a dash after each. U+1F332 needs two: 55296
  // + 60 = 55356 and 56320 + 818 = 57138. Turning an id back gives the upper-cased name, not the
  // name as typed. The empty id is skipped because it doesn't count as an id.
  for (const auto& [name, id] : rows) {
    EXPECT_EQ(GetProfileId(name), id) << name;
    if (!id.empty()) {
      EXPECT_EQ(ProfileNameFromId(id), UpperCaseText(name)) << id;
    }
  }
  EXPECT_EQ(IsProfileId("65-66-"), 1);
  // A valid id is one or more runs of digits, each closed by a dash. As folders are named by ids,
  // anything with dots, slashes or letters must be refused, and so must a missing or doubled dash.
  for (const char* bad : {"", "..", "../65-", "65-66", "-65-", "65--", "6a-", "/65-"}) EXPECT_EQ(IsProfileId(bad), 0) << bad;
  EXPECT_EQ(ProfileNameFromId("../"), "");
}

}  // namespace
