// The seams of the process, the clock and the user's folder, and the one reset that puts
// every seam of the platform back to its fresh state between tests.
#include "platform/display.h"
#include "platform/input.h"
#include "platform/internal.h"
#include "platform/seams.h"

namespace {

bool endCaptured = false;
bool virtualClock = false;
int virtualNow = 0;
int frameStep = 16;
std::string appDataOverride;

}  // namespace

namespace platform_internal {

bool VirtualClockOn() { return virtualClock; }
int VirtualClockNow() { return virtualNow; }
void AdvanceVirtualClockByFrame() {
  if (virtualClock) virtualNow += frameStep;
}
bool EndProgramCaptured() { return endCaptured; }
const std::string& CommonAppDataOverride() { return appDataOverride; }

}  // namespace platform_internal

namespace seam {

void CaptureEndProgram(bool on) { endCaptured = on; }

void UseVirtualClock(int startMs) {
  virtualClock = true;
  virtualNow = startMs;
}

void AdvanceClock(int ms) {
  if (virtualClock) virtualNow += ms;
}

void SetFrameStep(int ms) { frameStep = ms; }

void SetCommonAppDataFolder(const std::string& path) { appDataOverride = path; }

void ResetAll() {
  CloseDisplay();
  ClearKeyboardState();
  ClearMouseState();
  platform_internal::ResetAllInput();
  ResetFrames();
  EnableDrawLog(false);
  SkipPixelWork(false);
  CaptureNotifications(false);
  ClearNotifications();
  SetAskFilePathAnswer(nullptr);
  // Every channel ends, so no sound plays on into what comes after.
  UseManualAudio(false);
  endCaptured = false;
  virtualClock = false;
  virtualNow = 0;
  frameStep = 16;
  appDataOverride.clear();
}

}  // namespace seam
