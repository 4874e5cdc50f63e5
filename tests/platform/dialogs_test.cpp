// The system's dialogs: the save dialog's program run from an argument vector (never a
// shell), its answers and fallbacks, and message boxes captured or sent to standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/core.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/seams.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace {

using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

// Puts PATH back as it was.
class PathGuard {
 public:
  // had_ tells an unset PATH from an empty one, since the two are restored differently. The text
  // is copied because a later setenv may invalidate what getenv returned.
  PathGuard() {
    const char* path = std::getenv("PATH");
    had_ = path != nullptr;
    if (path) saved_ = path;
  }
  ~PathGuard() {
    if (had_) {
      setenv("PATH", saved_.c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }

 private:
  bool had_ = false;
  std::string saved_;
};

class AskFilePathTest : public testing::Test {
 protected:
  // PATH holds just the temporary folder, so a dialog program installed on the machine is not
  // found and the fakes alone decide the outcome.
  void SetUp() override {
    setenv("PATH", bin.path().c_str(), 1);
    seam::SetCommonAppDataFolder(data.path());
  }
  void TearDown() override { seam::SetCommonAppDataFolder(""); }

  // A stand-in dialog program: writes each argument it got on a line of its own to
  // args.txt, then prints the answer and ends with the status.
  void FakeDialog(const std::string& name, const std::string& answer, int status = 0) {
    const std::string path = bin.Path(name);
    // The script names its shell by absolute path because PATH leads nowhere else. The quoted "$@"
    // keeps an argument with spaces whole; the answer stands in single quotes, so it must not
    // contain one.
    WriteBytes(path, "#!/bin/sh\n"
                     "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + bin.Path("args.txt") +
                         "'\n"
                         "printf '%s\\n' '" + answer + "'\n"
                         "exit " + std::to_string(status) + "\n");
    // Without the execute bit the file would count as no dialog program at all, as the fallback
    // test shows.
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
  }
  std::string ArgumentsGot() { return ReadBytes(bin.Path("args.txt")); }

  // Declared first, the guard saves PATH before SetUp changes it and puts it back after both
  // folders are gone.
  PathGuard pathGuard;
  TempFolder bin;
  TempFolder data;
};

TEST_F(AskFilePathTest, ZenityGetsEachArgumentAsWrittenAndItsAnswerIsTheResult) {
  FakeDialog("zenity", "/home/player/log.txt");
  // Quotes, a command substitution, backquotes and & would all change under a shell. The title
  // comes back unaltered in args.txt when it was passed as a single argument.
  const std::string title = "Enter \"path\"; $(touch " + bin.Path("pwned") + ") `id` & 'x'";
  // Filters are separated by semicolons, each a name, a colon and its extensions: txt turns into
  // the pattern *.txt, while * stays as it is.
  EXPECT_EQ(AskFilePath(title, "Text Files:txt;All Files:*"), "/home/player/log.txt");
  EXPECT_EQ(ArgumentsGot(),
            "--file-selection\n--save\n--confirm-overwrite\n--title=" + title + "\n"
            "--file-filter=Text Files | *.txt\n--file-filter=All Files | *\n");
  EXPECT_EQ(GetPathKind(bin.Path("pwned")), 0) << "the title reached a shell";
}

TEST_F(AskFilePathTest, ZenityIsGivenTheInitialPathAndSeveralExtensions) {
  FakeDialog("zenity", "/tmp/a.png");
  // The initial path begins with a dash, so it is joined to --filename= where it cannot be taken
  // for an option of its own.
  AskFilePath("Save", "Pictures:png,jpg", "-shot.png");
  EXPECT_EQ(ArgumentsGot(),
            "--file-selection\n--save\n--confirm-overwrite\n--title=Save\n"
            "--filename=-shot.png\n--file-filter=Pictures | *.png *.jpg\n");
}

TEST_F(AskFilePathTest, KdialogIsUsedWhenZenityIsMissing) {
  FakeDialog("kdialog", "/home/player/k.txt");
  // Here the initial path is a separate argument, so ./ goes in front of its dash. The filters
  // also turn round, with the pattern before the name.
  EXPECT_EQ(AskFilePath("Enter path for log file", "Text Files:txt;All Files:*", "-log.txt"),
            "/home/player/k.txt");
  EXPECT_EQ(ArgumentsGot(),
            "--title=Enter path for log file\n--getsavefilename\n./-log.txt\n"
            "*.txt|Text Files\n*|All Files\n");
}

TEST_F(AskFilePathTest, CancellingGivesTheEmptyText) {
  // The program prints a path but ends with status 1, so the status must outweigh the text.
  FakeDialog("zenity", "/would/have/been.txt", 1);
  EXPECT_EQ(AskFilePath("t", "Text Files:txt"), "");
}

TEST_F(AskFilePathTest, WithoutADialogProgramTheInitialPathOrAFixedFileIsTaken) {
  // With no program to run, a given initial path is returned as it is; without one the answer is
  // play-log.txt in the data folder.
  EXPECT_EQ(AskFilePath("t", "Text Files:txt", "/given/path.txt"), "/given/path.txt");
  EXPECT_EQ(AskFilePath("t", "Text Files:txt"), data.path() + "/play-log.txt");
  // A file of that name that cannot be run is no dialog either.
  WriteBytes(bin.Path("zenity"), "not a program\n");
  EXPECT_EQ(AskFilePath("t", "Text Files:txt"), data.path() + "/play-log.txt");
}

TEST_F(AskFilePathTest, TheSeamsAnswerStandsInForTheDialog) {
  FakeDialog("zenity", "/from/the/program.txt");
  const std::string answer = "/from/the/test.txt";
  // The seam takes a pointer so that null can mean no prepared answer, which differs from an empty
  // one, the result of cancelling.
  seam::SetAskFilePathAnswer(&answer);
  EXPECT_EQ(AskFilePath("t", "Text Files:txt"), answer);
  // The fake writes args.txt whenever it runs, so its absence proves the program was not started.
  EXPECT_EQ(GetPathKind(bin.Path("args.txt")), 0) << "the program ran";
  seam::SetAskFilePathAnswer(nullptr);
  EXPECT_EQ(AskFilePath("t", "Text Files:txt"), "/from/the/program.txt");
}

TEST(ShowNotification, CapturedNotificationsAreRecordedInOrder) {
  seam::CaptureNotifications(true);
  ShowNotification("NO FILE: game/music/a.ogg");
  ShowNotification("second", true);
  EXPECT_EQ(seam::Notifications(),
            (std::vector<std::string>{"NO FILE: game/music/a.ogg", "second"}));
  // The records are process-wide, so they are emptied before the capture goes off.
  seam::ClearNotifications();
  EXPECT_TRUE(seam::Notifications().empty());
  seam::CaptureNotifications(false);
}

TEST(ShowNotification, WithoutADisplayTheTextGoesToStandardError) {
  // No display server can be reached, so no box can be shown.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // With no box to carry a title, the printed text must hold the program's title as well as the
  // message.
  ProgramTitle = "Quorvane";
  testing::internal::CaptureStderr();
  ShowNotification("NO AMBIENT FILE: game/sfx/rain.ogg");
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("Quorvane"), std::string::npos) << printed;
  EXPECT_NE(printed.find("NO AMBIENT FILE: game/sfx/rain.ogg"), std::string::npos) << printed;
}

}  // namespace
