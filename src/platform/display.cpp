// The display: the one window and renderer of the run, the virtual screen they show,
// and the 60 Hz frame pacing.
#include "platform/display.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/render_internal.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* virtualScreen = nullptr;
Ref<TGraphics> display;
float virtualWidth = 0, virtualHeight = 0;

// The pacer's next deadline in performance-counter ticks, kept as a double so that the
// fraction of a tick in 1/60 s is carried from frame to frame.
double nextDeadline = 0;

void DestroyVirtualScreen() {
  if (virtualScreen) {
    platform_internal::ForgetShownFrame();
    SDL_DestroyTexture(virtualScreen);
  }
  virtualScreen = nullptr;
}

// The software renderer draws in the window's own format where that is plain 32-bit RGB:
// showing the frame is then a copy instead of a conversion, and its fills and blends
// write no alpha. Every drawn pixel is opaque either way.
Uint32 ScreenFormat() {
  if (window && platform_internal::SoftwareRenderer() &&
      SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888)
    return SDL_PIXELFORMAT_RGB888;
  return SDL_PIXELFORMAT_ARGB8888;
}

// The render target everything draws into, cleared to black when made.
void MakeVirtualScreen() {
  DestroyVirtualScreen();
  if (!renderer) return;
  int w = static_cast<int>(std::ceil(virtualWidth));
  int h = static_cast<int>(std::ceil(virtualHeight));
  if (w <= 0 || h <= 0) return;
  SDL_SetRenderTarget(renderer, nullptr);
  virtualScreen = SDL_CreateTexture(renderer, ScreenFormat(), SDL_TEXTUREACCESS_TARGET, w, h);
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
// code, where the software renderer draws the same frame on one core in a fraction of the
// time.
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

bool CreateWindowAndRenderer(int width, int height, bool full) {
  // The software renderer shows its frame through the window system's shared memory
  // rather than through an OpenGL texture, which would start the CPU rasteriser after all.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A renderer named in SDL_RENDER_DRIVER (the environment's or the program's) still
  // decides over this.
  const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  const bool softwareFirst = !named && !HasGraphicsDevice();
  Uint32 windowFlags = full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  window = SDL_CreateWindow(ProgramTitle.c_str(), SDL_WINDOWPOS_CENTERED,
                            SDL_WINDOWPOS_CENTERED, width, height, windowFlags);
  if (!window) {
    PrintLine(std::string("Cannot open the window: ") + SDL_GetError());
    return false;
  }
  if (!softwareFirst)
    renderer = SDL_CreateRenderer(window, -1,
                                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (renderer && !named && DrawsOnCpu(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (!renderer)
    renderer = SDL_CreateRenderer(window, -1,
                                  SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) {
    PrintLine(std::string("Cannot make the renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  return true;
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

bool SoftwareRenderer() {
  SDL_RendererInfo info{};
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
         (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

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
  SDL_RenderSetVSync(renderer, full ? 1 : 0);

  if (virtualWidth <= 0 || virtualHeight <= 0) {
    virtualWidth = static_cast<float>(width);
    virtualHeight = static_cast<float>(height);
  }
  if (!virtualScreen) MakeVirtualScreen();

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
  window = nullptr;
  display = nullptr;
  virtualWidth = virtualHeight = 0;
  nextDeadline = 0;
  ResetDrawState();
}

void SetVirtualSize(float width, float height) {
  virtualWidth = width;
  virtualHeight = height;
  int w = 0, h = 0;
  if (virtualScreen) SDL_QueryTexture(virtualScreen, nullptr, nullptr, &w, &h);
  if (!virtualScreen || w != static_cast<int>(std::ceil(width)) ||
      h != static_cast<int>(std::ceil(height)))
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
  if (renderer && virtualScreen && !seam::PixelWorkSkipped()) {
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
