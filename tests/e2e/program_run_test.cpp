// The real program, run as a player starts it, without a display: it makes its user
// folder, writes its settings, shows its splash and loading screens and reaches the main
// loop, whose first screen is the main menu; a close request (the window's close, here a
// SIGTERM, which SDL turns into one) ends it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct ProgramResult {
  int exitCode = -1;
  bool timedOut = false;
  std::string out, err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program with the given environment added, its output into files. Once the
// file `closeWhen` exists, the program is asked to close `closeAfter` seconds later.
ProgramResult RunProgram(const std::string& exe, const std::vector<std::string>& env, const std::string& logs,
               int timeoutSeconds, const std::string& closeWhen, int closeAfter) {
  std::vector<std::string> vars = env;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    const std::string name = var.substr(0, var.find('='));
    bool replaced = false;
    for (const std::string& mine : env) replaced |= mine.rfind(name + "=", 0) == 0;
    if (!replaced) vars.push_back(var);
  }
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string outPath = logs + "/out.txt", errPath = logs + "/err.txt";
  posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string program = exe;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  ProgramResult run;
  if (posix_spawn(&pid, exe.c_str(), &files, nullptr, argv, envp.data()) != 0) {
    posix_spawn_file_actions_destroy(&files);
    return run;
  }
  posix_spawn_file_actions_destroy(&files);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  std::chrono::steady_clock::time_point closeAt{};
  bool closed = false;
  for (;;) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    const auto now = std::chrono::steady_clock::now();
    if (closeAt == std::chrono::steady_clock::time_point{} && fs::exists(closeWhen))
      closeAt = now + std::chrono::seconds(closeAfter);
    if (!closed && closeAt != std::chrono::steady_clock::time_point{} && now > closeAt) {
      kill(pid, SIGTERM);
      closed = true;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      run.timedOut = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = Slurp(outPath);
  run.err = Slurp(errPath);
  return run;
}

TEST(ProgramRun, StartsMakesItsFoldersAndSettingsAndEndsOnACloseRequest) {
  const fs::path exe = fs::path(QV_CONTENT_DIR).parent_path() / "quorvane";
  ASSERT_TRUE(fs::exists(exe)) << exe << " is missing: build the quorvane target first";
  test_support::TempFolder folder;
  const std::string& root = folder.path();

  const ProgramResult run = RunProgram(exe.string(),
                             {"XDG_DATA_HOME=" + root + "/data", "SDL_VIDEODRIVER=offscreen",
                              "SDL_AUDIODRIVER=dummy",
                              // Checked for leaks like the test programs.
                              "LSAN_OPTIONS=print_suppressions=0:suppressions=" QV_SOURCE_DIR
                              "/tests/sanitizer/lsan.supp"},
                             root, 120, root + "/data/dunvarle/Quorvane/Data/settings.txt",
                             // Past the splash and the loading, into the main menu.
                             10);
  ASSERT_FALSE(run.timedOut) << run.out << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;

  const std::string user = root + "/data/dunvarle/Quorvane";
  EXPECT_NE(run.out.find("MY: " + user + "\n"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::is_directory(user + "/Data"));
  EXPECT_TRUE(fs::is_directory(user + "/Profiles"));
  EXPECT_EQ(Slurp(user + "/Data/settings.txt"),
            "settings {\n\tfullscreen = 1\n\tcustomMouse = 0\n\tratio = 1\n\tsoundVolume = 5\n"
            "\tmusicVolume = 5\n}\n\n");
  // The main menu is a screen of the main loop: no screen is reported missing.
  EXPECT_EQ(run.out.find("zwrocono wartosc 0"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("Some bug with screen changing"), std::string::npos) << run.err;
  // Nothing missing from the content along the way.
  EXPECT_EQ(run.out.find("Napotkano problem"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("ERROR: "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("NO SOUND"), std::string::npos) << run.out;
}

}  // namespace
