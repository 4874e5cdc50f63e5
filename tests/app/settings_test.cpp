// The settings file: written with the defaults on the first start, read back, values the
// game does not know taken to the nearest it does, and the display opened from them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "support/file_bytes.h"
#include "support/game/game_fixture.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/user_folders.h"
#include "app/virtual_canvas.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/seams.h"

namespace {

// Takes the options object through the settings file in both directions: loading with no file,
// saving, loading edited text, and opening the display from what was loaded. Each test builds its
// own test::Game, then calls SetupUserFolders, and only then loads, saves or opens a screen. The
// results are left in shared globals (options, mouse, canvasOffsetX and the current display), so a
// check sees the state after the latest call. File text is compared exactly, tabs and trailing
// blank line included.
const char* const kDefaults =
    "settings {\n"
    "\tfullscreen = 1\n"
    "\tcustomMouse = 0\n"
    "\tratio = 1\n"
    "\tsoundVolume = 5\n"
    "\tmusicVolume = 5\n"
    "}\n\n";

// The values are passed as text, so a case can hold what the game itself would not write, such as
// "-0.5". With "1", "0", "1", "5", "5" the result equals kDefaults.
std::string SettingsText(const char* fullscreen, const char* custom, const char* ratio,
                         const char* sound, const char* music) {
  return std::string("settings {\n\tfullscreen = ") + fullscreen + "\n\tcustomMouse = " + custom +
         "\n\tratio = " + ratio + "\n\tsoundVolume = " + sound + "\n\tmusicVolume = " + music +
         "\n}\n\n";
}

TEST(Settings, MissingFileIsWrittenWithTheDefaultsAndReadBack) {
  test::Game game(test::BlankContent());
  SetupUserFolders();
  options->LoadSettings();
  EXPECT_EQ(test::fileText(game.settingsFile()), kDefaults);
  EXPECT_EQ(options->fullscreen, 1);
  EXPECT_EQ(options->ratio, 1);
  EXPECT_EQ(options->soundVol, 5);
  EXPECT_EQ(options->musicVol, 5);
  EXPECT_EQ(mouse->isCustom, 0);
}

TEST(Settings, FractionalVolumesAreSavedWhole) {
  test::Game game(test::BlankContent());
  SetupUserFolders();
  options->fullscreen = 0;
  options->ratio = 0;
  options->soundVol = 7.6f;
  options->musicVol = 0.4f;
  mouse->isCustom = 1;
  options->SaveSettings();
  // Volumes are cut, not rounded: 7.6 is written as 7 and 0.4 as 0.
  EXPECT_EQ(test::fileText(game.settingsFile()), SettingsText("0", "1", "0", "7", "0"));
}

// canvasOffset also picks the expected virtual width: 0 goes with 1024, anything else with 1366.
// The 171 used below is half the difference, (1366 - 1024) / 2.
struct ReadCase {
  std::string file;
  int fullscreen, custom, ratio;
  float sound, music;
  int canvasOffset;
};

// GoogleTest finds this by its name and signature; a failing case then shows its file text with
// line ends and tabs escaped.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << testing::PrintToString(c.file); }

class SettingsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(SettingsRead, GivesValuesTheGameKnowsAndAUsableDisplay) {
  const ReadCase& c = GetParam();
  test::Game game(test::BlankContent());
  SetupUserFolders();
  test::writeFile(game.settingsFile(), c.file);
  options->LoadSettings();
  EXPECT_EQ(options->fullscreen, c.fullscreen);
  EXPECT_EQ(mouse->isCustom, c.custom);
  EXPECT_EQ(options->ratio, c.ratio);
  EXPECT_EQ(options->soundVol, c.sound);
  EXPECT_EQ(options->musicVol, c.music);
  options->initScreen();
  ASSERT_NE(CurrentDisplay(), nullptr);
  EXPECT_EQ(canvasOffsetX, c.canvasOffset);
  EXPECT_EQ(GetVirtualWidth(), c.canvasOffset ? 1366 : 1024);
  EXPECT_EQ(options->lastWasFullscreen, c.fullscreen);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsRead,
    testing::Values(
        ReadCase{SettingsText("0", "1", "0", "3", "8"), 0, 1, 0, 3, 8, 0},
        ReadCase{SettingsText("1", "0", "1", "10", "0"), 1, 0, 1, 10, 0, 171},
        // Hand-edited or damaged values: the nearest the game knows.
        ReadCase{SettingsText("2", "5", "7", "-3", "40"), 1, 1, 1, 0, 10, 171},
        ReadCase{SettingsText("-1", "-2", "-7", "11", "-0.5"), 0, 0, 0, 10, 0, 0},
        // A key missing from an existing file reads as 0.
        ReadCase{"settings {\n\tfullscreen = 0\n\tratio = 1\n}\n\n", 0, 0, 1, 0, 0, 171},
        // Unreadable text reads as an empty tree.
        ReadCase{"settings {\n\tfullscreen = 0\n", 0, 0, 0, 0, 0, 0}));

// The first start on a full disk: the defaults cannot be written, which is said once,
// and the game still opens its window and plays on without saving.
TEST(Settings, FirstStartOnAFullDiskReportsOnceAndStillOpensTheWindow) {
  test::Game game(test::BlankContent());
  SetupUserFolders();
  ASSERT_EQ(userDirWritable, 1);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit full = old;
  full.rlim_cur = 0;
  setrlimit(RLIMIT_FSIZE, &full);
  // (Standard error is not captured here: the capture is a file, and the disk is full.)
  EXPECT_NO_THROW(options->LoadSettings());
  EXPECT_NO_THROW(options->SwitchScreen());
  options->SaveSettings();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  ASSERT_EQ(seam::Notifications().size(), 1u);
  EXPECT_NE(seam::Notifications()[0].find(game.settingsFile() + " cannot"), std::string::npos)
      << seam::Notifications()[0];
  EXPECT_EQ(userDirWritable, 0);
  EXPECT_EQ(test_support::ListFolder(game.userFolder() + "/Data"), "");
  // The defaults stand, and the display opens from them.
  EXPECT_EQ(options->soundVol, 5);
  options->initScreen();
  EXPECT_NE(CurrentDisplay(), nullptr);
}

// Whatever stands in the settings file's place, the start-up neither waits on it nor
// reads it into memory: it reads as a damaged file (every value 0), and the next save
// puts a real file there, or says once that it cannot.
TEST(Settings, ASettingsFileThatIsNoRegularFileReadsAsDamaged) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    bool savable;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, true},
      {"a link to /dev/zero",
       [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }, true},
      {"a file larger than the game ever writes",
       [](const std::string& p) {
         int fd = open(p.c_str(), O_WRONLY | O_CREAT, 0600);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(ftruncate(fd, off_t(kMaxTextFileBytes) + 1), 0);  // sparse
         close(fd);
       },
       true},
      {"a folder", [](const std::string& p) { std::filesystem::create_directories(p + "/x"); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Game game(test::BlankContent());
    SetupUserFolders();
    c.make(game.settingsFile());
    alarm(20);  // a start-up that waits for ever fails instead of hanging
    testing::internal::CaptureStdout();
    options->LoadSettings();
    testing::internal::GetCapturedStdout();
    alarm(0);
    EXPECT_EQ(options->fullscreen, 0);
    EXPECT_EQ(options->ratio, 0);
    EXPECT_EQ(options->soundVol, 0);
    EXPECT_TRUE(seam::Notifications().empty());

    options->soundVol = 4;
    testing::internal::CaptureStderr();
    options->SaveSettings();
    options->SaveSettings();
    testing::internal::GetCapturedStderr();
    if (c.savable) {
      EXPECT_TRUE(std::filesystem::is_regular_file(
          std::filesystem::symlink_status(game.settingsFile())));
      EXPECT_EQ(test::fileText(game.settingsFile()), SettingsText("0", "0", "0", "4", "0"));
      EXPECT_TRUE(seam::Notifications().empty());
    } else {
      EXPECT_EQ(seam::Notifications().size(), 1u);
      EXPECT_EQ(test_support::ListFolder(game.settingsFile()), "x");
    }
  }
}

TEST(Settings, RatioChangeInFullScreenRefitsWithoutReopening) {
  test::Game game(test::BlankContent());
  SetupUserFolders();
  options->LoadSettings();
  options->initScreen();
  ASSERT_EQ(options->lastWasFullscreen, 1);
  Ref<TGraphics> display = CurrentDisplay();
  ASSERT_NE(display, nullptr);
  // Copied before the ratio changes, because the later check asks CurrentDisplay() afresh.
  const int width = display->width;
  options->ratio = 0;
  options->OpenScreen();
  EXPECT_EQ(canvasOffsetX, 0);
  EXPECT_EQ(GetVirtualWidth(), 1024);
  EXPECT_EQ(CurrentDisplay()->width, width);

  // In a window the window itself changes width.
  options->goWindowed();
  // ratio is still 0 here, so the window opens at 1024; setting it to 1 widens it to 1366.
  EXPECT_EQ(CurrentDisplay()->width, 1024);
  options->ratio = 1;
  options->OpenScreen();
  EXPECT_EQ(CurrentDisplay()->width, 1366);
  EXPECT_EQ(canvasOffsetX, 171);
}

}  // namespace
