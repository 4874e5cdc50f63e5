// The game screen: one level of the match-three game played from its opening (the cells
// flying in) to its end (won, lost, or left through the pause). The one object, mainGame,
// is made at start-up and lives for the whole run; every level is handed to it with
// SetData and played by mainLoop.
#pragma once

#include <array>
#include <string>

#include "app/screen.h"
#include "match3/level.h"
#include "match3/main_game_link.h"
#include "platform/list.h"
#include "platform/object.h"

class TChip;
class TDim;
class THint;
class TImage;
class TImageFont;
class TM3Pair;
class TParticleList;
class TResPanel;
class TTile;
class TWorm;

Ref<TParticleList> NewParticleList();  // effects/particles.h

// Game states.
constexpr int GAME_NORMAL = 0;
constexpr int GAME_BEGIN = 1;
constexpr int GAME_WIN = 2;
constexpr int GAME_ICON_BACK = 9;
constexpr int GAME_SHUFFLE = 10;
constexpr int GAME_SHUFFLE2 = 21;
// The power-up states: armed (hammer, red, blue, green, yellow potion, lightning) or
// running (the worm, the chip exchange).
constexpr int GAME_HAMMER = 11;
constexpr int GAME_WORM = 12;
constexpr int GAME_EXCHANGE = 13;
constexpr int GAME_RED = 14;
constexpr int GAME_BLUE = 15;
constexpr int GAME_GREEN = 16;
constexpr int GAME_YELLOW = 18;
constexpr int GAME_LIGHTNING = 20;

// A pair of cells (the chip exchange keeps them).
class TTileCon : public TObject {
 public:
  Ref<TTile> tile1;
  Ref<TTile> tile2;
};
Ref<TTileCon> CreateTileCon(const Ref<TTile>& a, const Ref<TTile>& b);

class TMainGame : public TEkran, public TMainGameLink {
 public:
  TMainGame();

  Ref<TImage> arrow, backgroundImg, powerUpBack, levelPanel;
  Ref<TImage> timeBar, timeBarFrame, timeBack, timeBar2;
  Ref<TParticleList> backParticles = NewParticleList();
  std::array<Ref<TResPanel>, 4> res{};
  Ref<TImageFont> font1, font2, timeFont, levelFont;
  Ref<TLevel> level;
  int state = GAME_NORMAL;
  Ref<TTile> over;
  Ref<TTile> picked;
  Ref<TList<TM3Pair>> pairsList = NewList<TM3Pair>();
  int tilesCount = 0;
  int summaryTime = 0;
  int gameMode = 0;
  int hourGlassTime = 0;
  float blinkA = 0, dBlinkA = 0;
  float frameA = 0, dFrameA = 0;
  std::array<Ref<TImage>, 4> frameImg{}, frameOuter{}, frameInner{};
  Ref<TImage> hammerImg, redPotionImg, bluePotionImg, greenPotionImg, yellowPotionImg, handImg;
  int timeCash = 0, timeTile = 0, timeTime = 0, timeCounter = 0;
  Ref<THint> hint;
  int hintTime = 0;
  std::array<std::string, 10> backUrls{};
  Ref<TImage> background;
  std::string txtTime, txtLevel;
  std::array<Ref<TDim>, 10> pwrDim{};
  std::array<Ref<TDim>, 11> waterDims{};
  int ScreenStep1 = 171;
  int effectTime = 0, waterTime = 0;
  int hx = 0, hy = 0, holded = 0;
  float pickPer = 0, dPickPer = 0;
  int lightUpStartTime = 0;
  int overPowerUp = -1;
  int tilesFree = 0, scrollsFree = 0, nothingHappens = 0;
  int genPartTime = 0;
  int shuffleTime = 0;
  int lightning = 0;
  Ref<TList<TTileCon>> pomListCons = NewList<TTileCon>();
  Ref<THint> tempHint;
  // The running worm, or Null.
  Ref<TWorm> worm;

  // TEkran
  void setup() override;
  void draw() override;
  void update() override;

  // set-up
  virtual int _setupBackgroundsUrls();
  virtual int _setupRes();
  virtual int _setupPowerUps();
  virtual int _setupPowerUpsDims();
  virtual int _setupRiverDims();
  virtual int _setupViolDims();

  virtual int AddScore(int points);

  // drawing (main_game_draw.cpp)
  virtual int _drawBack();
  virtual int _drawStageEffect_Town();
  virtual int _drawStageEffect_Desert();
  virtual int _drawStageEffect_Jungle();
  virtual int _drawStageEffect_Vulcano();
  virtual int _drawStageEffect_Start();
  virtual int _drawStageEffect_Montains();
  virtual int _drawStageEffect_Caves();
  virtual int _drawBackEffects();
  virtual int _drawTiles();
  virtual int _drawChips();
  virtual int _drawChest();
  virtual int _drawFrameLeft(const Ref<TTile>& cell, int r, int c);
  virtual int _drawFrameRight(const Ref<TTile>& cell, int r, int c);
  virtual int _drawFrameUp(const Ref<TTile>& cell, int r, int c);
  virtual int _drawFrameDown(const Ref<TTile>& cell, int r, int c);
  virtual int _drawFrameOuter_LeftUp(const Ref<TTile>& cell, int r, int c);
  virtual int _drawFrameOuter_RightUp(const Ref<TTile>& cell, int r, int c);
  virtual int _drawFrameOuter_LeftDown(const Ref<TTile>& cell, int r, int c);
  virtual int _drawFrameOuter_RightDown(const Ref<TTile>& cell, int r, int c);
  virtual int _drawFrameInner_LeftUp(const Ref<TTile>& cell, int r, int c);
  virtual int _drawFrameInner_RightUp(const Ref<TTile>& cell, int r, int c);
  virtual int _drawFrameInner_RightDown(const Ref<TTile>& cell, int r, int c);
  virtual int _drawFrameInner_LeftDown(const Ref<TTile>& cell, int r, int c);
  virtual int _drawFrameParts(const Ref<TTile>& cell, int r, int c);
  virtual int _drawFrame();
  virtual int _drawLevel();
  virtual int _drawMyText(const std::string& text, float x, float y, int r, int g, int b);
  virtual int _drawResources();
  virtual int _drawActivePowerUp();
  virtual int _drawTime();
  virtual int _drawCaptions();
  virtual int _drawHint();
  virtual int _drawLevelInfo();
  virtual int _drawWorm();
  virtual int _drawTilesConnections();
  // 1 outside the grid or on a hole.
  virtual int isTileEmpty(int r, int c);
  virtual int isNotTileEmpty(int r, int c);
  // Whether a hole at (r, c) closes the frame round the corner of its two named neighbours.
  virtual int isTileInnerFrame_LeftUp(int r, int c);
  virtual int isTileInnerFrame_RightUp(int r, int c);
  virtual int isTileInnerFrame_LeftDown(int r, int c);
  virtual int isTileInnerFrame_RightDown(int r, int c);
  // The time bar, the level plate, the board frame and the armed power-ups' cursors
  // (set-up). The hint and the power-up bar draw themselves
  // (main_game_hints.cpp, power_up_bar.cpp).
  void LoadDrawingPictures();

  // the board's steps
  virtual int _updateChipsCreation();
  virtual int _updateTilesSwap();
  // Aimed at the cell under the mouse (`over`): its row, or every chip of its chip's kind
  // (not a power-up chip), sparkles; a left press blasts the row (BombLine) or sends those
  // chips off (DeleteAllChipsByType). Nothing in the game runs them yet.
  virtual int _updateTiles_PowerUpLine();
  virtual int _updateTiles_PowerUpDeleteChipType();
  virtual int _updateTilesOver(int allowSwap);
  virtual int _updatePicked();
  virtual int _updatePairs();
  virtual int _updateChipsFall();
  virtual int _updateBlask();
  virtual int _updateTime();
  virtual int _updateLightUpStart();
  virtual int _updateLightUp();
  virtual int _updateHint();

  // states
  virtual int _update_STANDARD();
  virtual int _updateBlink();
  virtual int _update_STATE_Normal(int withClock);
  virtual int _update_STATE_Begin();
  virtual int _update_STATE_Win();
  virtual int _update_STATE_Shuffle();
  virtual int _update_STATE_Shuffle2();
  virtual int _updateState();
  virtual int _updateRes();
  virtual int _updateWorm();
  virtual int _updateCaptions();
  virtual int _updateFrameAlpha();

  virtual int LightUpTiles();
  virtual Ref<THint> FindHint();
  virtual Ref<THint> FindHint_Move(int r1, int c1, int r2, int c2);
  virtual Ref<TTile> GetTileByVector(const Ref<TTile>& cell, int dr, int dc);
  virtual int CheckDistance(int x0, int y0, int x1, int y1);

  virtual int FallChip(const Ref<TTile>& cell);
  virtual int FallChipLeft(const Ref<TTile>& cell);
  virtual int FallChipRight(const Ref<TTile>& cell);
  virtual int isMatched(const Ref<TTile>& a, const Ref<TTile>& b);

  virtual int _CheckMatchDown(const Ref<TTile>& cell, const Ref<TList<TChip>>& list, int debug);
  virtual int _CheckMatchUp(const Ref<TTile>& cell, const Ref<TList<TChip>>& list, int debug);
  virtual int _CheckMatchLeft(const Ref<TTile>& cell, const Ref<TList<TChip>>& list);
  virtual int _CheckMatchRight(const Ref<TTile>& cell, const Ref<TList<TChip>>& list);
  virtual int PutPowerUp(const Ref<TTile>& cell, int count);
  virtual int PickTile(const Ref<TTile>& cell);
  virtual int TilesAreNeighbors(const Ref<TTile>& a, const Ref<TTile>& b);
  virtual int SwapTiles(const Ref<TTile>& a, const Ref<TTile>& b);
  // 1 when both cells hold chips that a swap may move (free, able to move, not special).
  virtual int CanSwapChips(const Ref<TTile>& a, const Ref<TTile>& b);

  virtual int SetData(const Ref<TLevel>& newLevel);
  virtual int ResetHint();
  virtual int _prepareSelf();
  virtual int _prepareBegin();
  virtual int _prepareCleans();
  virtual int _preparePowerUps();
  virtual int _prepareRes();
  virtual int prepare();
  virtual int mainLoop();
  virtual float CountHourglassPer();
  virtual float CountVX(float a, float b);
  virtual float CountVY(float a, float b);
  virtual int CountTiles();
  // The shuffles give 1 when the chips flew off, 0 when the level has no chip kind to
  // deal again (the board then stays as it is).
  virtual int Shuffle(int withCaption);
  virtual int Shuffle2(int withCaption);
  virtual int CHECK_MOVES();
  virtual int HideHint();
  virtual int ShowTutorial();
  virtual int goMenu();
  virtual int goLandScreen();
  virtual int goMainMenu();
  virtual int goRestart();
  virtual int Win();
  virtual int Lose();

  // The power-up bar (power_up_bar.cpp) and the ten power-ups (power_ups.cpp).
  virtual int _updatePowerUps();
  virtual int _drawPowerUps();
  virtual int DropActPowerUp();
  virtual int isPowerUpActive();
  // Runs the power-up of a full slot n that was clicked.
  virtual int UsePowerUp(int n);
  // The step of an armed or running power-up state.
  virtual int _updatePowerUpState();
  virtual int _updatePickAxeOver();
  virtual int _updatePickAxeOverOnTile(int r, int c);
  // The worm's last stop: ends the worm's own state, and no other.
  virtual int WormFinished();
  // An armed icon is flying back into slot n.
  virtual int IsIconFlyingTo(int n);
  virtual int UseHammer();
  virtual int UseWorm();
  virtual int UseMushroom1();
  virtual int UseRedPotion();
  virtual int UseBluePotion();
  virtual int UseGreenPotion();
  virtual int UseMushroom2();
  virtual int UseYellowPotion();
  virtual int UsePurplePotion();
  virtual int UseLightning();
  virtual int _update_STATE_Armed();
  virtual int _update_STATE_Worm();
  virtual int _update_STATE_Mushroom1();
  virtual int _update_STATE_WaitSimpleObject();
  virtual int UseOnTile_Hammer();
  virtual int UseOnTile_RedPotion();
  virtual int UseOnTile_BluePotion();
  virtual int UseOnTile_GreenPotion();
  virtual int UseOnTile_YellowPotion(const Ref<TList<TChip>>& chips);
  virtual int UseOnTile_Lightning();
  virtual Ref<TList<TChip>> GetAllChipsList();
  virtual Ref<TList<TChip>> GetAllChipsLikeThis(const Ref<TChip>& chip);
  virtual Ref<TList<TChip>> GetAllChipsAtRow(const Ref<TChip>& chip);
  virtual Ref<TList<TChip>> GetAllChipsAtCol(const Ref<TChip>& chip);
  virtual Ref<TList<TChip>> GetAllChipsAtCross(const Ref<TChip>& chip);
  virtual Ref<TList<TChip>> GetAllChipsAtSquare(const Ref<TChip>& chip);
  virtual Ref<TList<TChip>> GetRandomChipsList();
  // A random share f of the chips on cells without chest or chain; Null for none.
  virtual Ref<TList<TChip>> GetRandomChipsList2(float f);
  virtual Ref<TChip> GetRandomChipFromTheList(const Ref<TList<TChip>>& list);

  // The power-up chips (power_up_chips.cpp).
  virtual int PowerUpTile(const Ref<TTile>& cell, const Ref<TChip>& chip);
  virtual int FireDynamite(const Ref<TTile>& cell);
  virtual int FireBomb(const Ref<TTile>& cell);
  virtual int FireLightning(const Ref<TTile>& cell);
  virtual int FireTwirl(const Ref<TTile>& cell);
  virtual int Bomb(const Ref<TTile>& cell, int radius);
  virtual int DynamiteTile(int r, int c);
  virtual int BombTile(int r, int c, int delay, int unused);
  virtual int BombTileLine(int r, int c, int delay);
  virtual int Dynamite(const Ref<TTile>& cell);
  virtual int BombBig(int r, int c);
  virtual int BombLine(const Ref<TTile>& cell);
  virtual int DeleteAllChipsByType(const Ref<TChip>& chip);

  // One frame of mainLoop: clear, update, draw, present, then the loop's own reads.
  // True when the level has ended.
  bool RunFrame();

  // Every cell of the grid, rows from 0, in each row columns from 0.
  template <class F>
  void EachCell(F f) {
    if (!level) return;
    Ref<TLevel> keep = level;
    for (int r = 0; r < keep->rows; ++r)
      for (int c = 0; c < keep->cols; ++c)
        if (const Ref<TTile>& cell = keep->TileAt(r, c)) f(cell);
  }

  // TMainGameLink
  Ref<TTile> GetPicked() override;
  float GetPickPer() override { return pickPer; }
  Ref<TList<TM3Pair>> GetPairsList() override { return pairsList; }
  Ref<TList<TChip>> CheckMatch(const Ref<TTile>& cell, int debug) override;
  int MatchChips(const Ref<TList<TChip>>& chips) override;
  int CheckMatchWithDestroy(const Ref<TTile>& cell) override;
  int FirePowerUp(int id, const Ref<TTile>& cell) override;
  int isCollectingForPowerUps() override;
  Ref<TDim> GetPowerUpDim(int slot) override;
  Ref<TLevel> GetLevel() override { return level; }
  Ref<TResPanel> GetRes(int n) override;

 private:
  // Set by Lose: the level ended inside this frame's state step, which stops there.
  bool stepEnded_ = false;
  // The chip that was picked: the pick is forgotten once its chip leaves the cell.
  WeakRef<TChip> pickedChip_;
  void ForgetLostPick();
  // The no-moves test found nothing and could not shuffle: it waits for the board to change.
  bool noMovesLeft_ = false;
  int ShuffleOut(int withCaption, bool keepLocked, int shuffleState);
  int DealAfterShuffle(bool keepLocked);
  void DeveloperKeys();
};

extern Ref<TMainGame> mainGame;
