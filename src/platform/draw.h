// 2D drawing on the virtual screen through one current drawing state.
//
// Every opening of the display resets the state to colour 255,255,255, alpha 1, blend 1,
// rotation 0, scale (1, 1), origin (0, 0), the whole screen as viewport, no font.
// Images and text are turned and scaled around their pivot (text: its top-left corner);
// a negative scale mirrors. Colour and alpha tint everything drawn.
#pragma once

#include <string>

#include "platform/object.h"

class TImage;
class TImageFont;

constexpr int BLEND_MASK = 1;   // only pixels of alpha >= 0.5, without blending
constexpr int BLEND_ALPHA = 3;  // alpha blending
constexpr int BLEND_LIGHT = 4;  // additive light

void SetDrawColor(int r, int g, int b);
void GetDrawColor(int& r, int& g, int& b);
void SetDrawAlpha(float alpha);
float GetDrawAlpha();
void SetDrawBlend(int blend);
int GetDrawBlend();
void SetDrawRotation(float degrees);
float GetDrawRotation();
void SetDrawScale(float sx, float sy);
void GetDrawScale(float& sx, float& sy);
void SetDrawOrigin(float x, float y);
void GetDrawOrigin(float& x, float& y);
void SetDrawViewport(int x, int y, int w, int h);
void GetDrawViewport(int& x, int& y, int& w, int& h);
void SetDrawFont(const Ref<TImageFont>& font);
Ref<TImageFont> GetDrawFont();
// Back to the state every opening of the display starts with.
void ResetDrawState();

// Clears the whole virtual screen to black, whatever the viewport.
void ClearBackBuffer();
// False while a draw puts nothing anywhere (no display, or its pixel work skipped, and no
// draw log): work done only to draw may then be left out.
bool DrawingTakesEffect();
// A rectangle in the current colour and alpha; turned and scaled around its top-left corner.
void DrawFilledRect(float x, float y, float w, float h);
void DrawLineSegment(float x1, float y1, float x2, float y2);
// The picture's pivot on the point, turned and scaled around it. Null draws nothing.
void DrawImageAt(const Ref<TImage>& image, float x, float y, int frame = 0);
// The source rectangle (sx, sy, sw, sh) of the picture stretched into a w x h rectangle
// whose point (hx, hy) stands on (x, y), turned and scaled around that point.
void DrawImagePart(const Ref<TImage>& image, float x, float y, float w, float h,
                   float sx, float sy, float sw, float sh, float hx = 0, float hy = 0,
                   int frame = 0);
// The text's top-left corner on the point, in the current font.
void DrawTextAt(const std::string& text, float x, float y);

// A copy of pixels of the frame being drawn (the virtual screen), before it is shown.
class TPixmap {
 public:
  int width = 0, height = 0;
  std::string rgba;  // width * height * 4 bytes, row-major
};
Ref<TPixmap> GrabBackBuffer(int x, int y, int w, int h);
// Compression 0 to 9. False on failure, never an end of the program.
bool SavePngFile(const Ref<TPixmap>& pixmap, const std::string& path, int compression);
