// Times the game screen's frame at 1366x768 mid-cascade on the largest board a level file
// holds, in timed play, with 300 particles and the resource flyers of the destroyed chips
// in the air: on the software renderer, the accelerated one, and with pixel work skipped
// (the simulation alone), and that for the board and its cascades alone. The game starts as the player's does (its start-up and loading
// table on the assembled content) in a folder of its own. Run it with ./benchmark game_frame.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/main_routine.h"
#include "datafiles/data_file.h"
#include "effects/particles.h"
#include "effects/res_panel.h"
#include "game_joins.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "match3/tile.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/seams.h"
#include "profiles/profile.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWarmUp = 180, kFrames = 900, kParticles = 300;

// Every cell layered, chips of five kinds at random, creators along the top row.
Ref<TLevel> LargestBoard() {
  const int rows = LEVEL_MAX_ROWS, cols = LEVEL_MAX_COLS;
  std::string text = "level {\n data {\n  availableChips = \"1 2 3 4 5\"\n  size = " + std::to_string(rows) + ", " +
                     std::to_string(cols) + "\n  time = 600, 600\n }\n tile {\n";
  for (int r = 0; r < rows; ++r) {
    text += "  row" + std::to_string(r) + " = ";
    for (int c = 0; c < cols; ++c) text += (c ? ", 2" : "2");
    text += "\n";
  }
  text += " }\n chips {\n";
  for (int r = 0; r < rows; ++r) {
    text += "  row" + std::to_string(r) + " = ";
    for (int c = 0; c < cols; ++c) text += (c ? ", " : "") + std::to_string(1 + (r * 7 + c * 3 + r * c) % 5);
    text += "\n";
  }
  text += " }\n chains {\n  isChain = 0\n }\n chests {\n  isChests = 0\n }\n creators {\n  i = " +
          std::to_string(cols) + "\n";
  for (int c = 0; c < cols; ++c) text += "  c" + std::to_string(c + 1) + " = 0, " + std::to_string(c) + "\n";
  text += " }\n}\n";
  Ref<TVKTFile> file = NewDataFile();
  file->LoadText(text);
  auto level = NewInstance<TLevel>();
  level->LoadFromDataFile(file);
  return level;
}

// Keeps the board cascading: a run of chips destroyed now and then (their resources fly
// to the panels, their cells refill and what stands above falls), and the shared particles
// topped up to their number.
// Set for the board alone: no particles topped up (the stage is one without an effect).
bool bare = false;
bool bareBoard = false;  // the board alone on a renderer too

void Stir(int frame) {
  Ref<TLevel> level = mainGame->level;
  // One corner cell keeps its layers, so that the level is never won.
  level->TileAt(level->rows - 1, level->cols - 1)->id = TILE_LAYER2;
  // A run of three every half second, as a cascade clears them.
  if (frame % 30 == 0) {
    const int r = RandomInt(0, level->rows - 1), c0 = RandomInt(0, level->cols - 3);
    for (int c = c0; c < c0 + 3; ++c)
      if (Ref<TTile> cell = level->TileAt(r, c); cell && cell->chip && cell->chip->state == CHIP_IDLE)
        cell->chip->Destroy(0, 0, 0);
  }
  for (int n = particleList->Count(); !bare && n < kParticles; ++n)
    AddSparkleParticle(static_cast<float>(RandomInt(0, 1024)), static_cast<float>(RandomInt(60, 700)));
}

void Frame(int frame) {
  Stir(frame);
  ClearBackBuffer();
  mainGame->update();
  mainGame->draw();
  PresentBackBuffer(0);
}

struct Figures {
  double mean = 0, p95 = 0;
};

// Paced at 60 frames a second, as the game runs on a display, each frame starting on
// caches the pause has let go cold; or back to back, as the player bot and the tests play
// headless.
Figures Measure(int frames, bool paced = true) {
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    Frame(i);
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (paced) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
  }
  std::sort(ms.begin(), ms.end());
  Figures f;
  for (double v : ms) f.mean += v;
  f.mean /= static_cast<double>(ms.size());
  f.p95 = ms[ms.size() * 95 / 100];
  return f;
}

// One renderer in a process of its own: the start-up opens the display once.
int RunOne(const std::string& driver, const std::string& gameFolder) {
  bare = driver == "bare" || bareBoard;
  const bool headless = driver == "none" || driver == "bare";
  if (driver == "software" || driver == "opengl") setenv("SDL_RENDER_DRIVER", driver.c_str(), 1);
  auto* folder = new test_support::TempFolder();
  test_support::TempFolder& home = *folder;
  setenv("XDG_DATA_HOME", home.Path("data").c_str(), 1);
  // The content beside a folder of markers: no splash, no sound, no tips.
  const std::string work = home.Path("work");
  fs::create_directories(work);
  fs::create_directory_symlink(fs::absolute(gameFolder), work + "/game");
  for (const char* marker : {"noSplash.txt", "noSounds.txt", "noTutorial.txt"}) std::ofstream(work + "/" + marker);
  SetCurrentFolder(work);
  JoinGame();
  CreateGameObjects();
  InitGame();
  // The clocks step 16 ms a frame whatever a frame costs, so every run plays the same
  // cascades, bursts and particles, and runs on different renderers compare.
  seam::UseVirtualClock(GetMillisecondClock());
  seam::SetFrameStep(16);
  // And one seed: every run plays the same cascades with the same particles and flyers.
  SetRandomSeed(1);
  const std::string renderer = headless ? "none" : GetRendererName();
  currentProfile = NewInstance<TProfile>();
  currentProfile->timed = 1;
  // The first stage, with the village's smoke and the river's sparkles; the board alone
  // on the volcano slopes, which have no ambient effect.
  currentProfile->questLevelId = bare ? 71 : 1;
  mainGame->SetData(LargestBoard());
  mainGame->prepare();
  if (headless) seam::SkipPixelWork(true);
  // The cells fly in, then the frame fades in and the cascades fill the air.
  for (int i = 0; i < 600 && mainGame->state != GAME_NORMAL; ++i) Measure(1);
  Measure(kWarmUp);
  const int flyers = flyerList ? flyerList->Count() : 0;
  const Figures f = Measure(kFrames);
  if (headless) {
    std::printf("%-10s  %-19s   %8.1f us mean  %8.1f us at the 95th in 100   (%dx%d board, %d particles, %d of the stage, %d flyers)\n",
                driver.c_str(), bare ? "board alone" : "drawing skipped", f.mean * 1000, f.p95 * 1000, LEVEL_MAX_ROWS, LEVEL_MAX_COLS, particleList->Count(), mainGame->backParticles->Count(), flyers);
    const Figures run = Measure(kFrames, false);
    std::printf("%-10s  %-19s   %8.1f us mean  %8.1f us at the 95th in 100   (back to back, as played headless)\n",
                driver.c_str(), bare ? "board alone" : "drawing skipped", run.mean * 1000, run.p95 * 1000);
  } else
    std::printf("%-10s  renderer %-10s  %8.2f ms mean  %8.2f ms at the 95th in 100   (%dx%d board, %d particles, %d of the stage, %d flyers)\n",
                driver.c_str(), renderer.c_str(), f.mean, f.p95, LEVEL_MAX_ROWS, LEVEL_MAX_COLS, particleList->Count(),
                mainGame->backParticles->Count(), flyers);
  std::fflush(stdout);
  // The process ends here: its display and objects go with it, its folder is removed.
  SetCurrentFolder(fs::temp_directory_path().string());
  delete folder;
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string game = fs::absolute("game").string();
  // One run by hand: ./bench_game_frame_bench software [bare]
  if (argc > 2 && std::string(argv[2]) == "bare") bareBoard = true;
  if (argc > 1) return RunOne(argv[1], game);
  // The renderer the game picks, the software one, the accelerated one, and none.
  for (const char* driver : {"", "software", "opengl", "none", "bare"}) {
    const pid_t child = fork();
    if (child == 0) {
      if (*driver == 0) unsetenv("SDL_RENDER_DRIVER");
      RunOne(*driver ? driver : "picked", game);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("%-10s  did not finish\n", *driver ? driver : "picked");
  }
  return 0;
}
