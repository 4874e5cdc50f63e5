// Test seams: hooks that only tests use, on the same platform layer the game runs.
// Nothing here is touched by the game itself.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/object.h"

class TImage;
class TImageFont;

namespace seam {

// --- The end of the program ----------------------------------------------------------
// With the capture on, EndProgram and EndProgramWithError throw ProgramEnded instead of
// ending the process.
struct ProgramEnded : std::runtime_error {
  int exitCode;
  explicit ProgramEnded(int code, const std::string& why = "")
      : std::runtime_error("program ended: " + why), exitCode(code) {}
};
void CaptureEndProgram(bool on);

// --- The clock -----------------------------------------------------------------------
// A virtual clock that only moves when told to (and by the frame step below).
void UseVirtualClock(int startMs = 100000);
void AdvanceClock(int ms);
// Milliseconds the virtual clock advances on every presented frame (default 16).
void SetFrameStep(int ms);

// --- Frames --------------------------------------------------------------------------
// Called by PresentBackBuffer for every presented frame, after it is shown, with the
// count of frames presented so far (1 for the first).
void OnEveryFrame(std::function<void(int frame)> hook);
// Called once, at the given frame count (several may be queued).
void OnFrame(int frame, std::function<void()> action);
int FramesPresented();
// More presented frames than this throws FrameCapExceeded (a hang becomes a failure).
struct FrameCapExceeded : std::runtime_error {
  FrameCapExceeded() : std::runtime_error("frame cap exceeded") {}
};
void SetFrameCap(int frames);
// Clears the hooks, the queued actions, the count and the cap.
void ResetFrames();

// --- Dialogs -------------------------------------------------------------------------
// With the capture on, ShowNotification records instead of showing a box.
void CaptureNotifications(bool on);
const std::vector<std::string>& Notifications();
void ClearNotifications();
// With an answer set, AskFilePath gives it instead of running a dialog.
void SetAskFilePathAnswer(const std::string* answer);

// --- Folders -------------------------------------------------------------------------
// Where GetCommonAppDataFolder points ("" gives back the real one).
void SetCommonAppDataFolder(const std::string& path);

// --- Input, as real SDL events pushed before the next frame --------------------------
void PushKeyDown(int virtualKey);
void PushKeyUp(int virtualKey);
void PressKey(int virtualKey);          // down and up
void TypeText(const std::string& utf8);  // text input events
// The pointer, in virtual-screen points.
void MoveMouse(float virtualX, float virtualY);
void PushMouseButton(int button, bool down);  // 1 left, 2 right, 3 middle
void PushWheel(int steps);
void PushFocus(bool gained);
void PushCloseRequest();

// --- The draw log --------------------------------------------------------------------
// Every primitive with its resolved drawing state, for the frame being drawn; the log
// of the last presented frame is kept until the next one is presented.
struct DrawRecord {
  enum Kind { Clear, Rect, Line, Image, ImagePart, Text } kind;
  float x = 0, y = 0, w = 0, h = 0;       // position (and size where there is one)
  float sx = 0, sy = 0, sw = 0, sh = 0;   // source rectangle of ImagePart
  float hx = 0, hy = 0;                   // pivot used
  std::string imagePath;                  // Image, ImagePart
  const TImage* image = nullptr;
  std::string text;                       // Text
  std::string fontPath;                   // Text ("" for the built-in font)
  int fontSize = 0;
  int r = 255, g = 255, b = 255;
  float alpha = 1;
  int blend = 1;
  float rotation = 0, scaleX = 1, scaleY = 1;
  float originX = 0, originY = 0;
};
void EnableDrawLog(bool on);
const std::vector<DrawRecord>& CurrentFrameLog();
const std::vector<DrawRecord>& LastFrameLog();

// --- Headless frames -----------------------------------------------------------------
// With pixel work skipped, every draw primitive returns at once (the draw log, when on,
// still records it) and a presented frame puts nothing on the window; everything else a
// screen's drawing does (the animations and effects it advances) runs as usual, so a
// level can be played through at thousands of frames a second.
void SkipPixelWork(bool on);
bool PixelWorkSkipped();

// --- Pixels --------------------------------------------------------------------------
// The pixel of the frame being drawn at virtual (x, y), as 0xRRGGBBAA.
unsigned ReadPixel(int x, int y);

// --- Audio ---------------------------------------------------------------------------
// With manual mixing on, no audio device is opened and the channels move only when
// MixAudio pulls frames, so a test hears exactly what it asked for. Switching closes the
// mixer: every open channel ends.
void UseManualAudio(bool on);
// Mixes the given number of frames of the mixer's output into the buffer (stereo 16-bit
// at 44100 Hz), as the device would pull them.
void MixAudio(short* stereo, int frames);
// Channels with sound left to play, paused ones included.
int ActiveChannelCount();

// --- Everything ----------------------------------------------------------------------
// Back to a fresh state: seams off, the display closed, input cleared.
void ResetAll();

}  // namespace seam
