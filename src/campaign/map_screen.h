// The campaign map: the painted land of twelve tiles that the player scrolls by dragging
// or with the arrow keys, a point on every level reached, the wizard walking to the
// current level, the land's effects (volcano smoke, lava, water, rivers, snow, fog,
// clouds), and the buttons that start the level, open the research shop or go back.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/screen.h"
#include "platform/list.h"
#include "platform/object.h"

class TDim;
class TImage;
class TResPanel;
class TImageFont;

// One level's place on the map.
class TMapPoint : public TObject {
 public:
  int x = 0, y = 0;  // map coordinates
  int n = 0;         // level number, from 1
  float per = 0;     // cross-fade between the point picture and the wizard
  Ref<TMapPoint> nextPoint;
  int partTime = 0;  // clock of the next burst of trail sparkles

  virtual void draw();
  virtual void update();
  // The wizard's trail from here to nextPoint.
  virtual void Generate();
};

constexpr int kMapRows = 3;
constexpr int kMapColumns = 4;
constexpr int kMapRivers = 11;
// The map's tiles stand on a fixed grid of this many points.
constexpr int kMapTileGrid = 1024;

class TMapScreen : public TEkran {
 public:
  TMapScreen();

  Ref<TList<TMapPoint>> mapPoints = NewList<TMapPoint>();
  std::array<std::array<Ref<TImage>, kMapColumns>, kMapRows> mapImg{};
  int width = 0, height = 0;
  std::array<Ref<TResPanel>, 4> res{};  // wood, food, gold, rock: the profile's stock
  std::vector<Ref<TDim>> waterDims;
  std::array<std::vector<Ref<TDim>>, kMapRivers> riverDims{};  // river1Dims ... river11Dims
  std::vector<Ref<TDim>> lavaDim;
  std::vector<Ref<TDim>> fogDim;
  float startX = 0, startY = 0;
  int mHoldTime = 0;
  int mHolded = 0;
  int vulcanoTime = 0, lavaTime = 0, waterTime = 0, riverTime = 0, snowTime = 0, fogTime = 0,
      cloudTime = 0;
  int pomHit = 0;

  // The level panel, as the game screen draws it (its plate, font and word).
  Ref<TImage> levelPanel;
  Ref<TImageFont> timeFont;
  std::string txtLevel;

  void setup() override;
  void draw() override;
  void update() override;

  virtual Ref<TMapPoint> GetMapPointByNumber(int n);
  virtual void _SetupPoints();
  virtual void _SetupMap();
  virtual void _SetupResources();
  virtual void _setupGUI();
  virtual void _setupDims_Water();
  // River i from 1 to 11.
  virtual void _setupDims_River(int i);
  virtual void _setupDims_Lava();
  virtual void _setupDims_Fog();
  virtual void ResetScrolling();
  virtual void _drawMap();
  virtual void _drawPoints();
  virtual void _drawResources();
  virtual void _drawLevelInfo();
  virtual void _updateScroll();
  virtual void _updateRes();
  virtual void ____updateVulcano();
  virtual void ____updateLava();
  virtual void ____updateWater();
  virtual void ____updateRivers();
  virtual void ____updateWinter();
  virtual void ____updateFog();
  virtual void ____updateClouds();
  virtual void _updateEffects();
  virtual void _updatePoints();
  virtual void _prepareResources();
  virtual void _prepareLocation();
  virtual void prepare();
  virtual int mainLoop();
  virtual void goPlay();
  virtual void goShop();
  virtual void goExit();
  virtual void Move(int dx, int dy);
};

extern Ref<TMapScreen> mapScreen;
// The point picture and the wizard, loaded by the map's set-up.
extern Ref<TImage> mapPointImage;
extern Ref<TImage> wizardImage;

// Where the volcano's crater smokes, in map coordinates.
constexpr int kVolcanoX = 2206, kVolcanoY = 366;

// An effect point list ("dims::i" points "dims::d1" ...) in map coordinates; a missing
// file is an empty list.
std::vector<Ref<TDim>> LoadMapDims(const std::string& path);

// Back to the start: no map, no pictures.
void ResetMapScreen();
