// Fuzzes the layout-script reader: any script text must read, update and draw without a
// crash. It runs in a folder holding one atlas, one text table and one Lua script, so
// that the paths a script names can be found as well as missed; missing pictures go
// to the captured message boxes, and a missing table ends the run as the game would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/delta_time.h"
#include "app/mouse.h"
#include "gui/gui.h"
#include "gui/images.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/seams.h"
#include "support/temp_folder.h"

namespace {

std::string folder;

void WriteFile(const std::string& name, const std::string& text) {
  std::ofstream(folder + "/" + name, std::ios::binary) << text;
}

void MakeFolder() {
  // Removed with everything in it when the run ends.
  static const test_support::TempFolder made;
  folder = made.path();
  auto pixmap = NewInstance<TPixmap>();
  pixmap->width = pixmap->height = 8;
  for (int i = 0; i < 64; ++i) pixmap->rgba += std::string("\x90\x60\x30\xff", 4);
  SavePngFile(pixmap, folder + "/atlas.png", 0);
  SavePngFile(pixmap, folder + "/whole.png", 0);
  WriteFile("atlas.txt", "2\nok\n0\n0\n4\n4\nback\n4\n4\n4\n4\n");
  WriteFile("t.txt", "first\nsecond\n");
  WriteFile("hook.lua", "n = 0\nfunction start() n = n + 1 end\n");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  seam::CaptureNotifications(true);
  seam::CaptureEndProgram(true);
  seam::UseVirtualClock();
  OpenDisplay(1024, 768, 0, 60);
  MakeFolder();
  mouse = NewInstance<TMouse>();
  frameDelta = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The fuzzer's own paths (corpus, artifacts) are relative to the folder it started in.
  const std::string started = GetCurrentFolder();
  SetCurrentFolder(folder);
  ResetGuiCaches();
  seam::ClearNotifications();
  auto gui = NewInstance<TGui>();
  try {
    gui->LoadMeFromText(folder + "/fuzz.gui", text);
  } catch (const seam::ProgramEnded&) {
    // A text table the script names is missing: the game ends there too.
  }
  if (GetCurrentFolder() != folder) std::abort();  // the reader must put it back

  // A few frames with the pointer on each element in turn, pressing and releasing.
  int frame = 0;
  for (const auto& element : *gui->objects) {
    if (frame++ > 16) break;
    mouse->x = element->dim->cx;
    mouse->y = element->dim->cy;
    mouse->leftPressed = frame % 3 == 1;
    mouse->leftHolded = frame % 3 != 0;
    gui->update();
    gui->VectorMe(-10, 5, (frame % 4) / 4.0f);
    gui->draw();
    gui->clickedItem(element->id);
    if (gui->GetObject(element->id) == nullptr) std::abort();  // names are found again
    element->SetState(frame % 2, frame % 5 != 0);
  }
  mouse->x = mouse->y = -1000;
  gui->update();
  gui->draw();
  ResetDrawState();
  SetCurrentFolder(started);
  return 0;
}
