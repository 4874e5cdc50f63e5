// The user folder tree: made on the first start, found on the next, and a folder that
// cannot be made is reported once while the game goes on without saving.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/game/game_fixture.h"
#include "app/options.h"
#include "app/globals.h"
#include "app/user_folders.h"
#include "platform/files.h"
#include "platform/seams.h"

namespace {

int ModeOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

TEST(UserFolders, FirstStartMakesTheTreeAndSaysWhereItIs) {
  test::Game game(test::BlankContent());
  testing::internal::CaptureStdout();
  SetupUserFolders();
  const std::string out = testing::internal::GetCapturedStdout();

  EXPECT_EQ(userDir, game.commonFolder() + "/dunvarle/Quorvane");
  EXPECT_NE(out.find("MY: " + userDir + "\n"), std::string::npos) << out;
  for (const char* folder : {"/dunvarle", "/dunvarle/Quorvane", "/dunvarle/Quorvane/Data",
                             "/dunvarle/Quorvane/Profiles"}) {
    const std::string path = game.commonFolder() + folder;
    EXPECT_EQ(GetPathKind(path), 2) << path;
    // The player's own: never writable by every user of the computer.
    EXPECT_EQ(ModeOf(path) & 0002, 0) << path;
  }
  EXPECT_EQ(userDirWritable, 1);
  EXPECT_TRUE(seam::Notifications().empty());

  // A second start finds everything in place.
  test::writeFile(game.userFolder() + "/Data/keep.txt", "kept");
  SetupUserFolders();
  EXPECT_EQ(test::fileText(game.userFolder() + "/Data/keep.txt"), "kept");
  EXPECT_TRUE(seam::Notifications().empty());
}

TEST(UserFolders, FolderThatCannotBeMadeIsReportedOnceAndNothingIsWritten) {
  test::Game game(test::BlankContent());
  // The common folder under a regular file can never be made.
  test::writeFile(game.commonFolder() + "/plain-file", "x");
  seam::SetCommonAppDataFolder(game.commonFolder() + "/plain-file/appdata");
  testing::internal::CaptureStdout();
  SetupUserFolders();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(userDirWritable, 0);
  ASSERT_EQ(seam::Notifications().size(), 1u);
  EXPECT_NE(seam::Notifications()[0].find(userDir), std::string::npos);

  // The settings stay at their defaults and every save is skipped, not fatal.
  options->soundVol = 3;
  options->LoadSettings();
  EXPECT_EQ(options->fullscreen, 1);
  EXPECT_EQ(options->ratio, 1);
  EXPECT_EQ(options->soundVol, 3);
  options->SaveSettings();
  options->SwitchScreen();
  EXPECT_EQ(GetPathKind(SettingsPath()), 0);
  EXPECT_EQ(seam::Notifications().size(), 1u);
}

}  // namespace
