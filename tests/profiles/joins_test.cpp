// The profiles joined to the real start-up, loading, main loop and SaveAll.
#include <gtest/gtest.h>

#include "app/control.h"
#include "app/globals.h"
#include "app/main_routine.h"
#include "campaign_fakes.h"
#include "datafiles/data_file.h"
#include "app/user_folders.h"
#include "gui/gui.h"
#include "match3/level.h"
#include "match3/tile.h"
#include "platform/files.h"
#include "profiles/campaign_links.h"
#include "profiles/enter_text.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/game/game_fixture.h"
#include "support/temp_folder.h"

namespace {

void WriteProfile(const std::string& user, const std::string& name, int level) {
  test::writeFile(user + "/Profiles/" + GetProfileId(name) + "/profile.dat",
                  "profile {\n\tdata {\n\t\tname = \"" + name + "\"\n\t\tlevel = " + std::to_string(level) +
                      "\n\t\tactScreen = 4\n\t}\n}\n");
}

// actProfile counts from 1, so 2 picks the second id and BRAM is current, with level 9 from his
// own file. An id is the upper-cased name as character codes: A, N, N, A gives 65-78-78-65-.
TEST(ProfilesJoined, TheStartReadsTheListAndTheScreensAreSetUp) {
  test::Game game;
  WriteProfile(game.userFolder(), "ANNA", 3);
  WriteProfile(game.userFolder(), "BRAM", 9);
  test::writeFile(game.userFolder() + "/Profiles/profiles.dat",
                  "profiles {\n\tprofile1 = \"65-78-78-65-\"\n\tprofile2 = \"66-82-65-77-\"\n\tactProfile = 2\n\ti = 2\n}\n");
  game.start();
  ASSERT_TRUE(profileManager && enterText);
  EXPECT_TRUE(profileManager->gui->GetObject("RENAME"));
  EXPECT_TRUE(enterText->gui->GetObject("cancel"));
  EXPECT_EQ(profileManager->txtPlayers, "Who is playing?");
  ASSERT_EQ(profileManager->profiles->Count(), 2);
  ASSERT_TRUE(currentProfile);
  EXPECT_EQ(currentProfile->name, "BRAM");
  EXPECT_EQ(currentProfile->questLevelId, 9);
  EXPECT_EQ(currentProfile->CanContinue(), 4);
}

TEST(ProfilesJoined, TheFirstStartSavesItsStartProfileWithTheSettings) {
  test::Game game;
  game.start();
  ASSERT_TRUE(currentProfile);
  EXPECT_EQ(currentProfile->name, "Steward");
  SaveAll();
  Ref<TVKTFile> list = LoadDataFile(game.userFolder() + "/Profiles/profiles.dat");
  EXPECT_EQ(list->getFloat("profiles::i"), 1);
  EXPECT_EQ(list->getFloat("profiles::actProfile"), 1);
  EXPECT_EQ(GetPathKind(game.userFolder() + "/Profiles/" + GetProfileId("Steward") + "/profile.dat"), 1);
}

TEST(ProfilesJoined, TheMainLoopRunsTheCampaignStepsOfTheCurrentProfile) {
  test::Game game;
  game.start();
  profiles_test::Recorded& rec = profiles_test::UseFakeCampaign();
  // The fake level files go into a game folder of the test's own: the assembled content
  // is shared by every test and holds the real levels.
  test_support::TempFolder own;
  // Declared after the temporary folder and so destroyed before it: the working folder is put back
  // while the temporary one still exists.
  test_support::CurrentFolderGuard back;
  SetCurrentFolder(own.path());
  profiles_test::WriteCampaignLevels(8);
  struct Row { int code; const char* name; int next; };
  // The rows build on each other: the new game sets level 1, the restart keeps it, the next level
  // makes it 2 and continuing stays there. Another order would change the results expected below.
  for (const Row& r : {Row{101, "StartNewGame", 3}, Row{105, "Restart level", 2},
                       Row{102, "QuestNextLevel", 4}, Row{104, "Continueing game", 4}}) {
    // Continuing leads to the screen stored in actScreen, so the row's 4 has to be put there
    // first.
    if (r.code == 104) currentProfile->actScreen = 4;
    nextScreen = r.code;
    EXPECT_NE(Control::runNext(), 0) << r.code;
    EXPECT_EQ(lastScreenName, r.name);
    EXPECT_EQ(nextScreen, r.next) << r.name;
  }
  EXPECT_EQ(rec.stories, std::vector<int>{1});
  EXPECT_EQ(currentProfile->questLevelId, 2);
}

TEST(ProfilesJoined, AResetForgetsTheProfiles) {
  test::Game game;
  game.start();
  ASSERT_TRUE(currentProfile);
  // Cleared by hand, so that finding it set afterwards shows the reset put the links back.
  campaignLinks.loadStory = nullptr;
  ResetGameGlobals();
  EXPECT_FALSE(currentProfile);
  EXPECT_FALSE(profileManager);
  EXPECT_FALSE(enterText);
  EXPECT_TRUE(campaignLinks.loadStory);
}

TEST(ProfilesJoined, ADamagedListLosesNoProfileAtTheNextStart) {
  test::Game game;
  WriteProfile(game.userFolder(), "ANNA", 3);
  WriteProfile(game.userFolder(), "BRAM", 9);
  WriteProfile(game.userFolder(), "CORA", 1);
  // CORA's own file is damaged too: kept aside at the first read, still listed.
  test::writeFile(game.userFolder() + "/Profiles/" + GetProfileId("CORA") + "/profile.dat", "profile {\n\tdata {\n");
  const std::string list = game.userFolder() + "/Profiles/profiles.dat";
  // The text stops inside the second id and does not mention CORA, so a count of 3 has to come
  // from the profile folders.
  test::writeFile(list, "profiles {\n\tprofile1 = \"65-78-78-65-\"\n\tprofile2 = \"66-8");
  game.start();
  ASSERT_EQ(profileManager->profiles->Count(), 3);
  // Neither the list nor the cut file holds this name any more; it is worked out from the id that
  // names the folder.
  EXPECT_EQ(profileManager->profiles->Last()->name, "CORA");
  SaveAll();
  EXPECT_EQ(LoadDataFile(list)->getFloat("profiles::i"), 3);
  EXPECT_EQ(GetPathKind(list + ".damaged"), 1);
}

// The campaign on the board's own level files: the level in progress saved with the
// profile comes back as the board it was.
TEST(ProfilesJoined, TheBoardInProgressComesBackWithItsProfile) {
  test::Game game(test::BlankContent());
  SetupUserFolders();
  // The second size number is 2 + id, so cols tells the boards apart: 3 for level 1, 4 for level
  // 2.
  for (int id : {1, 2})
    test::writeFile("game/data/levels/level-" + std::to_string(id) + ".txt",
                    "level {\n data {\n  size = 2, " + std::to_string(2 + id) +
                        "\n  time = 40, 120\n }\n tile {\n  row0 = 1, 2, 1, 1\n  row1 = 1, 1, 1, 1\n }\n}\n");
  TProfile p;
  p.name = "ODA";
  EXPECT_EQ(p.QUEST_StartNew(), 3);
  ASSERT_TRUE(p.questLevel);
  EXPECT_EQ(p.questLevel->cols, 3);
  EXPECT_EQ(p.QUEST_NextLevel(), 4);
  ASSERT_TRUE(p.questLevel);
  // 17 is neither of the times in the level file, so it can come back only through the saved
  // board.
  p.questLevel->time = 17;
  p.questLevel->TileAt(1, 2)->id = 2;
  p.actScreen = 2;
  p.save();
  Ref<TProfile> back = LoadProfile(GetProfileId("ODA"));
  back->Load();
  ASSERT_TRUE(back->questLevel);
  EXPECT_EQ(back->questLevel->cols, 4);
  EXPECT_EQ(back->questLevel->time, 17);
  EXPECT_EQ(back->questLevel->TileAt(1, 2)->id, 2);
  EXPECT_EQ(back->QUEST_Continue(), 2);
  // No level file for the next id: the ending.
  EXPECT_EQ(back->QUEST_NextLevel(), 3);
  // After the ending nothing is in progress: no board, and actScreen is back at 0.
  EXPECT_FALSE(back->questLevel);
  EXPECT_EQ(back->actScreen, 0);
}

}  // namespace
