// The frame seams: hooks run on every presented frame, the frame cap, the draw log and
// reading pixels back from the frame being drawn.
#include <functional>
#include <map>
#include <utility>

#include "platform/internal.h"
#include "platform/render_internal.h"
#include "platform/seams.h"

namespace {

std::function<void(int)> everyFrame;
std::multimap<int, std::function<void()>> queued;
int presented = 0;
int cap = 0;  // 0: no cap

bool logOn = false;
bool pixelsSkipped = false;
std::vector<seam::DrawRecord> currentLog, lastLog;

}  // namespace

namespace platform_internal {

bool DrawLogOn() { return logOn; }

void LogDraw(seam::DrawRecord record) {
  if (logOn) currentLog.push_back(std::move(record));
}

void FinishFrame() {
  if (logOn) {
    lastLog.swap(currentLog);
    currentLog.clear();
  }
  ++presented;
  if (cap > 0 && presented > cap) throw seam::FrameCapExceeded();
  // The every-frame hook first; then the actions queued for this frame, including any
  // that the hook or an earlier action queued for it.
  if (everyFrame) {
    auto hook = everyFrame;  // the hook may replace itself
    hook(presented);
  }
  for (auto it = queued.lower_bound(presented); it != queued.end() && it->first == presented;
       it = queued.lower_bound(presented)) {
    auto action = std::move(it->second);
    queued.erase(it);
    action();
  }
}

}  // namespace platform_internal

namespace seam {

void OnEveryFrame(std::function<void(int frame)> hook) { everyFrame = std::move(hook); }

void OnFrame(int frame, std::function<void()> action) {
  queued.emplace(frame, std::move(action));
}

int FramesPresented() { return presented; }

// 0 or less takes the cap away.
void SetFrameCap(int frames) { cap = frames > 0 ? frames : 0; }

void ResetFrames() {
  everyFrame = nullptr;
  queued.clear();
  presented = 0;
  cap = 0;
}

void SkipPixelWork(bool on) { pixelsSkipped = on; }
bool PixelWorkSkipped() { return pixelsSkipped; }

void EnableDrawLog(bool on) {
  logOn = on;
  currentLog.clear();
  lastLog.clear();
}

const std::vector<DrawRecord>& CurrentFrameLog() { return currentLog; }
const std::vector<DrawRecord>& LastFrameLog() { return lastLog; }

unsigned ReadPixel(int x, int y) {
  if (!platform_internal::BindVirtualScreen()) return 0;
  if (const soft::Frame* frame = platform_internal::SoftScreen()) {
    if (x < 0 || y < 0 || x >= frame->width || y >= frame->height) return 0;
    const uint32_t word = frame->argb[static_cast<size_t>(y) * frame->width + x];
    return (word & 0xFFFFFFu) << 8 | 0xFFu;
  }
  SDL_Rect one{x, y, 1, 1};
  Uint32 pixel = 0;
  if (SDL_RenderReadPixels(platform_internal::Renderer(), &one, SDL_PIXELFORMAT_RGBA8888,
                           &pixel, 4) != 0)
    return 0;
  return pixel;
}

}  // namespace seam
