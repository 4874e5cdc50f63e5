// Captions: the big word pictures that play over the board and the mini-game (get
// ready, go, level completed, no moves, and the unlock notices), each running its own
// animation steps and then removing itself from captionList.
#pragma once

#include "platform/list.h"
#include "platform/object.h"

class TImage;

// Caption kinds, which are also their picture's index in captionImages.
constexpr int CAPTION_GET_READY = 0;
constexpr int CAPTION_GO = 1;
constexpr int CAPTION_LEVEL_COMPLETED = 2;
constexpr int CAPTION_NO_MOVES = 3;
constexpr int CAPTION_UNLOCKED_BUILDING = 4;
constexpr int CAPTION_UNLOCKED_UPGRADE = 5;

class TCaption : public TObject {
 public:
  int n = 0;       // kind = picture index
  float p = 0;     // progress of the current step, 0..1
  float dp = 0;
  float x = 0, y = 0;  // where the picture's pivot stands
  float sx = 0, sy = 0;
  float a = 0;
  float rot = 0;   // degrees
  int typ = 0;
  int startTime = 0;  // clock before which it is neither updated nor drawn
  // The current step's curve; go and level completed keep their base scale in x1, y1.
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0, mx = 0, my = 0;
  float per = 0;   // eased curve parameter
  int count = 0;
  int myStep = 0;
  int infoState = 0;    // the unlock notices' step
  float slideDownY = 0;

  virtual void draw();
  virtual void _update_Caption_Get_Ready_1();
  virtual void _update_Caption_Get_Ready_2();
  virtual void _update_Caption_Get_Ready_3();
  virtual void _update_Caption_Get_Ready();
  virtual void _update_Caption_Go_1();
  virtual void _update_Caption_Go_2();
  virtual void _update_Caption_Go();
  virtual void _update_Caption_Level_Completed_1();
  virtual void _update_Caption_Level_Completed_2();
  virtual void _update_Caption_Level_Completed_3();
  virtual void _update_Caption_Level_Completed();
  virtual void _update_Caption_No_Moves();
  virtual void _update_Caption_UnlockInfo();
  virtual void update();
  virtual int isEnd();
  virtual void destroy();

  // Its place in captionList, so that removal needs no search.
  WeakRef<TLink<TCaption>> link;
};

constexpr int kCaptionImageCount = 6;
extern Ref<TImage> captionImages[kCaptionImageCount];
extern Ref<TList<TCaption>> captionList;

Ref<TCaption> ShowGetReadyCaption(int delay);
Ref<TCaption> ShowGoCaption(int delay);
Ref<TCaption> ShowLevelCompletedCaption(int delay);
Ref<TCaption> ShowNoMovesCaption();
// n is CAPTION_UNLOCKED_BUILDING or CAPTION_UNLOCKED_UPGRADE.
Ref<TCaption> ShowUnlockCaption(int n, int delay);

void UpdateCaptions();
void DrawCaptions();
void ClearCaptions();
void LoadCaptionImages();

// Back to the start of the run: no captions, no pictures (for tests).
void ResetCaptions();
