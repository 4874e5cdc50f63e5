// The profile's own files: "profile.dat" and "level.txt" written and read back whole,
// and never lost: a damaged file, an empty name, a stale board, a save cut short.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/globals.h"
#include "app/user_folders.h"
#include "campaign_fakes.h"
#include "datafiles/data_file.h"
#include "match3/power_up.h"
#include "platform/files.h"
#include "platform/seams.h"
#include "platform/strings.h"
#include "profiles/campaign_links.h"
#include "profiles/profile.h"
#include "profiles/tutorial_tip.h"
#include "support/game/game_fixture.h"

namespace fs = std::filesystem;

namespace {

using profiles_test::Fake;
using profiles_test::MakeLevel;

// Saves profiles with TProfile::save into a user folder of the test's own and reads them back in
// two steps: LoadProfile for the values, then Load for the board. Played builds a profile with
// distinct values, ExpectSame compares two profiles field by field, and Entries shows which files
// a save left. Profiles, tip templates and userDirWritable are globals, so the fixture resets its
// share before and after each test. The boards are fakes whose content is a plain text, which
// keeps these tests apart from the real level format.
class ProfileFile : public testing::Test {
 protected:
  ProfileFile() : game(Blank()) {
    ResetProfileGlobals();
    ResetTutorialTipTemplates();
    gameName = "Quorvane";
    SetupUserFolders();
    rec = &profiles_test::UseFakeCampaign();
    // Ids 1 to 6 cover the tips 5, 2 and 6 that Played hands out; a tip without a template is
    // dropped when the profile is loaded.
    for (int id = 1; id <= 6; ++id) {
      auto tip = NewInstance<TTutorialTip>();
      tip->id = id;
      tipTemplates->AddLast(tip);
    }
  }
  // This body runs before the member game is destroyed, so the globals are reset while the game
  // still exists.
  ~ProfileFile() override {
    ResetProfileGlobals();
    ResetTutorialTipTemplates();
  }
  // Static, because it is called in the initializer of game, before the fixture is fully built.
  static test::GameSetup Blank() {
    test::GameSetup setup = test::BlankContent();
    setup.createObjects = false;
    return setup;
  }
  std::string Folder(const std::string& id) { return game.userFolder() + "/Profiles/" + id; }
  std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // A directory iterator promises no order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // A profile in the middle of a campaign, with every stored value set.
  Ref<TProfile> Played(const std::string& name) {
    auto p = NewInstance<TProfile>();
    p->name = name;
    p->questLevelId = 23;
    p->stage = 1;
    // Eight digits on purpose to be seen in the file: default stream formatting with six digits
    // would give 1.67772e+07, and the text check for cash = 16777216 would fail.
    p->cash = 16777216;
    p->actScreen = 2;
    p->highestLevel = 1;
    p->backGroundN = 3;
    p->actPuzzleLevel = 4;
    p->res = {120, 0, 3456, 7};
    p->timed = 0;
    p->powerUpLevel = {1, 2, 1, 0, 2};
    p->actGnomeLevel = 2;
    p->gnomeLevels = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    p->gnomeLevelsStarts = {5, 10, 20, 33, 55, 64, 80, 90, 100};
    // Slots get different values, so a mix-up between them shows: slot 3 has collected 9 and is
    // researched and unlocked, slot 4 has collected 12 and is neither.
    for (int i = 0; i < kPowerUpSlots; ++i) {
      p->powerUp[static_cast<size_t>(i)] = CreatePowerUp(i);
      p->powerUp[static_cast<size_t>(i)]->collected = i * 3;
      p->powerUp[static_cast<size_t>(i)]->researched = i % 3 == 0;
      p->powerUp[static_cast<size_t>(i)]->unlocked = i % 3 == 0;
    }
    p->tips = NewList<TTutorialTip>();
    // Not in ascending order, so a load that sorted the tips would be noticed.
    for (int id : {5, 2, 6}) p->tips->AddLast(FindTutorialTip(id));
    // Asking for a level that has no entry yet adds one at the end of the list, so the entries
    // stand in the order 3, 1, 22.
    for (int id : {3, 1, 22}) {
      auto entry = p->GetProfileLevelData(id);
      entry->res = {id, id * 2, id * 3, id * 4};
      entry->time = 100 + id;
    }
    p->questLevel = MakeLevel(8, "cells half cleared");
    return p;
  }

  // Returns void because the ASSERT macros need it. A failed ASSERT leaves this helper, not the
  // calling test.
  void ExpectSame(TProfile& a, TProfile& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.questLevelId, b.questLevelId);
    EXPECT_EQ(a.stage, b.stage);
    EXPECT_EQ(a.cash, b.cash);
    EXPECT_EQ(a.actScreen, b.actScreen);
    EXPECT_EQ(a.highestLevel, b.highestLevel);
    EXPECT_EQ(a.backGroundN, b.backGroundN);
    EXPECT_EQ(a.actPuzzleLevel, b.actPuzzleLevel);
    EXPECT_EQ(a.res, b.res);
    EXPECT_EQ(a.timed, b.timed);
    EXPECT_EQ(a.powerUpLevel, b.powerUpLevel);
    EXPECT_EQ(a.actGnomeLevel, b.actGnomeLevel);
    EXPECT_EQ(a.gnomeLevels, b.gnomeLevels);
    EXPECT_EQ(a.gnomeLevelsStarts, b.gnomeLevelsStarts);
    for (int i = 0; i < kPowerUpSlots; ++i) {
      const auto& x = a.powerUp[static_cast<size_t>(i)];
      const auto& y = b.powerUp[static_cast<size_t>(i)];
      ASSERT_TRUE(x && y) << i;
      EXPECT_EQ(x->n, y->n);
      EXPECT_EQ(x->collected, y->collected) << i;
      EXPECT_EQ(x->researched, y->researched) << i;
      EXPECT_EQ(x->unlocked, y->unlocked) << i;
    }
    // The counts must match before the loop, which uses the indexes of a for b as well.
    ASSERT_EQ(a.tips->Count(), b.tips->Count());
    for (int i = 0; i < a.tips->Count(); ++i) EXPECT_EQ(a.tips->ValueAtIndex(i), b.tips->ValueAtIndex(i));
    ASSERT_EQ(a.levels->Count(), b.levels->Count());
    for (int i = 0; i < a.levels->Count(); ++i) {
      EXPECT_EQ(a.levels->ValueAtIndex(i)->id, b.levels->ValueAtIndex(i)->id);
      EXPECT_EQ(a.levels->ValueAtIndex(i)->res, b.levels->ValueAtIndex(i)->res);
      EXPECT_EQ(a.levels->ValueAtIndex(i)->time, b.levels->ValueAtIndex(i)->time);
    }
    // The two negations turn the references into bools: either both profiles have a board or
    // neither has, so testing a alone is enough below.
    ASSERT_EQ(!a.questLevel, !b.questLevel);
    if (a.questLevel) {
      EXPECT_EQ(Fake(a.questLevel).rows, Fake(b.questLevel).rows);
      EXPECT_EQ(Fake(a.questLevel).board, Fake(b.questLevel).board);
    }
  }

  // Declared first among the members, so it is built first and destroyed last.
  test::Game game;
  profiles_test::Recorded* rec = nullptr;
};

TEST_F(ProfileFile, APlayedProfileReadsBackWhole) {
  Ref<TProfile> p = Played("Mira");
  p->save();
  // The id is made from the upper-cased name, so "Mira" gives the codes of M, I, R, A, while the
  // name inside the file keeps its own case.
  EXPECT_EQ(Entries(Folder("77-73-82-65-")), (std::vector<std::string>{"level.txt", "profile.dat"}));
  Ref<TProfile> back = LoadProfile("77-73-82-65-");
  EXPECT_FALSE(back->questLevel);  // the board comes with Load
  back->Load();
  ExpectSame(*p, *back);
  // Whole numbers in the file, the name quoted as typed.
  const std::string text = test::fileText(Folder("77-73-82-65-") + "/profile.dat");
  EXPECT_NE(text.find("\t\tname = \"Mira\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t\tcash = 16777216\n"), std::string::npos) << text;
  // The second entry made by Played, counted from 1: level id 1, then its res 1, 2, 3, 4, then its
  // time 100 + 1.
  EXPECT_NE(text.find("\t\tlog2 = 1, 1, 2, 3, 4, 101\n"), std::string::npos) << text;
  // The file counts slots from 1, so p4 is slot 3, and 3 % 3 == 0 made it researched.
  EXPECT_NE(text.find("\t\tp4researched = 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t\ttip1 = 5\n"), std::string::npos) << text;
}

TEST_F(ProfileFile, ATipWithoutItsTemplateIsDroppedAndOrderKept) {
  Ref<TProfile> p = Played("ODA");
  p->save();
  // Templates are looked up during the load, so leaving out 5 here is enough to lose that tip.
  ResetTutorialTipTemplates();
  for (int id : {2, 6}) {
    auto tip = NewInstance<TTutorialTip>();
    tip->id = id;
    tipTemplates->AddLast(tip);
  }
  Ref<TProfile> back = LoadProfile(GetProfileId("ODA"));
  ASSERT_EQ(back->tips->Count(), 2);
  EXPECT_EQ(back->tips->ValueAtIndex(0)->id, 2);
  EXPECT_EQ(back->tips->ValueAtIndex(1)->id, 6);
}

TEST_F(ProfileFile, ANeverStartedProfileWritesNoBoardAndNoSlots) {
  TProfile p;
  p.name = "NEW";
  p.save();
  EXPECT_EQ(Entries(Folder("78-69-87-")), std::vector<std::string>{"profile.dat"});
  const std::string text = test::fileText(Folder("78-69-87-") + "/profile.dat");
  // The power-up slots of a new profile are empty and leave no trace in the file; loading fills
  // them with locked ones.
  EXPECT_EQ(text.find("powerUps"), std::string::npos);
  Ref<TProfile> back = LoadProfile("78-69-87-");
  back->Load();
  EXPECT_EQ(back->name, "NEW");
  EXPECT_FALSE(back->questLevel);
  for (int i = 0; i < kPowerUpSlots; ++i) {
    ASSERT_TRUE(back->powerUp[static_cast<size_t>(i)]);
    EXPECT_EQ(back->isPowerUpUnlocked(i), 0);
  }
}

TEST_F(ProfileFile, ASaveWithNoLevelInProgressRemovesAStaleBoard) {
  Ref<TProfile> p = Played("ODA");
  p->save();
  ASSERT_EQ(GetPathKind(Folder(GetProfileId("ODA")) + "/level.txt"), 1);
  // The campaign ended: nothing in progress, so the old board must never come back.
  p->questLevel = nullptr;
  p->actScreen = 0;
  p->save();
  EXPECT_EQ(GetPathKind(Folder(GetProfileId("ODA")) + "/level.txt"), 0);
  Ref<TProfile> back = LoadProfile(GetProfileId("ODA"));
  back->Load();
  EXPECT_FALSE(back->questLevel);
}

TEST_F(ProfileFile, ANameThatReadsAsEmptyNeverWritesIntoTheProfilesFolder) {
  // An empty name has no characters to build an id from, so the path would end at the Profiles
  // folder itself. Saving has to write nothing.
  TProfile p;
  p.save();
  EXPECT_TRUE(Entries(game.userFolder() + "/Profiles").empty());
}

TEST_F(ProfileFile, NothingIsWrittenWhenTheUserFolderCannotBeWritten) {
  userDirWritable = 0;
  Played("ODA")->save();
  EXPECT_TRUE(Entries(game.userFolder() + "/Profiles").empty());
}

// A profile file that cannot be written (a folder in its place, as a full disk would)
// is said once for the whole run and the game goes on without saving.
TEST_F(ProfileFile, ASaveThatFailsIsSaidOnceAndTheGameGoesOn) {
  Ref<TProfile> p = Played("ODA");
  const std::string folder = Folder(GetProfileId("ODA"));
  // A file cannot be renamed over a folder, and the entry inside keeps a plain remove from
  // clearing it away.
  fs::create_directories(folder + "/profile.dat/in-the-way");
  testing::internal::CaptureStderr();
  p->save();
  p->save();
  // The first failure set userDirWritable to 0, so this save stops before it makes a folder for
  // Mira, and there is still one notification after three saves.
  Played("Mira")->save();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cannot write file " + folder + "/profile.dat"), std::string::npos) << err;
  ASSERT_EQ(seam::Notifications().size(), 1u);
  EXPECT_NE(seam::Notifications()[0].find(folder + "/profile.dat"), std::string::npos);
  EXPECT_EQ(userDirWritable, 0);
  EXPECT_EQ(Entries(game.userFolder() + "/Profiles"), std::vector<std::string>{GetProfileId("ODA")});
}

TEST_F(ProfileFile, ADamagedFileKeepsItsFolderAndItsName) {
  Ref<TProfile> p = Played("ODA");
  p->save();
  const std::string folder = Folder(GetProfileId("ODA"));
  std::string text = test::fileText(folder + "/profile.dat");
  const std::string cut = text.substr(0, text.size() / 2);  // braces no longer balance
  test::writeFile(folder + "/profile.dat", cut);
  Ref<TProfile> back = LoadProfile(GetProfileId("ODA"));
  // The name matters for the save below: an empty one would write nothing, and a different one
  // would make a second folder.
  EXPECT_EQ(back->name, "ODA");
  EXPECT_EQ(back->GetMyId(), GetProfileId("ODA"));
  back->Load();
  back->save();
  // Still one folder, and the damaged file kept aside for whoever wants to mend it.
  EXPECT_EQ(Entries(game.userFolder() + "/Profiles"), std::vector<std::string>{GetProfileId("ODA")});
  EXPECT_EQ(test::fileText(folder + "/profile.dat.damaged"), cut);
  EXPECT_EQ(LoadProfile(GetProfileId("ODA"))->name, "ODA");
}

TEST_F(ProfileFile, ControlCharactersAndQuotesNeverBreakTheFile) {
  TProfile p;
  p.name = "A\"B\nC\tD";
  p.questLevelId = 4;
  p.save();
  Ref<TProfile> back = LoadProfile(p.GetMyId());
  EXPECT_EQ(back->name, "ABCD");
  EXPECT_EQ(back->questLevelId, 4);
}

// Saves the new profile over the old one in a child process whose files may grow only
// so far: every write past the limit fails there. The profile reads back as the old one
// or the new one, each file whole.
TEST_F(ProfileFile, ASaveCutShortLeavesTheOldOrTheNewProfileWhole) {
  Ref<TProfile> old = Played("ODA");
  old->save();
  const std::string folder = Folder(GetProfileId("ODA"));
  const std::string oldDat = test::fileText(folder + "/profile.dat");
  const std::string oldLevel = test::fileText(folder + "/level.txt");
  Ref<TProfile> fresh = Played("ODA");
  fresh->questLevelId = 24;
  fresh->res = {999, 998, 997, 996};
  fresh->GetProfileLevelData(23)->time = 77;
  fresh->questLevel = MakeLevel(9, "a fresh board for the next level");
  bool sawOld = false, sawNew = false;
  // Limit 0 lets no byte through, 100000 lets both files through, and the values between stop a
  // save at different points.
  for (rlim_t limit : {0, 1, 20, 40, 200, 700, 1200, 100000}) {
    // Puts the old profile back on disk, since the round before may have replaced it.
    old->save();
    // The size limit belongs to a process and a lowered hard limit cannot be raised again by an
    // ordinary one, so it is set in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // By default this signal ends the process. Ignored, it lets the write fail with an error
      // instead, which save can see and answer by clearing up.
      signal(SIGXFSZ, SIG_IGN);
      rlimit lim{limit, limit};
      setrlimit(RLIMIT_FSIZE, &lim);
      try {
        fresh->save();
      } catch (...) {
      }
      // Leaves without destructors or exit handlers; otherwise the child would go on as a second
      // copy of the test run.
      _exit(0);
    }
    int status = 0;
    // The files may be read only after the child has finished with them.
    waitpid(child, &status, 0);
    const std::string dat = test::fileText(folder + "/profile.dat");
    const std::string level = test::fileText(folder + "/level.txt");
    Ref<TProfile> back = LoadProfile(GetProfileId("ODA"));
    back->Load();
    EXPECT_TRUE(level == oldLevel || Fake(back->questLevel).board == "a fresh board for the next level") << limit;
    if (dat == oldDat) {
      sawOld = true;
      // The two files are replaced one after the other, so an old profile.dat may stand beside a
      // new board. Both sides get the same board here, and ExpectSame then checks the other
      // fields.
      back->questLevel = old->questLevel = level == oldLevel ? old->questLevel : back->questLevel;
      ExpectSame(*old, *back);
    } else {
      // A new profile.dat has to come with the new board: with an old level.txt beside it the
      // comparison fails. This holds only if the board is in place first.
      sawNew = true;
      ExpectSame(*fresh, *back);
    }
    // A failed write must not leave a half-written helper file in the folder.
    for (const std::string& name : Entries(folder))
      EXPECT_TRUE(name == "profile.dat" || name == "level.txt") << "left behind: " << name << " at " << limit;
  }
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

}  // namespace
