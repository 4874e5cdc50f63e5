// The process: where the program lives, standard output, and how it ends (for real, and
// through the test seam).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core.h"
#include "platform/files.h"
#include "platform/seams.h"
#include "support/environment_guard.h"
#include "support/temp_folder.h"

namespace {

// The end-of-program capture and the data folder are process-wide, so each test clears them even
// when it stops early at a failed assertion.
class CoreTest : public ::testing::Test {
 protected:
  void TearDown() override { seam::ResetAll(); }
};

TEST_F(CoreTest, TheProgramStartsInItsOwnFolder) {
  // On Linux this link names the running executable whatever the current folder is, which makes it
  // an independent check.
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(ProgramFilePath(), exe);
  EXPECT_EQ(ProgramFolder(), std::filesystem::path(exe).parent_path().string());

  // Starting from another folder shows that PlatformStart really moves. Locals are destroyed in
  // reverse, so the guard finishes before the temporary folder goes.
  test_support::TempFolder elsewhere;
  test_support::CurrentFolderGuard keep;
  ASSERT_EQ(SetCurrentFolder(elsewhere.path()), 1);
  PlatformStart();
  EXPECT_EQ(GetCurrentFolder(), ProgramFolder());
}

TEST_F(CoreTest, PrintLineIsOneLineOnStandardOutput) {
  testing::internal::CaptureStdout();
  PrintLine("MY: /home/x");
  PrintLine("");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "MY: /home/x\n\n");
}

TEST_F(CoreTest, CapturedEndsThrowWithTheirExitCode) {
  // With the capture on, ending throws ProgramEnded, so the exit code can be checked in this
  // process; FAIL marks a call that returned.
  seam::CaptureEndProgram(true);
  try {
    EndProgram();
    FAIL() << "EndProgram returned";
  } catch (const seam::ProgramEnded& e) {
    EXPECT_EQ(e.exitCode, 0);
  }
  testing::internal::CaptureStderr();
  try {
    EndProgramWithError("Cannot read file game/x.txt: No such file or directory");
    FAIL() << "EndProgramWithError returned";
  } catch (const seam::ProgramEnded& e) {
    EXPECT_EQ(e.exitCode, 1);
    EXPECT_NE(std::string(e.what()).find("game/x.txt"), std::string::npos);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot read file game/x.txt: No such file or directory\n");
}

TEST_F(CoreTest, RealEndsLeaveTheProcess) {
  // The threadsafe style runs the test binary afresh for each exit check instead of just forking,
  // which matters when other threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EndProgram(), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(EndProgramWithError("the reason"), testing::ExitedWithCode(1), "the reason");
  // ResetAll turns the capture off again.
  seam::CaptureEndProgram(true);
  // Were the capture still on, the child would throw instead of exiting with code 0.
  seam::ResetAll();
  EXPECT_EXIT(EndProgram(), testing::ExitedWithCode(0), "");
}

TEST_F(CoreTest, ResetAllForgetsTheTestDataFolder) {
  test_support::TempFolder real, forced;
  test_support::EnvironmentGuard xdg("XDG_DATA_HOME");
  setenv("XDG_DATA_HOME", real.path().c_str(), 1);
  // Two different folders are used so that the answer shows which source it came from: the forced
  // one first, the environment's after the reset.
  seam::SetCommonAppDataFolder(forced.path());
  ASSERT_EQ(GetCommonAppDataFolder(), forced.path());
  seam::ResetAll();
  EXPECT_EQ(GetCommonAppDataFolder(), real.path());
}

}  // namespace
