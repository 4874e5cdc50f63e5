// Pictures: PNG, JPEG, BMP and TGA, as textures with a pivot.
#pragma once

#include <string>

#include "platform/object.h"

// Loading flags.
constexpr int IMAGE_COLOR_KEY = 1;   // pure black (0,0,0) becomes transparent
constexpr int IMAGE_FILTERED = 2;    // smooth scaling
constexpr int IMAGE_MIPMAPPED = 4;   // accepted, no effect
constexpr int IMAGE_DEFAULT = -1;    // colour key and filtering

class TImage;

// Null, with a line on standard output, when the file is missing or unreadable.
Ref<TImage> LoadImageFile(const std::string& path, int flags = IMAGE_DEFAULT);
// A picture from RGBA pixels in memory (row-major, 4 bytes a pixel).
Ref<TImage> CreateImageFromPixels(int width, int height, const unsigned char* rgba, int flags = IMAGE_DEFAULT);

void SetImagePivot(const Ref<TImage>& image, float x, float y);
void CentreImagePivot(const Ref<TImage>& image);
int GetImageWidth(const Ref<TImage>& image);
int GetImageHeight(const Ref<TImage>& image);
float GetImagePivotX(const Ref<TImage>& image);
float GetImagePivotY(const Ref<TImage>& image);
// The path the picture was loaded from ("" for one made in memory).
std::string GetImagePath(const Ref<TImage>& image);
