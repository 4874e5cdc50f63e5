// The game test fixture and its input helpers.
#include "game_fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/global_snd.h"
#include "app/globals.h"
#include "app/joins.h"
#include "app/loading_screen.h"
#include "app/main_routine.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/popup.h"
#include "app/user_folders.h"
#include "app/virtual_canvas.h"
#include "datafiles/content_paths.h"
#include "game_joins.h"
#include "gui/gui.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/picture_codec.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/seams.h"

namespace fs = std::filesystem;

namespace test {

// Only the content choice is changed, so the constructor writes a small game/ folder with a title
// in it instead of linking the real one.
GameSetup BlankContent() {
  GameSetup setup;
  setup.realContent = false;
  return setup;
}

GameSetup WithMarkers(std::vector<std::string> markers) {
  GameSetup setup;
  setup.markers = std::move(markers);
  return setup;
}

Game::Game() : Game(GameSetup{}) {}

// The order matters. The reset comes first because it would also undo the joins and seams set
// below; folders, clock and audio are set before CreateGameObjects, so the objects are made under
// them.
Game::Game(const GameSetup& setup) {
  ResetGame();
  common_ = root_.Path("common");
  work_ = root_.Path("work");
  fs::create_directories(common_);
  fs::create_directories(work_);
  // A working folder of the test's own, so marker files and screenshots never meet
  // another test's; game/ in it is the assembled content.
  if (setup.realContent) fs::create_directory_symlink(QV_CONTENT_DIR, work_ + "/game");
  // A blank content folder still needs the title, which the main routine reads.
  else writeFile(work_ + "/game/txt/en/name.txt", "Quorvane\n");
  // Markers are empty files beside game/, not inside it; their presence is the whole message.
  for (const std::string& marker : setup.markers) writeFile(work_ + "/" + marker, "");
  SetCurrentFolder(work_);
  seam::SetCommonAppDataFolder(common_);
  if (setup.virtualClock) {
    seam::UseVirtualClock();
    seam::SetFrameStep(16);
  }
  seam::CaptureEndProgram(true);
  seam::CaptureNotifications(true);
  seam::EnableDrawLog(true);
  seam::UseManualAudio(setup.manualAudio);
  // Kept as well as set, because start() has to set it again after its own frame reset.
  frameCap_ = setup.frameCap;
  seam::SetFrameCap(frameCap_);
  JoinGame();
  if (setup.createObjects) CreateGameObjects();
}

// The body runs before the members are destroyed, so the process has already left work_ when root_
// goes.
Game::~Game() {
  ResetGame();
  SetCurrentFolder(fs::temp_directory_path().string());
}

std::string Game::userFolder() const { return common_ + "/dunvarle/Quorvane"; }

std::string Game::settingsFile() const { return userFolder() + "/Data/settings.txt"; }

void Game::openDisplay() { StartUpToLoading(); }

void Game::start() {
  // The splash skipped as the player skips it; the folder is left as the test made it.
  const std::string marker = work_ + "/noSplash.txt";
  // True only when nothing is at that path yet. A noSplash.txt the test asked for as a marker is
  // therefore neither rewritten nor removed.
  const bool made = GetPathKind(marker) == 0;
  if (made) writeFile(marker, "");
  InitGame();
  if (made) fs::remove(marker);
  // Frames spent in InitGame no longer count, so a test's frame numbers begin after start-up.
  seam::ResetFrames();
  seam::SetFrameCap(frameCap_);
}

// Turns a distance from now into an absolute frame: called at frame 5 with 2, the action is set
// for frame 7.
void Game::onFrame(int afterFrames, std::function<void()> action) {
  seam::OnFrame(seam::FramesPresented() + afterFrames, std::move(action));
}

void Game::everyFrame(std::function<void(int frame)> hook) { seam::OnEveryFrame(std::move(hook)); }

int Game::frame() const { return seam::FramesPresented(); }

// Run at both ends of a Game, so neither an earlier test's state nor this one's carries over.
void ResetGame() {
  ResetGameGlobals();
  ResetJoins();
  seam::ResetAll();
}

void pressKey(int virtualKey) { seam::PressKey(virtualKey); }

// Enter is pressed while Alt is down, and Alt comes up only a frame later, so the frame that
// handles Enter still sees the pair.
void altEnter(Game& game, int altKey, int afterFrames) {
  game.onFrame(afterFrames, [altKey] {
    seam::PushKeyDown(altKey);
    seam::PressKey(KEY_ENTER);
  });
  game.onFrame(afterFrames + 1, [altKey] { seam::PushKeyUp(altKey); });
}

// Only x is shifted, by the canvas's offset in the window: with an offset of 100, canvas x 40
// becomes 140.
void pointAtCanvas(float x, float y) { seam::MoveMouse(x + canvasOffsetX, y); }

void pointAt(const Ref<TGui>& gui, const std::string& name) {
  Ref<TGuiObject> element = gui ? gui->GetObject(name) : nullptr;
  // A null layout ends here too. The failure doesn't stop the test, and the mouse stays where it
  // was.
  if (!element) {
    ADD_FAILURE() << "the layout has no element " << name;
    return;
  }
  pointAtCanvas(element->dim->x + element->dim->w / 2, element->dim->y + element->dim->h / 2);
}

void pressLeft() { seam::PushMouseButton(1, true); }

void releaseLeft() { seam::PushMouseButton(1, false); }

// Move, press and release each get their own frame, and the result is the first free one: from 2
// they fall on 2, 3 and 4, and 5 is returned. Chain calls by passing that on, all from the same
// frame. The element is looked up when its frame comes, not now.
int clickElement(Game& game, const Ref<TGui>& gui, const std::string& name, int afterFrames) {
  game.onFrame(afterFrames, [gui, name] { pointAt(gui, name); });
  game.onFrame(afterFrames + 1, [] { pressLeft(); });
  game.onFrame(afterFrames + 2, [] { releaseLeft(); });
  return afterFrames + 3;
}

// A file that can't be opened reads the same as an empty one.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Mono 16-bit sound, so amplitude must fit in 16 bits. Half a second gives 22050 samples and 44100
// data bytes.
std::string squareWav(double seconds, int amplitude) {
  constexpr int kRate = 44100;
  const int samples = static_cast<int>(seconds * kRate);
  std::string data;
  for (int i = 0; i < samples; ++i) {
    // The sign flips every 50 samples, making a cycle of 100, or 441 a second.
    const int16_t v = static_cast<int16_t>((i / 50) % 2 ? amplitude : -amplitude);
    data.push_back(static_cast<char>(v & 0xff));
    data.push_back(static_cast<char>((v >> 8) & 0xff));
  }
  auto u32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
  // The 36 counts what follows the size field before the samples: 4 for WAVE, 24 for the format
  // chunk, 8 for the data chunk's header.
  return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) +
         u16(1) + u32(kRate) + u32(kRate * 2) + u16(2) + u16(16) + "data" +
         u32(static_cast<uint32_t>(data.size())) + data;
}

// The peak of the next stretch of mixed sound, 0 for silence. Each frame is a stereo pair, hence
// twice as many shorts.
int loudness(int frames) {
  std::vector<short> buffer(static_cast<size_t>(frames) * 2);
  seam::MixAudio(buffer.data(), frames);
  int loudest = 0;
  for (short s : buffer) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  return loudest;
}

void mixSeconds(double seconds) {
  std::vector<short> buffer(4096 * 2);
  // One second is 44100 frames: ten full blocks of 4096, then 3140.
  for (int left = static_cast<int>(seconds * 44100); left > 0; left -= 4096)
    seam::MixAudio(buffer.data(), std::min(left, 4096));
}

// The colour has red in its top byte and alpha in its lowest: 0xFF000080 is half-transparent red.
void writePng(const std::string& path, int w, int h, unsigned rgba) {
  auto pixmap = NewInstance<TPixmap>();
  pixmap->width = w;
  pixmap->height = h;
  pixmap->rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < pixmap->rgba.size(); i += 4) {
    pixmap->rgba[i] = static_cast<char>(rgba >> 24);
    pixmap->rgba[i + 1] = static_cast<char>(rgba >> 16);
    pixmap->rgba[i + 2] = static_cast<char>(rgba >> 8);
    pixmap->rgba[i + 3] = static_cast<char>(rgba);
  }
  fs::create_directories(fs::path(path).parent_path());
  if (!SavePngFile(pixmap, path, 1)) ADD_FAILURE() << "cannot write " << path;
}

// Does nothing unless the environment variable names a folder, so calls can stay in ordinary test
// runs.
void keepFrame(const char* folderVariable, const std::string& name) {
  const char* folder = std::getenv(folderVariable);
  if (!folder) return;
  const int w = 1024, h = 768;
  std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned p = seam::ReadPixel(x + canvasOffsetX, y);
      unsigned char* o = &rgba[static_cast<size_t>((y * w + x) * 4)];
      o[0] = static_cast<unsigned char>(p >> 24), o[1] = static_cast<unsigned char>(p >> 16);
      // The alpha read back is dropped, so the picture is opaque whatever the frame held.
      o[2] = static_cast<unsigned char>(p >> 8), o[3] = 255;
    }
  std::string png;
  if (EncodePngBytes(w, h, rgba.data(), 6, png)) writeFile(std::string(folder) + "/" + name + ".png", png);
}

}  // namespace test
