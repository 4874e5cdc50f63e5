// The figures a player feels, from the game's own start-up and screens on its content:
// the time from the program's start to the main menu (splash skipped), the processor
// share and peak memory while the main menu stands idle for 10 s, the main menu's frame,
// the map's frame while it scrolls with all its effects, and the heaviest game frame: the
// campaign's last level played by the player bot. Each renderer runs in a process of its
// own: the one the game picks, then software and OpenGL forced.
// Run it with ./benchmark player (from the build folder, game/ beside it).
//
// Frame times are taken on the virtual clock, which advances 16 ms a frame without
// waiting, so a frame's figure is what it costs to make, not the 60 Hz pacing.
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/control.h"
#include "app/globals.h"
#include "app/main_routine.h"
#include "bot.h"
#include "campaign/map_screen.h"
#include "datafiles/content_paths.h"
#include "game_joins.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/seams.h"
#include "profiles/profile.h"
#include "support/temp_folder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

double BootSeconds() {
  timespec t{};
  clock_gettime(CLOCK_BOOTTIME, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Seconds since this process began (the kernel's count, in its ticks).
double SinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Field 22, counted after the command's closing parenthesis (field 2).
  size_t at = text.rfind(')');
  if (at == std::string::npos) return 0;
  int field = 2;
  while (field < 22 && (at = text.find(' ', at + 1)) != std::string::npos) ++field;
  const double ticks = std::stod(text.substr(at + 1));
  return BootSeconds() - ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double CpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

long PeakMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  return 0;
}

// Frame times between successive presented frames, with the processor time beside.
class FrameTimes {
 public:
  void Start() {
    last_ = WallSeconds();
    cpu_ = CpuSeconds();
    ms_.clear();
  }
  void Frame() {
    const double now = WallSeconds();
    ms_.push_back(1000 * (now - last_));
    last_ = now;
  }
  // With `worst`, the slowest frame too.
  void Print(const char* what, bool worst = false) {
    if (ms_.empty()) {
      std::printf("  %-34s no frames\n", what);
      return;
    }
    const double cpuMs = 1000 * (CpuSeconds() - cpu_) / static_cast<double>(ms_.size());
    std::sort(ms_.begin(), ms_.end());
    double sum = 0;
    for (double v : ms_) sum += v;
    std::printf("  %-34s %6.2f ms mean, %6.2f ms at the 95th in 100, ", what,
                sum / static_cast<double>(ms_.size()), ms_[ms_.size() * 95 / 100]);
    if (worst) std::printf("%6.2f ms at worst, ", ms_.back());
    std::printf("%6.2f ms of processor\n", cpuMs);
  }

 private:
  double last_ = 0, cpu_ = 0;
  std::vector<double> ms_;
};

// Runs a screen loop until the frame hook has asked the program to close.
void RunUntilClosed(const std::function<void()>& loop) {
  try {
    loop();
  } catch (const seam::ProgramEnded&) {
  }
  seam::ResetFrames();
}

int Child() {
  const test_support::TempFolder folder;
  const std::string work = folder.Path("work");
  fs::create_directories(work);
  fs::create_directories(folder.Path("common"));
  fs::create_directory_symlink(fs::absolute("game"), work + "/game");
  std::ofstream(work + "/noSplash.txt").flush();
  fs::current_path(work);
  seam::SetCommonAppDataFolder(folder.Path("common"));
  seam::CaptureEndProgram(true);

  // As the game's main, but in the working folder made above (the game's own start
  // enters the program's folder, which here holds the benchmarks).
  JoinGame();
  CreateGameObjects();
  InitGame();
  std::printf("renderer %s\n", GetRendererName().c_str());

  // The main menu as the main loop runs it: its first frame, then 1 s to settle and
  // 10 s idle on the real clock, then 600 frames on the virtual clock.
  double menuAt = 0, idleWall = 0, idleCpu = 0;
  int phase = 0, frames = 0;
  FrameTimes menuFrames;
  seam::OnEveryFrame([&](int) {
    const double now = WallSeconds();
    ++frames;
    if (phase == 0 && lastScreenName == "mainMenu") {
      std::printf("  %-34s %6.2f s\n", "start to the main menu", SinceProcessStart());
      menuAt = now;
      phase = 1;
    } else if (phase == 1 && now - menuAt >= 1) {
      idleWall = now;
      idleCpu = CpuSeconds();
      frames = 0;
      phase = 2;
    } else if (phase == 2 && now - idleWall >= 10) {
      const double cpu = CpuSeconds() - idleCpu, wall = now - idleWall;
      std::printf("  %-34s %6.1f %% of one core (%.1f frames a second)\n", "main menu idle",
                  100 * cpu / wall, frames / wall);
      std::printf("  %-34s %6ld MB\n", "peak memory after 10 s idle", PeakMb());
      seam::UseVirtualClock(GetMillisecondClock());
      seam::SetFrameStep(16);
      menuFrames.Start();
      frames = 0;
      phase = 3;
    } else if (phase == 3) {
      menuFrames.Frame();
      if (frames == 600) {
        menuFrames.Print("main menu frame");
        seam::PushCloseRequest();
        phase = 4;
      }
    }
  });
  RunUntilClosed([] { Control::mainloop(); });

  // The map far into the campaign, scrolled to and fro with the arrow keys while the
  // volcano, lava, rivers, water, snow, fog and clouds run; 4 s to fill the particles.
  if (currentProfile && mapScreen) {
    currentProfile->questLevelId = 60;
    FrameTimes mapFrames;
    frames = 0;
    seam::OnEveryFrame([&](int) {
      ++frames;
      if (frames % 150 == 1) {
        const bool left = (frames / 150) % 2 == 0;
        seam::PushKeyUp(left ? KEY_RIGHT : KEY_LEFT);
        seam::PushKeyDown(left ? KEY_LEFT : KEY_RIGHT);
      }
      if (frames == 250) mapFrames.Start();
      if (frames > 250) mapFrames.Frame();
      if (frames == 250 + 900) {
        mapFrames.Print("map scrolling with its effects");
        seam::PushCloseRequest();
      }
    });
    RunUntilClosed([] { mapScreen->mainLoop(); });
  }

  // The heaviest game frame: the campaign's last level has its largest full board (10x12),
  // the most layered cells, chests and chains, and the crown city's smoke drifting over
  // the stage. The player bot plays it in timed play (its clock runs 20 minutes, so the
  // level never ends here). The first 1000 frames (16 s, as long as the smoke lives) run
  // without pixel work, so the stage fills with smoke and the bot's cascades get going
  // quickly; then 10 frames drawn to settle and 300 measured.
  const Ref<TLevel> heaviest = LoadLevel(dataRoot + "data/levels/level-105.txt");
  if (currentProfile && mainGame && heaviest && heaviest->rows > 0) {
    currentProfile->questLevelId = 105;
    currentProfile->timed = 1;
    SetRandomSeed(1);
    bot::Player player(1);
    mainGame->SetData(heaviest);
    FrameTimes gameFrames;
    frames = 0;
    seam::SkipPixelWork(true);
    seam::OnEveryFrame([&](int) {
      ++frames;
      player.Frame(*mainGame);
      if (frames == 1000) seam::SkipPixelWork(false);
      if (frames == 1010) gameFrames.Start();
      if (frames > 1010) gameFrames.Frame();
      if (frames == 1010 + 300) {
        gameFrames.Print("heaviest game frame (bot playing)", true);
        std::printf("  %-34s %6d\n", "moves the bot made by then", player.moves());
        seam::PushCloseRequest();
      }
    });
    RunUntilClosed([] { mainGame->mainLoop(); });
  }
  CloseDisplay();
  return 0;
}

// Runs this program again for one renderer ("" the game's own pick).
void RunFor(const char* exe, const std::string& driver) {
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("SDL_RENDER_DRIVER=", 0) != 0) vars.emplace_back(*e);
  if (!driver.empty()) vars.push_back("SDL_RENDER_DRIVER=" + driver);
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string program = exe, mode = "--child";
  char* argv[] = {program.data(), mode.data(), nullptr};
  std::printf("%s\n", driver.empty() ? "the game's own pick" : ("forced " + driver).c_str());
  std::fflush(stdout);
  pid_t pid = 0;
  if (posix_spawn(&pid, exe, nullptr, nullptr, argv, envp.data()) != 0) {
    std::printf("  could not start\n");
    return;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("  ended abnormally\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--child") return Child();
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  for (const char* driver : {"", "software", "opengl"}) RunFor(self.c_str(), driver);
  return 0;
}
