// What the display, drawing, picture and font files share with each other: decoded
// pixels, the picture type, the list of texture holders and the drawing helpers.
// Never included outside src/platform/.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/picture_codec.h"
#include "platform/seams.h"
#include "platform/soft_raster.h"

namespace platform_internal {

// RGBA pixels, row-major, 4 bytes a pixel.
using Pixels = PicturePixels;

// Anything that keeps textures of the one renderer. Closing the display destroys them
// all before the renderer goes; each holder makes its own again on next use.
class TextureHolder {
 public:
  TextureHolder();
  TextureHolder(const TextureHolder&) = delete;
  TextureHolder& operator=(const TextureHolder&) = delete;
  virtual ~TextureHolder();
  virtual void DropTextures() = 0;
  static void DropAllTextures();

 private:
  TextureHolder* prev_ = nullptr;
  TextureHolder* next_ = nullptr;
};

// A picture where the renderer draws it from: an SDL texture on a graphics device, or
// pixels in memory for the software renderer's own compositor.
struct Texture {
  int width = 0, height = 0;
  SDL_Texture* sdl = nullptr;
  soft::Picture soft;
};
// A texture of the pixels; null without a renderer or when SDL refuses.
Texture* MakeTexture(const Pixels& pixels, bool linear);
// A texture's pixels; false when it cannot be read (no renderer, or SDL refuses).
bool ReadTexture(const Texture* texture, Pixels& out);
// The copy that mask drawing uses: alpha of one half and above becomes opaque, the rest
// transparent.
Pixels ThresholdAlpha(const Pixels& pixels);

// --- image_decoders.cpp ---------------------------------------------------------------
// PNG, JPEG, BMP or TGA, told apart by their contents. False, with the reason, when the
// bytes are none of these or are damaged.
bool DecodePicture(const std::string& bytes, Pixels& out, std::string& why);

// --- display.cpp ----------------------------------------------------------------------
// The render-target texture of the virtual size; null before the display opens. On the
// software renderer it only carries the composited frame to the window.
SDL_Texture* VirtualScreen();
// The frame the software renderer composites, of the virtual size; null on a renderer
// with a graphics device and before the display opens.
soft::Frame* SoftScreen();
// True when the renderer draws on the CPU: pictures are then composited by our own code.
bool SoftwareRenderer();

// --- draw.cpp -------------------------------------------------------------------------
// True when there is a virtual screen to draw on.
bool CanDraw();
// Puts everything drawn so far on the virtual screen and makes it the render target, for
// reading it back; false when there is nothing to draw on.
bool BindVirtualScreen();
// Puts everything drawn so far on the virtual screen.
void FlushDrawing();
// Destroys a texture after putting what was drawn with it on the screen.
void DestroyTexture(Texture* texture);
// The virtual screen no longer holds the last frame (it is made anew or a texture went):
// the next frame is played whatever it draws.
void ForgetShownFrame();
// The end of a frame's drawing, just before it is shown: plays it unless it is the last
// frame over again; on the software renderer, only where it differs from the last.
void FinishDrawing();
// True once after anything was composited on the software renderer's frame; `areas` are
// the parts of the frame it touched, or empty for anywhere.
bool TakeSoftScreenChange(std::vector<SDL_Rect>& areas);
// The current transform for something whose local point (hx, hy) stands on (x, y):
// translate(origin + point) * rotate * scale * translate(-pivot).
struct Placement {
  float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;
  SDL_FPoint Apply(float lx, float ly) const {
    return {m00 * lx + m01 * ly + tx, m10 * lx + m11 * ly + ty};
  }
};
Placement CurrentPlacement(float x, float y, float hx, float hy);
// How the current state paints. In mask mode the thresholded copy is drawn opaque, and
// nothing at all below alpha one half.
struct Paint {
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_Color color{255, 255, 255, 255};
  bool mask = false;
  bool visible = true;
};
Paint CurrentPaint();
// Appends the quad (x0, y0)-(x1, y1) in local points with texture coordinates
// (u0, v0)-(u1, v1), placed by the placement.
void AddQuad(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices,
             const Placement& place, const SDL_Color& color, float x0, float y0, float x1,
             float y1, float u0, float v0, float u1, float v1);
// `nearest` samples the texture nearest whatever its own scale mode.
void DrawTriangles(Texture* texture, const Paint& paint,
                   const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                   bool nearest = false);
// A draw-log record filled with the current drawing state.
seam::DrawRecord StateRecord(seam::DrawRecord::Kind kind);

// --- seams_frames.cpp -----------------------------------------------------------------
bool DrawLogOn();
// Taken by value: a record built for the log moves into it, its strings copied once.
void LogDraw(seam::DrawRecord record);
// Counts the presented frame, turns the draw log over and runs the frame hooks; throws
// seam::FrameCapExceeded past the cap.
void FinishFrame();

}  // namespace platform_internal

// A picture: its pixels stay in memory until it has a texture (they are dropped then, and
// read back from the texture when the display closes), so a picture loaded before the
// display opens, or kept across a closing of the display, gets its texture when it is
// next drawn.
class TImage : public platform_internal::TextureHolder {
 public:
  platform_internal::Pixels pixels;
  std::string path;
  bool linear = false;
  // Every pixel fully opaque (known once the colour key is applied).
  bool opaque = false;
  float pivotX = 0, pivotY = 0;

  ~TImage() override;
  void DropTextures() override;
  // The texture (or, for mask drawing, the thresholded copy), made on first use.
  platform_internal::Texture* Texture();
  platform_internal::Texture* MaskTexture();

 private:
  platform_internal::Texture* texture_ = nullptr;
  platform_internal::Texture* mask_ = nullptr;
};
