// What a still screen costs: the processor time of the whole process (every thread) over
// 10 s of real, paced frames of the splash picture, the loading picture and the options
// panel over a still backdrop, and the peak resident memory after the start-up's loading.
// The screens are the game's own, on its content, with the user folder in a temporary
// folder. Run it with ./benchmark still_screens (from the build folder, game/ beside it).
// SDL_RENDER_DRIVER=opengl (or software) in the environment compares the renderers.
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <fstream>
#include <string>

#include "app/global_snd.h"
#include "app/globals.h"
#include "app/loading_screen.h"
#include "app/main_routine.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/splash.h"
#include "app/user_folders.h"
#include "app/virtual_canvas.h"
#include "datafiles/content_paths.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/seams.h"
#include "support/temp_folder.h"

namespace {

constexpr double kSettle = 1.0, kMeasure = 10.0;  // seconds

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double CpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_utime.tv_sec + use.ru_stime.tv_sec +
         (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Measures from kSettle seconds after the start for kMeasure seconds, then runs `done`
// once (which ends the screen's loop).
class Window {
 public:
  Window(const char* name, std::function<void()> done) : name_(name), done_(std::move(done)) {
    start_ = WallSeconds();
    seam::OnEveryFrame([this](int) { Frame(); });
  }

  void Frame() {
    const double now = WallSeconds() - start_;
    if (phase_ == 0 && now >= kSettle) {
      phase_ = 1;
      wall_ = WallSeconds();
      cpu_ = CpuSeconds();
      frames_ = 0;
    } else if (phase_ == 1) {
      ++frames_;
      if (now >= kSettle + kMeasure) {
        phase_ = 2;
        const double wall = WallSeconds() - wall_, cpu = CpuSeconds() - cpu_;
        std::printf("%-26s %5.1f %% of one core  (%.2f ms a frame, %.1f frames a second)\n",
                    name_, 100 * cpu / wall, 1000 * cpu / frames_, frames_ / wall);
        std::fflush(stdout);
        done_();
      }
    }
  }

 private:
  const char* name_;
  std::function<void()> done_;
  double start_ = 0, wall_ = 0, cpu_ = 0;
  int phase_ = 0, frames_ = 0;
};

// A screen that draws one picture, as a calm screen behind the options panel would.
class Backdrop : public TEkran {
 public:
  Ref<TImage> picture;
  void draw() override {
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(1);
    SetDrawBlend(BLEND_ALPHA);
    DrawImageAt(picture, -static_cast<float>(canvasOffsetX), 0);
  }
};

void Click() {
  seam::PushMouseButton(1, true);
  seam::PushMouseButton(1, false);
}

}  // namespace

int main() {
  const test_support::TempFolder folder;
  seam::SetCommonAppDataFolder(folder.path());
  CreateGameObjects();
  SetupUserFolders();
  options->LoadSettings();
  options->initScreen();
  std::printf("renderer %s\n", GetRendererName().c_str());
  frameLeftImage = LoadImageFile(dataRoot + "gfx/FrameLeft.png", IMAGE_DEFAULT);
  frameRightImage = LoadImageFile(dataRoot + "gfx/FrameRight.png", IMAGE_DEFAULT);
  loadingScreen->Setup();

  // The first splash picture held still; a click ends it.
  splash->setup();
  if (!splash->images.empty()) {
    splash->images.resize(1);
    splash->timeFrame = 1000000;
    Window window("splash", Click);
    splash->mainloop();
  }

  // The loading picture with its bar full, frame after frame, without the set-up work.
  {
    bool more = true;
    Window window("loading", [&] { more = false; });
    loadingScreen->p = loadingScreen->maxProgress;
    while (more) loadingScreen->draw();
  }

  seam::ResetFrames();
  loadingScreen->Mainloop();
  std::printf("%-26s %5ld MB resident at the peak\n", "start-up", PeakKb() / 1024);

  Backdrop backdrop;
  backdrop.picture = LoadImageFile(dataRoot + "gfx/gui/loading/back.jpg", IMAGE_DEFAULT);
  {
    Window window("options over a backdrop", [] { seam::PressKey(27); });
    options->mainloop(&backdrop);
  }
  seam::ResetFrames();
  CloseDisplay();
  return 0;
}
