// A small world for GUI tests: a temporary working folder, an offscreen 1024x768
// display with the draw log on, captured message boxes and ends, a fresh mouse and
// frame timer, and helpers to write layout fixtures and play frames.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/delta_time.h"
#include "app/mouse.h"
#include "app/virtual_canvas.h"
#include "gui/gui.h"
#include "gui/images.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/seams.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace gui_test {

inline const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seam::ResetAll();
    seam::CaptureNotifications(true);
    seam::CaptureEndProgram(true);
    seam::UseVirtualClock();
    ASSERT_TRUE(SetCurrentFolder(dir.path()));
    ASSERT_TRUE(OpenDisplay(1024, 768, 0, 60));
    SetFitResolution(1024, 768, 0);
    seam::EnableDrawLog(true);
    ResetGuiCaches();
    ResetFrameTiming();
    mouse = NewInstance<TMouse>();
    deltaTimer = TDeltaTime::Create(60);
    frameDelta = 1;
  }
  void TearDown() override {
    mouse.reset();
    ResetFrameTiming();
    ResetGuiCaches();
    ResetVirtualCanvas();
    seam::ResetAll();
  }

  // A file under the temporary folder (folders made on the way).
  void Write(const std::string& relative, const std::string& text) {
    test_support::WriteBytes(dir.Path(relative), text);
  }
  // A w x h picture of one colour that is not black (black is the colour key).
  void WritePng(const std::string& relative, int w, int h) {
    std::filesystem::create_directories(std::filesystem::path(dir.Path(relative)).parent_path());
    auto pixmap = NewInstance<TPixmap>();
    pixmap->width = w;
    pixmap->height = h;
    for (int i = 0; i < w * h; ++i) pixmap->rgba += std::string("\x80\x40\x20\xff", 4);
    ASSERT_TRUE(SavePngFile(pixmap, dir.Path(relative), 0));
  }
  void CopyDejaVu(const std::string& relative) {
    std::filesystem::create_directories(std::filesystem::path(dir.Path(relative)).parent_path());
    std::filesystem::copy_file(kDejaVu, dir.Path(relative),
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Writes the script and loads it; what it printed is kept in `printed`.
  Ref<TGui> Load(const std::string& relative, const std::string& text) {
    Write(relative, text);
    testing::internal::CaptureStdout();
    auto gui = LoadGui(relative);
    printed = testing::internal::GetCapturedStdout();
    return gui;
  }

  // One frame as a screen plays it: events, mouse, layout, drawing, present.
  void Frame(const Ref<TGui>& gui) {
    PumpSystemEvents();
    mouse->update();
    gui->update();
    ClearBackBuffer();
    gui->draw();
    PresentBackBuffer();
  }

  test_support::TempFolder dir;
  test_support::CurrentFolderGuard folderGuard;
  std::string printed;
};

// The draw records of a kind in the last presented frame.
inline std::vector<seam::DrawRecord> Drawn(seam::DrawRecord::Kind kind) {
  std::vector<seam::DrawRecord> out;
  for (const auto& r : seam::LastFrameLog())
    if (r.kind == kind) out.push_back(r);
  return out;
}

}  // namespace gui_test
