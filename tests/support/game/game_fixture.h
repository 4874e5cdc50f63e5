// The whole game in a test: temporary user and working folders, the assembled content,
// the virtual clock, captured ends and message boxes, a frame cap, every folder joined
// as the game joins it (JoinGame), and the process-wide objects made as the main routine
// makes them. Input helpers drive screens as a player
// would: keys and clicks on GUI elements by name, pushed as real SDL events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "support/temp_folder.h"

class TGui;

namespace test {

struct GameSetup {
  // Marker files made in the working folder before the flags are read.
  std::vector<std::string> markers;
  // false: game/ is an empty folder the test fills itself instead of the real content.
  bool realContent = true;
  // Presented frames after which the run fails (a hang becomes a failure).
  int frameCap = 20000;
  // false: only the folders and seams, no process-wide objects.
  bool createObjects = true;
  // Manual mixing: channels move only when the test mixes them out.
  bool manualAudio = true;
  // false: the real clock, and frames paced in real time as the player sees them.
  bool virtualClock = true;
};

// A game whose game/ folder the test fills itself (it holds only the title).
GameSetup BlankContent();
// The real content with marker files beside it.
GameSetup WithMarkers(std::vector<std::string> markers);

class Game {
 public:
  Game();
  explicit Game(const GameSetup& setup);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The folder that stands in for the common application-data folder.
  const std::string& commonFolder() const { return common_; }
  // The working folder: holds game/ and the marker files.
  const std::string& workFolder() const { return work_; }
  // The game's user folder inside the common folder.
  std::string userFolder() const;
  std::string settingsFile() const;

  // The start-up's own steps before the loading screen (StartUpToLoading): user folders,
  // settings, display, the profile list, side frames.
  void openDisplay();
  // The whole start-up as the game runs it (InitGame: the loading table with every row
  // that joined it, the main menu prepared), with the splash skipped by its marker. The
  // frames count from 0 again afterwards, with the cap afresh, so a test schedules its
  // own frames after it.
  void start();

  // Runs the action inside the frame presented `afterFrames` frames from now (1: the
  // next one); input pushed there is read by the frame after it.
  void onFrame(int afterFrames, std::function<void()> action);
  void everyFrame(std::function<void(int frame)> hook);
  int frame() const;

 private:
  // Removed with everything in it after the game has been reset.
  test_support::TempFolder root_;
  std::string common_, work_;
  int frameCap_ = 0;
};

// Back to the state before the main routine: the game's globals, the joins, the
// platform's seams, the display and the caches.
void ResetGame();

// Input, pushed now and read by the next frame's housekeeping.
void pressKey(int virtualKey);
// Alt held and Enter pressed in the frame `afterFrames` from now, Alt let go a frame later
// (held across a frame, as a player's hand does).
void altEnter(Game& game, int altKey = 164, int afterFrames = 1);
// The pointer to the centre of the layout's element (canvas points made virtual).
void pointAt(const Ref<TGui>& gui, const std::string& name);
void pointAtCanvas(float x, float y);
void pressLeft();
void releaseLeft();

// A whole click on the element, played over the coming frames from `afterFrames` on:
// the pointer there, the button pressed a frame later and released a frame after that.
// Gives the frame (relative to now) in which the click is reported.
int clickElement(Game& game, const Ref<TGui>& gui, const std::string& name, int afterFrames = 1);

// The whole file, or "" when it is missing.
std::string fileText(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// A mono 16-bit WAV at 44100 Hz of a square wave, loud enough to hear in the mix.
std::string squareWav(double seconds, int amplitude = 8000);
// The loudest sample of the next stretch of the mixer's output (manual mixing).
int loudness(int frames = 2048);
// Pulls that much of the mix, so the channels move on.
void mixSeconds(double seconds);
// A small opaque picture of one colour, as a PNG file.
void writePng(const std::string& path, int w, int h, unsigned rgba = 0x808080ff);
// With the environment variable set to a folder, the canvas of the frame being drawn is
// kept there as name.png, to look at; without it, nothing.
void keepFrame(const char* folderVariable, const std::string& name);

}  // namespace test
