// The pictures of the GUI: a whole picture, or a named sprite cut from a texture atlas
// described by a list file beside the atlas picture.
#pragma once

#include <memory>
#include <string>

#include "platform/list.h"
#include "platform/object.h"

class TImage;
class TImg;

// One texture atlas and its sprites.
class TImgTexture : public TObject, public std::enable_shared_from_this<TImgTexture> {
 public:
  Ref<TList<TImg>> imgs = NewList<TImg>();  // in list-file order
  Ref<TImage> img;                          // the atlas picture
  std::string url;                          // upper-cased path; empty until found
  std::string key;                          // the file it was loaded from, for lookups

  // Reads the picture and its list file (the picture's path with ".txt").
  virtual void loadTex(const std::string& path, int flags);
  // The sprite of that name (trimmed, any letter case), Null when not listed.
  virtual Ref<TImg> getImg(const std::string& name);
};

// A drawable picture: a whole picture (image set) or a sprite of an atlas (tex set).
// A sprite is shared by all its users, so a pivot set on it holds for all of them.
class TImg : public TObject {
 public:
  WeakRef<TImgTexture> tex;  // the atlas lives in atlasList for the whole run
  Ref<TImage> image;
  std::string name;          // upper-cased sprite name
  float x = 0, y = 0;        // the sprite's corner in the atlas picture
  float w = 0, h = 0;
  float hx = 0, hy = 0;      // pivot from the top-left corner

  // Its pivot on the point, turned and scaled by the drawing state.
  virtual void draw(float x, float y);
};

// Every atlas made so far, for the whole run.
extern Ref<TList<TImgTexture>> atlasList;

// "path" or "path|sprite".
Ref<TImg> GetGfx(const std::string& picture, int flags);
Ref<TImg> LoadGfxImage(const std::string& path, const std::string& spriteName, int flags);
Ref<TImgTexture> FindAtlas(const std::string& path);

void DrawImg(const Ref<TImg>& image, float x, float y);
void CentreImgPivot(const Ref<TImg>& image);
void SetImgPivot(const Ref<TImg>& image, float hx, float hy);
float GetImgWidth(const Ref<TImg>& image);
float GetImgHeight(const Ref<TImg>& image);
// The scale (set on both axes) that fits the picture into the box, 1 when it fits.
float FitImageScale(const Ref<TImg>& image, float boxWidth, float boxHeight);

// Empties the font and atlas caches (for tests).
void ResetGuiCaches();
