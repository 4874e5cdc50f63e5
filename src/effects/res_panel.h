// Resource panels: the four counters (wood, food, gold, rock) in the top-left corner of
// the game screen, the map and the mini-game, which slide in from above and count toward
// their target. Resource flyers: a collected resource flying on a curve to its panel with
// a trail of sparks, adding its amount when it arrives.
#pragma once

#include <array>

#include "platform/list.h"
#include "platform/object.h"

class TChip;
class TImage;
class TImageFont;

constexpr int kResourceCount = 4;

class TResPanel : public TObject {
 public:
  int n = 0;          // resource 0..3
  float x = 0, y = 0;  // left edge (fixed), top edge (set by the slide)
  float y1 = 0, y2 = 0, my = 0;  // the slide's start, end and control value
  float per = 0;
  float alpha = 0;
  int time = 0;    // clock before which the slide and the counting wait
  int state = 0;   // 0 never shown, 1 sliding in or shown, 2 sliding out
  int v = 0;       // the value shown
  float onp = 0, donp = 0;  // flash of the number and its target
  int showingProfileRes = 0;
  int showingGnomeGameRes = 0;
  int timer = 0;   // clock of the next counting step
  int dv = 0;      // the target

  virtual void draw(float alphaFactor);
  virtual float GetPointX();
  virtual float GetPointY();
  virtual int GetMyValue();
  virtual void _update_show();
  virtual void _update_Hide();
  virtual void _update_Count();
  virtual void update();
  virtual void Add(int amount);
  virtual void Show(int delay);
  virtual void Hide(int delay);

  // Called on the type.
  static Ref<TResPanel> CreateNew(int x, int n, int showProfile);
};

class TFlyer : public TObject {
 public:
  Ref<TChip> chip;  // its res and resQ are what flies
  float x = 0, y = 0;
  float lastX = 0, lasty = 0;  // where the trail was last laid
  float x1 = 0, y1 = 0;
  float x2 = 0, y2 = 0;  // the target panel's point at creation
  float mx = 0, my = 0;
  float per = 0;
  int isGnome = 0;  // 1: credits the mini-game's level
  int bylo = 0;     // 1 once the flight has reached its end
  int timer = 0;    // clock of the next trail burst

  virtual void draw();
  virtual void update();
  // The arrival: the amount credited once, the flyer out of its list, "coins".
  virtual void destroy();

  // Its place in flyerList, so that removal needs no search.
  WeakRef<TLink<TFlyer>> link;
};

// The panels' pictures and fonts: resIcons by resource, the counter plate, and the
// number's fonts, largest first: a number takes the largest in which it fits the plate's
// window (up to 9999 the first, to 99999 the second).
extern std::array<Ref<TImage>, kResourceCount> resIcons;
extern Ref<TImage> resCounterImage;
inline constexpr std::array<int, 3> kResFontSizes{22, 18, 15};
extern std::array<Ref<TImageFont>, kResFontSizes.size()> resFonts;
void LoadResPanelImages();

extern Ref<TList<TFlyer>> flyerList;

// The mini-game as the panels and flyers see it. The mini-game sets gnomGameLink to
// itself when it is made; Null: there is none, its flyers credit nothing.
class TGnomGameLink {
 public:
  virtual ~TGnomGameLink() = default;
  // `res`[n]: its panel of resource n, Null for any other n.
  virtual Ref<TResPanel> GetRes(int /*n*/) { return nullptr; }
  // Entry n of its level's haul (`TGnomLevel.res`), Null without a level or outside 0..3.
  virtual int* GetLevelRes(int /*n*/) { return nullptr; }
};
extern Ref<TGnomGameLink> gnomGameLink;

// A flyer from (x, y) to the game screen's panel of the chip's resource (the mini-game's
// for the gnome one). A chip whose resource is not 0..3 sends nothing: Null.
Ref<TFlyer> CreateResourceFlyer(const Ref<TChip>& chip, int x, int y);
Ref<TFlyer> CreateGnomeResourceFlyer(const Ref<TChip>& chip, int x, int y);
// Moves every flyer; called from the drawing of the game screen and the mini-game.
void UpdateResourceFlyers();
// Every flyer dropped uncredited.
void ClearResourceFlyers();
// One burst of trail sparks along the segment, coloured by resource (no sparks for any
// other kind).
void AddResourceTrail(float fromX, float fromY, float toX, float toY, int kind);

// Back to the start of the run (for tests).
void ResetResPanels();
