// The profiles joined to the real start-up, loading, main loop and SaveAll.
#include <gtest/gtest.h>

#include "app/control.h"
#include "app/globals.h"
#include "app/main_routine.h"
#include "campaign_fakes.h"
#include "datafiles/data_file.h"
#include "gui/gui.h"
#include "platform/files.h"
#include "profiles/campaign_links.h"
#include "profiles/enter_text.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/game/game_fixture.h"

namespace {

void WriteProfile(const std::string& user, const std::string& name, int level) {
  test::writeFile(user + "/Profiles/" + GetProfileId(name) + "/profile.dat",
                  "profile {\n\tdata {\n\t\tname = \"" + name + "\"\n\t\tlevel = " + std::to_string(level) +
                      "\n\t\tactScreen = 4\n\t}\n}\n");
}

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
  profiles_test::WriteCampaignLevels(8);
  struct Row { int code; const char* name; int next; };
  for (const Row& r : {Row{101, "QUEST_StartNew", 3}, Row{105, "QUEST_RestartLevel", 2},
                       Row{102, "QUEST_NextLevel", 4}, Row{104, "QUEST_Continue", 4}}) {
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
  campaignLinks.loadStory = nullptr;
  ResetGameGlobals();
  EXPECT_FALSE(currentProfile);
  EXPECT_FALSE(profileManager);
  EXPECT_FALSE(enterText);
  EXPECT_TRUE(campaignLinks.loadStory);
}

}  // namespace
