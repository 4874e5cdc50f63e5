// Falling leaves: each drifts down from above the canvas, turning, and leaves the list
// once it has fallen below it. They move only while they are drawn, so they stand still
// while another screen runs.
#pragma once

#include "platform/list.h"
#include "platform/object.h"

class TImage;

class TLeaf : public TObject {
 public:
  float x = 0, y = 0;
  float rot = 0;  // degrees
  float s = 0;    // scale
  int n = 0;      // picture 0 to 3 of leafImages
  float adRot = 0;  // degrees per frame
  float ady = 0;    // points per frame

  // A new leaf at x, above the canvas, appended to leafList.
  static Ref<TLeaf> CreateLeaf(float x);
  // Moves on, then draws shifted by dx.
  virtual void draw(float dx);
  virtual void update();

  // Its place in leafList, so that it removes itself without a search.
  WeakRef<TLink<TLeaf>> link;
};

constexpr int kLeafImages = 4;
extern Ref<TImage> leafImages[kLeafImages];
extern Ref<TList<TLeaf>> leafList;

// Every leaf of leafList drawn (and moved) shifted by dx.
void DrawLeaves(float dx);
// The leaves' share of the loading table; they need nothing loaded of their own.
void SetupFrame();
// No leaves, no leaf pictures.
void ResetLeaves();
