// The profile list and "profiles.dat": the first start, the list saved and read back,
// the current profile made sure of, and a damaged list that loses no profile.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/globals.h"
#include "app/user_folders.h"
#include "campaign_fakes.h"
#include "datafiles/data_file.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/tutorial_tip.h"
#include "support/game/game_fixture.h"

namespace fs = std::filesystem;

namespace {

using profiles_test::Fake;
using profiles_test::MakeLevel;

// Checks how TProfileManager keeps its list in profiles.dat and the profiles in folders beside it.
// A test fills the list with MakeList, saves it, perhaps changes the files by hand, and calls
// Restart, which reads everything into a new manager. Names then shows the order, and
// currentProfile the one picked. The list and the current profile are globals, reset around each
// test. The list has to be read once before anything can be saved, so MakeList reads it first.
class ProfileList : public testing::Test {
 protected:
  ProfileList() : game(Blank()) {
    ResetProfileGlobals();
    ResetProfileManager();
    gameName = "Quorvane";
    SetupUserFolders();
    profiles_test::UseFakeCampaign();
    profileManager = NewInstance<TProfileManager>();
    // Set by hand because setup() is not called here. The start profile takes this name, and
    // profiles without a name get theirs from it.
    profileManager->txtPlayer = "Steward";
  }
  ~ProfileList() override {
    ResetProfileGlobals();
    ResetProfileManager();
  }
  static test::GameSetup Blank() {
    test::GameSetup setup = test::BlankContent();
    setup.createObjects = false;
    return setup;
  }
  std::string ListPath() { return game.userFolder() + "/Profiles/profiles.dat"; }
  // A fresh run: a new list object reads what the last one saved, twice as the start-up
  // and the loading screen do.
  void Restart() {
    // Forgotten first, so that a current profile found afterwards was set by the reading itself.
    currentProfile = nullptr;
    profileManager = NewInstance<TProfileManager>();
    profileManager->txtPlayer = "Steward";
    profileManager->loadBasicProfiles();
    // The second reading must not add the entries again; Names() would then show them twice.
    profileManager->loadBasicProfiles();
    profileManager->loadProfiles();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& p : *profileManager->profiles) names.push_back(p->name);
    return names;
  }
  void MakeList(std::vector<std::string> names, int current) {
    // Needed before saving, as saveProfiles writes nothing until the list was read. With no file
    // there it adds no start profile, so the list holds exactly the given names.
    profileManager->loadBasicProfiles();
    for (const std::string& name : names) profileManager->CreateNewProfile(name);
    // current counts from 0, but actProfile in the file counts from 1: index 1 is saved as 2.
    currentProfile = profileManager->profiles->ValueAtIndex(current);
  }

  test::Game game;
};

TEST_F(ProfileList, TheFirstStartMakesOneStartProfileWrittenAtTheNextSave) {
  Restart();
  EXPECT_EQ(Names(), std::vector<std::string>{"Steward"});
  EXPECT_EQ(currentProfile, profileManager->profiles->First());
  EXPECT_EQ(GetPathKind(ListPath()), 0);
  profileManager->saveProfiles();
  Ref<TVKTFile> file = LoadDataFile(ListPath());
  EXPECT_EQ(file->getFloat("profiles::i"), 1);
  EXPECT_EQ(file->getFloat("profiles::actProfile"), 1);
  EXPECT_EQ(file->getString("profiles::profile1"), GetProfileId("Steward"));
  EXPECT_EQ(GetPathKind(game.userFolder() + "/Profiles/" + GetProfileId("Steward") + "/profile.dat"), 1);
}

TEST_F(ProfileList, TheListReadsBackInOrderWithItsCurrentProfileAndSavedBoards) {
  MakeList({"ANNA", "BRAM", "CORA"}, 1);
  // CORA is not the current profile, so this also shows that saving covers the boards of the
  // others.
  profileManager->profiles->ValueAtIndex(2)->questLevel = MakeLevel(5, "cora's board");
  profileManager->profiles->ValueAtIndex(2)->actScreen = 2;
  profileManager->saveProfiles();
  const std::string text = test::fileText(ListPath());
  EXPECT_EQ(text, "profiles {\n\tprofile1 = \"65-78-78-65-\"\n\tprofile2 = \"66-82-65-77-\"\n"
                  "\tprofile3 = \"67-79-82-65-\"\n\tactProfile = 2\n\ti = 3\n}\n\n");
  Restart();
  EXPECT_EQ(Names(), (std::vector<std::string>{"ANNA", "BRAM", "CORA"}));
  EXPECT_EQ(currentProfile->name, "BRAM");
  ASSERT_TRUE(profileManager->profiles->Last()->questLevel);
  EXPECT_EQ(Fake(profileManager->profiles->Last()->questLevel).board, "cora's board");
}

TEST_F(ProfileList, ACurrentProfileOutsideTheListGivesTheFirst) {
  MakeList({"ANNA", "BRAM"}, 1);
  profileManager->saveProfiles();
  // With two profiles the valid numbers are 1 and 2; these lie below, above and on the negative
  // side.
  for (const char* act : {"0", "7", "-1"}) {
    std::string text = test::fileText(ListPath());
    // 13 is the length of "actProfile = ", so at points to the number. The replacement runs to the
    // line end and so works whatever the length of the value from the round before.
    const size_t at = text.find("actProfile = ") + 13;
    text.replace(at, text.find('\n', at) - at, act);
    test::writeFile(ListPath(), text);
    Restart();
    EXPECT_EQ(currentProfile->name, "ANNA") << act;
  }
}

TEST_F(ProfileList, NothingIsSavedBeforeTheListWasRead) {
  // Skips loadBasicProfiles on purpose. A save at this point would put a list holding ANNA alone
  // over one that was not read yet.
  profileManager->CreateNewProfile("ANNA");
  profileManager->saveProfiles();
  EXPECT_EQ(GetPathKind(ListPath()), 0);
  EXPECT_TRUE(fs::is_empty(game.userFolder() + "/Profiles"));
}

TEST_F(ProfileList, NothingIsSavedWhenTheUserFolderCannotBeWritten) {
  MakeList({"ANNA"}, 0);
  userDirWritable = 0;
  profileManager->saveProfiles();
  EXPECT_TRUE(fs::is_empty(game.userFolder() + "/Profiles"));
}

TEST_F(ProfileList, IdsThatAreNoFolderNamesAreNotFollowed) {
  test::writeFile(game.userFolder() + "/secret/profile.dat", "profile {\n\tdata {\n\t\tname = \"X\"\n\t}\n}\n");
  // The first entry is not made of character codes and is skipped. The id 65- stands there twice
  // but is listed once, and as it has no file its name A comes from the id.
  test::writeFile(ListPath(), "profiles {\n\tprofile1 = \"../../secret\"\n\tprofile2 = \"65-\"\n"
                              "\tprofile3 = \"65-\"\n\tactProfile = 1\n\ti = 3\n}\n");
  Restart();
  EXPECT_EQ(Names(), std::vector<std::string>{"A"});
}

TEST_F(ProfileList, ADamagedListLeavesEveryProfileListedAfterTheNextStart) {
  MakeList({"ANNA", "BRAM", "CORA"}, 2);
  profileManager->saveProfiles();
  const std::string whole = test::fileText(ListPath());
  // A list cut in half (its braces no longer balance) and one that holds no list.
  for (const std::string& damaged : {whole.substr(0, whole.size() / 2), std::string("\xff\xfe garbage\n")}) {
    test::writeFile(ListPath(), damaged);
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::string>{"ANNA", "BRAM", "CORA"}));
    // The copy set aside holds the list of this round, so the second round replaces the copy of
    // the first.
    EXPECT_EQ(test::fileText(ListPath() + ".damaged"), damaged);
    // Writes a whole list again, so the second Restart reads from it and not from a damaged one.
    profileManager->saveProfiles();
    EXPECT_NE(test::fileText(ListPath()), damaged);
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::string>{"ANNA", "BRAM", "CORA"}));
  }
}

TEST_F(ProfileList, AListedProfileWithoutItsFileKeepsItsNameAndFolder) {
  MakeList({"ANNA", "BRAM"}, 0);
  profileManager->saveProfiles();
  // The folder stays, but the name is now kept only in the id in the list.
  fs::remove(game.userFolder() + "/Profiles/" + GetProfileId("BRAM") + "/profile.dat");
  Restart();
  EXPECT_EQ(Names(), (std::vector<std::string>{"ANNA", "BRAM"}));
  profileManager->saveProfiles();
  EXPECT_EQ(LoadDataFile(ListPath())->getString("profiles::profile2"), GetProfileId("BRAM"));
}

TEST_F(ProfileList, NamelessProfilesGetNamesOfTheirOwnBeforeSaving) {
  MakeList({"STEWARD", "", ""}, 1);
  profileManager->saveProfiles();
  // The name is txtPlayer in upper case. STEWARD is taken, so the first nameless profile gets 2
  // and the next one 3; equal names would share one folder.
  EXPECT_EQ(Names(), (std::vector<std::string>{"STEWARD", "STEWARD2", "STEWARD3"}));
  // Counts folders only, because profiles.dat lies in the same place.
  std::vector<std::string> folders;
  for (const auto& e : fs::directory_iterator(game.userFolder() + "/Profiles"))
    if (e.is_directory()) folders.push_back(e.path().filename().string());
  EXPECT_EQ(folders.size(), 3u);
  EXPECT_EQ(GetPathKind(game.userFolder() + "/Profiles/profile.dat"), 0);
}

TEST_F(ProfileList, ARenamedProfileMovesToItsNewFolderAndTheOldStays) {
  MakeList({"ANNA"}, 0);
  profileManager->saveProfiles();
  currentProfile->name = "HANNA";
  profileManager->saveProfiles();
  EXPECT_EQ(GetPathKind(game.userFolder() + "/Profiles/" + GetProfileId("ANNA") + "/profile.dat"), 1);
  Restart();
  // ANNA's folder is still there, but an undamaged list decides alone which profiles are shown.
  EXPECT_EQ(Names(), std::vector<std::string>{"HANNA"});
}

}  // namespace
