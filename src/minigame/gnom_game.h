// The gnome mini-game: a shooting gallery over a wide landscape of six layers that pans
// with the pointer. Gnomes pop up at twelve places and duck away again; a click throws a
// spinning stick, and a gnome it lands on sends a resource flying to the panels. Once
// the level's gnomes have all come out, the level is won.
#pragma once

#include <array>
#include <string>

#include "app/screen.h"
#include "platform/list.h"
#include "platform/object.h"

class TImage;
class TGnomGameLink;
class TResPanel;

inline constexpr int kGnomLayerCount = 6;

// A mini-game level and its running tally.
class TGnomLevel : public TObject {
 public:
  int minInterwal = 0, maxInterwal = 0;  // ms before the next gnome pops up
  int gnomes = 0;      // still to be released
  int allGnomes = 0;   // as read
  int shots = 0;
  int showedGnomes = 0;
  std::array<int, 4> res{};  // wood, food, gold, rock collected
  int gnomesHit = 0;
};

// A level file: "level::interwal" (min, max) and "level::gnomes". A missing file is a
// level of 0 gnomes.
Ref<TGnomLevel> LoadGnomeLevel(const std::string& path);

// An object on a landscape layer.
class TPO : public TObject {
 public:
  int layer = 0;
  float baseX = 0, baseY = 0;  // layer coordinates
  virtual void draw(float dx) { (void)dx; }
};

// A picture on a layer, pivot at its top-left corner.
class TPP : public TPO {
 public:
  Ref<TImage> img;
  void draw(float dx) override;
};

// A place where a gnome pops up.
class TPSpot : public TPO {
 public:
  int side = 0;       // gnome picture 0..2
  float scale = 1;
  int state = 0;      // 0 free, 1 shown, 2 waiting, 3 hit, 4 hiding
  float lastDrawX = 0;
  int time = 0;       // clock deadline of the current state
  int blinks = 0;

  void draw(float dx) override;
  virtual void _updateNone() {}
  virtual void _updateShow();
  virtual void _updateWait();
  virtual void _updateDead();
  virtual void _updateHide();
  virtual void update();
  virtual void Hit();
  virtual void show();
  virtual int isOver(float dx);
  virtual int isOver2(float dx, float x, float y);
  virtual int isFree();
  virtual int isClickable();
};

class TParalaxLayer : public TObject {
 public:
  Ref<TList<TPO>> images = NewList<TPO>();  // drawn in list order
  int nr = 0;

  virtual float CountAdXByPer(float per);
  virtual void draw(float per);
  virtual void AddImage(const std::string& path, float x, float y);
  virtual Ref<TPSpot> AddSpot(float x, float y, int side, float scale);
};

// A thrown stick, spinning and shrinking away until it lands.
class TLaska : public TObject {
 public:
  float x = 0, y = 0;  // x in layer 0's coordinates
  float s = 1;
  float rot = 0;

  virtual void draw(float dx);
  virtual void update(float dx);
  virtual void destroy(float dx);
  static Ref<TLaska> AddLaska(float x, float y);

  WeakRef<TLink<TLaska>> link;
};

class TGnomGame : public TEkran {
 public:
  TGnomGame();

  std::array<Ref<TParalaxLayer>, kGnomLayerCount> layers;
  Ref<TList<TPSpot>> spots;
  Ref<TList<TLaska>> laski;
  int state = 0;  // 0 begin, 1 play, 2 won
  float movePer = 0, dMovePer = 0;
  Ref<TGnomLevel> level;
  std::array<Ref<TResPanel>, 4> res;
  std::string txtAreYouSureYouWantToEscape;
  int ptime = 0;
  float lastMX = 0;
  int shotTime = 0;
  int showTime = 0;
  int startTime = 0;

  void setup() override;
  void draw() override;
  void update() override;
  virtual void _setupLayers();
  virtual void _setupGUI();
  virtual void _setupRes();
  virtual void _drawGame();
  virtual void _drawResources();
  virtual void _drawLaski();
  virtual void pause();
  virtual void unpause();
  virtual void _updateMove();
  virtual void _updateShowedSpots();
  virtual void _updateRes();
  virtual void _updateSpots();
  virtual void _updateState_Normal();
  virtual void _updateState_Begin();
  virtual void _updateState_End();
  virtual void _updateState();
  virtual void _updateLaski();
  virtual void _prepareSelf();
  virtual void _prepareBegin();
  virtual void prepare();
  virtual int mainloop();
  virtual void goEscape();
  virtual void goMenu();
  virtual void ShowNew();
  virtual Ref<TList<TPSpot>> GetFreeSpotsList();
  virtual void SetLevel(const Ref<TGnomLevel>& newLevel);
  virtual void Win();
};

extern Ref<TGnomGame> gnomGame;
// The stick, pivot centred (loaded by the mini-game's set-up).
extern Ref<TImage> stickImage;
// The three gnome pictures by side, and at index 3 the hit gnome.
extern std::array<Ref<TImage>, 4> gnomeImages;
void LoadGnomeImages();

// The layer's shift for a pan position: per times -500 ... -1024 from back to front.
float LayerShift(int layer, float per);


// What the panels and flyers see of the mini-game (gnomGameLink).
Ref<TGnomGameLink> NewGnomGameLink();

void ResetGnomGameGlobals();
