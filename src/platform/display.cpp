// The display: the one window of the run and what draws on it (SDL's renderer on a
// graphics device, our own compositor on the window's surface without one), the virtual
// screen they show, and the 60 Hz frame pacing.
#include "platform/display.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/render_internal.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* virtualScreen = nullptr;
// Without a graphics device there is no SDL renderer: the frame is composited here and
// copied onto the window's surface to show.
soft::Frame softScreen;
bool softwareRenderer = false;
Ref<TGraphics> display;
float virtualWidth = 0, virtualHeight = 0;

// The pacer's next deadline in performance-counter ticks, kept as a double so that the
// fraction of a tick in 1/60 s is carried from frame to frame.
double nextDeadline = 0;

// Where the composited frame was last copied to: a frame like the last one goes there
// again only when the window's surface changed.
SDL_Surface* shownOn = nullptr;
int shownW = 0, shownH = 0;

void DestroyVirtualScreen() {
  if (virtualScreen || !softScreen.argb.empty()) platform_internal::ForgetShownFrame();
  if (virtualScreen) SDL_DestroyTexture(virtualScreen);
  virtualScreen = nullptr;
  softScreen = soft::Frame();
  shownOn = nullptr;
}

// The render target everything draws into, cleared to black when made.
void MakeVirtualScreen() {
  DestroyVirtualScreen();
  int w = static_cast<int>(std::ceil(virtualWidth));
  int h = static_cast<int>(std::ceil(virtualHeight));
  if (w <= 0 || h <= 0) return;
  if (softwareRenderer) {
    softScreen.width = w;
    softScreen.height = h;
    softScreen.argb.assign(static_cast<size_t>(w) * h, 0xFF000000u);
    return;
  }
  if (!renderer) return;
  SDL_SetRenderTarget(renderer, nullptr);
  virtualScreen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!virtualScreen) {
    PrintLine(std::string("Cannot make the virtual screen: ") + SDL_GetError());
    return;
  }
  SDL_SetTextureBlendMode(virtualScreen, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(virtualScreen, SDL_ScaleModeLinear);
  SDL_SetRenderTarget(renderer, virtualScreen);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_SetRenderTarget(renderer, nullptr);
}

// A graphics device the system's OpenGL can draw on. Without one, OpenGL is a CPU
// rasteriser: it spreads a still screen over every core and maps tens of megabytes of
// code, where our compositor draws the same frame in a fraction of the time.
bool HasGraphicsDevice() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
}

// True when the OpenGL behind an accelerated renderer turns out to draw on the CPU.
bool DrawsOnCpu(SDL_Renderer* made) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(made, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!name) return false;
  const std::string renderer(reinterpret_cast<const char*>(name));
  for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (renderer.find(cpu) != std::string::npos) return true;
  return false;
}

// The software renderer, which is ours: the window's surface shows the composited frame.
bool UseWindowSurface() {
  if (!SDL_GetWindowSurface(window)) return false;
  softwareRenderer = true;
  return true;
}

bool CreateWindowAndRenderer(int width, int height, bool full) {
  // The window's surface goes through the window system's shared memory rather than
  // through an OpenGL texture, which would start the CPU rasteriser after all.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A renderer named in SDL_RENDER_DRIVER (the environment's or the program's) still
  // decides over this.
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool software = named ? std::string(named) == "software" : !HasGraphicsDevice();
  Uint32 windowFlags = full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  window = SDL_CreateWindow(ProgramTitle.c_str(), SDL_WINDOWPOS_CENTERED,
                            SDL_WINDOWPOS_CENTERED, width, height, windowFlags);
  if (!window) {
    PrintLine(std::string("Cannot open the window: ") + SDL_GetError());
    return false;
  }
  if (software && UseWindowSurface()) return true;
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (renderer && !named && DrawsOnCpu(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (renderer || UseWindowSurface()) return true;
  PrintLine(std::string("Cannot make the renderer: ") + SDL_GetError());
  SDL_DestroyWindow(window);
  window = nullptr;
  return false;
}

// Puts the composited frame on the window's surface, in `areas` of the frame (empty: all
// of it): copied or stretched by the cores that composite it where the surface has 32-bit
// RGB words, else through SDL, whole. Fills `shown` with the parts of the surface it set.
void CopyFrameOnto(SDL_Surface* surface, const std::vector<SDL_Rect>& areas,
                   std::vector<SDL_Rect>& shown) {
  shown.clear();
  // The frame's words read as the window's own 32-bit RGB where it has one, so that the
  // copy or stretch converts nothing.
  const Uint32 format = surface->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                          : SDL_PIXELFORMAT_ARGB8888;
  const bool sameSize = surface->w == softScreen.width && surface->h == softScreen.height;
  const bool words = format == surface->format->format && surface->format->BytesPerPixel == 4 &&
                     surface->pitch % 4 == 0;
  if (words && SDL_LockSurface(surface) == 0) {
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    const int pitch = surface->pitch / 4, w = surface->w, h = surface->h;
    for (const SDL_Rect& area : areas)
      shown.push_back(sameSize ? area : soft::StretchedArea(softScreen, w, h, area));
    soft::InShares(h, [&](soft::Rows rows) {
      if (shown.empty()) {
        if (sameSize)
          soft::CopyOut(softScreen, pixels, pitch, nullptr, rows);
        else
          soft::StretchOut(softScreen, pixels, pitch, w, h, nullptr, rows);
      }
      for (const SDL_Rect& area : shown) {
        if (sameSize)
          soft::CopyOut(softScreen, pixels, pitch, &area, rows);
        else
          soft::StretchOut(softScreen, pixels, pitch, w, h, &area, rows);
      }
    });
    SDL_UnlockSurface(surface);
    return;
  }
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(
      softScreen.argb.data(), softScreen.width, softScreen.height, 32, softScreen.width * 4, format);
  if (!frame) return;
  SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
  if (sameSize)
    SDL_BlitSurface(frame, nullptr, surface, nullptr);
  else if (SDL_SoftStretchLinear(frame, nullptr, surface, nullptr) != 0)
    SDL_BlitScaled(frame, nullptr, surface, nullptr);
  SDL_FreeSurface(frame);
}

// Shows the composited frame; one like the last is only shown again, unless the window's
// surface changed. A frame that changed in a few places updates the window there.
void ShowSoftScreen() {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || softScreen.argb.empty()) return;
  static std::vector<SDL_Rect> areas, shown;
  const bool changed = platform_internal::TakeSoftScreenChange(areas);
  const bool sameSurface = surface == shownOn && surface->w == shownW && surface->h == shownH;
  if (!sameSurface) areas.clear();
  shown.clear();
  if (changed || !sameSurface) {
    CopyFrameOnto(surface, areas, shown);
    shownOn = surface;
    shownW = surface->w;
    shownH = surface->h;
  }
  if (!shown.empty())
    SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
  else
    SDL_UpdateWindowSurface(window);
}

bool ChangeMode(int width, int height, bool full) {
  if (full) {
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
  } else {
    if (SDL_SetWindowFullscreen(window, 0) != 0) return false;
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  SDL_SetWindowTitle(window, ProgramTitle.c_str());
  return true;
}

// Sleeps until the next 1/hz deadline. A frame that ran late by more than a whole step
// starts the count afresh instead of hurrying the following frames.
void PaceFrame(int hz) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double step = frequency / (hz > 0 ? hz : 60);
  double now = static_cast<double>(SDL_GetPerformanceCounter());
  if (nextDeadline == 0 || now - nextDeadline > step) {
    nextDeadline = now + step;
    return;
  }
  if (now < nextDeadline) {
    Uint32 ms = static_cast<Uint32>((nextDeadline - now) * 1000.0 / frequency);
    if (ms > 0) SDL_Delay(ms);
  }
  nextDeadline += step;
}

}  // namespace

namespace platform_internal {

bool EnsureVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    PrintLine(std::string("Cannot start the video: ") + SDL_GetError());
    return false;
  }
  return true;
}

SDL_Window* Window() { return window; }
SDL_Renderer* Renderer() { return renderer; }

void WindowSize(int& w, int& h) {
  w = h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
}

SDL_Texture* VirtualScreen() { return virtualScreen; }

soft::Frame* SoftScreen() {
  return softwareRenderer && !softScreen.argb.empty() ? &softScreen : nullptr;
}

bool SoftwareRenderer() { return softwareRenderer; }

}  // namespace platform_internal

Ref<TGraphics> OpenDisplay(int width, int height, int depth, int hz, int /*flags*/) {
  if (!platform_internal::EnsureVideo()) return nullptr;
  bool full = depth == 32;
  if (!window) {
    if (!CreateWindowAndRenderer(width, height, full)) return nullptr;
  } else if (!ChangeMode(width, height, full)) {
    PrintLine(std::string("Cannot change the display mode: ") + SDL_GetError());
    return nullptr;
  }
  if (renderer) SDL_RenderSetVSync(renderer, full ? 1 : 0);

  if (virtualWidth <= 0 || virtualHeight <= 0) {
    virtualWidth = static_cast<float>(width);
    virtualHeight = static_cast<float>(height);
  }
  if (!virtualScreen && softScreen.argb.empty()) MakeVirtualScreen();

  display = NewInstance<TGraphics>();
  display->width = width;
  display->height = height;
  display->depth = depth;
  display->hz = hz;
  nextDeadline = 0;
  ResetDrawState();
  platform_internal::ResetInputState();
  return display;
}

Ref<TGraphics> CurrentDisplay() { return display; }

std::string GetRendererName() {
  if (softwareRenderer) return "software";
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
  return info.name;
}

void CloseDisplay() {
  platform_internal::TextureHolder::DropAllTextures();
  DestroyVirtualScreen();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  renderer = nullptr;
  softwareRenderer = false;
  window = nullptr;
  display = nullptr;
  virtualWidth = virtualHeight = 0;
  nextDeadline = 0;
  ResetDrawState();
}

void SetVirtualSize(float width, float height) {
  virtualWidth = width;
  virtualHeight = height;
  int w = softScreen.width, h = softScreen.height;
  if (virtualScreen) SDL_QueryTexture(virtualScreen, nullptr, nullptr, &w, &h);
  const bool made = virtualScreen || !softScreen.argb.empty();
  if (!made || w != static_cast<int>(std::ceil(width)) || h != static_cast<int>(std::ceil(height)))
    MakeVirtualScreen();
}

float GetVirtualWidth() { return virtualWidth; }
float GetVirtualHeight() { return virtualHeight; }

namespace {

// The pointer's window coordinate scaled to virtual points along one axis.
float VirtualPointer(bool horizontal) {
  float x = 0, y = 0;
  platform_internal::MousePosition(x, y);
  int w = 0, h = 0;
  platform_internal::WindowSize(w, h);
  const float window = static_cast<float>(horizontal ? w : h);
  const float virtualSide = horizontal ? virtualWidth : virtualHeight;
  const float at = horizontal ? x : y;
  return window > 0 && virtualSide > 0 ? at * virtualSide / window : at;
}

}  // namespace

float GetVirtualMouseX() { return VirtualPointer(true); }
float GetVirtualMouseY() { return VirtualPointer(false); }

void PresentBackBuffer(int sync) {
  if (softwareRenderer && !softScreen.argb.empty() && !seam::PixelWorkSkipped()) {
    platform_internal::FinishDrawing();
    ShowSoftScreen();
  } else if (renderer && virtualScreen && !seam::PixelWorkSkipped()) {
    platform_internal::FinishDrawing();
    // The whole window shows the virtual screen, stretched, not letterboxed (so the
    // copy covers every pixel and nothing needs clearing first). The virtual screen
    // keeps the frame, so it can still be grabbed after it is shown.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, virtualScreen, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  if (platform_internal::VirtualClockOn()) {
    platform_internal::AdvanceVirtualClockByFrame();
  } else if (sync != 0) {
    PaceFrame(display ? display->hz : 60);
  }
  platform_internal::FinishFrame();
}

namespace {

// The desktop of the screen the window is on (the first before there is a window),
// which is the one full screen takes.
bool DesktopMode(SDL_DisplayMode& mode) {
  if (!platform_internal::EnsureVideo()) return false;
  int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
  return SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) == 0;
}

}  // namespace

int GetDesktopWidth() {
  SDL_DisplayMode mode;
  return DesktopMode(mode) ? mode.w : 0;
}

int GetDesktopHeight() {
  SDL_DisplayMode mode;
  return DesktopMode(mode) ? mode.h : 0;
}

void ShowSystemPointer() {
  if (platform_internal::EnsureVideo()) SDL_ShowCursor(SDL_ENABLE);
}

void HideSystemPointer() {
  if (platform_internal::EnsureVideo()) SDL_ShowCursor(SDL_DISABLE);
}

bool SetWindowIconFromFile(const std::string& path) {
  if (!window) return false;
  std::string bytes, why;
  platform_internal::Pixels pixels;
  if (!ReadBinaryFile(path, bytes) || !platform_internal::DecodePicture(bytes, pixels, why))
    return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.rgba.data(), pixels.width, pixels.height, 32, pixels.width * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
  return true;
}
