// A chip: one piece on the board, a copy of one kind of the chip table. It lies in one
// cell, animates only its offset from the cell's centre, and asks its cell whether it
// can move on. Its destruction (styles, collection, bursts) is in chip_destroy.cpp.
#pragma once

#include <memory>
#include <string>

#include "platform/list.h"
#include "platform/object.h"

class TImage;
class TRGB;
class TTile;
class TM3Pair;
class TFlyingChip;

// Chip states.
constexpr int CHIP_IDLE = 0;
constexpr int CHIP_FALLING = 1;
constexpr int CHIP_LANDING = 2;
constexpr int CHIP_DESTROY = 3;
constexpr int CHIP_CREATE = 4;
constexpr int CHIP_FALLING_LEFT = 5;
constexpr int CHIP_FALLING_RIGHT = 6;
constexpr int CHIP_JUST_LANDED = 7;

class TChip : public TObject, public std::enable_shared_from_this<TChip> {
 public:
  TChip();

  // What every frame reads of every chip comes first, so that it shares a cache line or
  // two instead of being spread over the whole chip.
  int id = 0;
  int state = CHIP_IDLE;
  int startShake = 0;
  float drawX = 0, drawY = 0;
  float vy = 0;
  float vx = 0;
  // Back link: the flight carries the chip.
  WeakRef<TFlyingChip> _flyingChip;
  // Back link: the level owns the cells, and a chip may outlive its cell in a flight.
  WeakRef<TTile> tile;
  // The swap the chip is in; the game screen's list of swaps owns it.
  WeakRef<TM3Pair> pair;
  Ref<TChip> changeChipTo;
  Ref<TImage> glowImg;
  Ref<TImage> img;
  Ref<TImage> img1, img2;
  Ref<TRGB> rgb;
  int res = 0;
  int resQ = 0;
  int Collect = 0;
  float collectA = 1;
  float shakeP = 0;
  float dShakeP = 0;
  int shakeSwitch = 0;
  int onceStoped = 0;
  float destrPer = 0;
  float scale = 1;
  float alpha = 1;
  float changeA = 0;
  float landVY = 0;
  float glowA = 0, dGlowA = 0;
  float rot = 0;
  int pomKier = 0;
  float mySpecRot = 0;
  float myRotLastX = 0, myRotLastY = 0;
  int pomTime = 0;
  float lastPX = 0, lastPY = 0;
  int byloDestroy = 0;
  int destrTime = 0;
  int partTime = 0;
  int destroyType = 0;
  int shakePart = 0;
  float shakeSpeed = 0;
  float shakeRot = 0;
  float shakeX = 0, shakeY = 0, shakeDX = 0, shakeDY = 0, shakeMX = 0, shakeMY = 0;
  int noCollectAtDistroy = 0;
  int iAmFlyingToPowerUp = -1;
  // 1 once this power-up chip has fired: it fires only once.
  int fired = 0;

  virtual Ref<TChip> Copy();
  virtual int Shake(int target);
  virtual int ShakeStop();
  virtual float ShakeRotAdd();
  virtual float ShakeAdX();
  virtual float ShakeAdY();
  virtual int ChangeMeToProperRes(const Ref<TObject>& profile);
  virtual int ChangeMe(const Ref<TChip>& chip);
  virtual int CreateMe();
  virtual int Fall();
  virtual int FallLeft();
  virtual int FallRight();
  virtual int Land();
  virtual int LandNow();
  virtual int FlyOut();
  virtual int SendDown();
  virtual int drawChanging();
  virtual int drawGlow();
  virtual int draw();
  virtual Ref<TImage> GetMyImg();
  virtual int _GenerateWaitForRedPotionParticles();
  virtual int _GenerateWaitForBluePotionParticles();
  virtual int _GenerateWaitForGreenPotionParticles();
  virtual int _GenerateWaitForYellowPotionParticles(int x, int y);
  virtual int _GenerateCollectParticles();
  virtual int _GenerateFireWorksBlastParticles();
  virtual int _GenerateWaitForColorParticles();
  virtual int _GenerateStandardDestroy();
  virtual int _GenerateSmallBombDestroy();
  virtual int _GenerateBombDestroy();
  virtual int _GenerateLineDestroy();
  virtual int _GenerateRocketDestroy();
  virtual int _GenerateSquareDestroy();
  virtual int _GenerateDestroyRow_Poziomo_Left(float p);
  virtual int _GenerateDestroyRow_Poziomo_Right(float p);
  virtual int _GenerateDestroyCol_Pionowo_Up(float p);
  virtual int _GenerateDestroyCol_Pionowo_Down(float p);
  virtual int _GenerateDestroyCross_Poziomo_Left(float p);
  virtual int _GenerateDestroyCross_Poziomo_Right(float p);
  virtual int _GenerateDestroyCross_Pionowo_Up(float p);
  virtual int _GenerateDestroyCross_Pionowo_Down(float p);
  virtual int Destroy_Boom();
  virtual int Destroy_Standard();
  virtual int Destroy_Bombed();
  virtual int Destroy_Odpad();
  virtual int Destroy_Square();
  virtual int Destroy_SmallBomb();
  virtual int Destroy_CollectResource();
  virtual int Destroy_CollectPowerUp();
  virtual int Destroy_RowPoziomo_Left();
  virtual int Destroy_RowPoziomo_Right();
  virtual int Destroy_ColPionowo_Up();
  virtual int Destroy_ColPionowo_Down();
  virtual int Destroy_CrossFirePoziomo_Left();
  virtual int Destroy_CrossFirePoziomo_Right();
  virtual int Destroy_CrossFirePionowo_Up();
  virtual int Destroy_CrossFirePionowo_Down();
  virtual int _update_STATE_Falling();
  virtual int _update_STATE_JustLanded();
  virtual int _update_STATE_Falling_Left();
  virtual int _update_STATE_Falling_Right();
  virtual int _update_STATE_Land();
  virtual int _update_STATE_Destroy();
  virtual int _update_STATE_Create();
  virtual int _updateShake();
  virtual int update();
  virtual int CountPosition();
  // draw() by the cell that holds the chip and is its back link: its place is counted
  // from `cell` without locking the link.
  int DrawInCell(const TTile& cell);
  virtual int Destroy(int delay, int style, int noCollect);
  virtual int CanMove();
  // CanMove for a chip whose caller holds its cell as `cell`: no lock of the back link.
  int CanMoveIn(const Ref<TTile>& cell);
  virtual int isPowerUp();
  virtual int isFree();
  virtual int isHappening();
  virtual int isMoving();
  virtual int isSpecialChip();
  virtual int CheckChipCantFallAnymore();
  virtual int CheckIfToCollect();
  virtual int CheckIfToCollect_End();
  virtual int ChangeTo(const Ref<TChip>& chip);
  virtual int KILL();

 private:
  // The swell-and-shrink of the destruction styles, and its turning variant.
  void SwellAndShrink();
  void SwellShrinkAndTurn();
  // Progress of a style by step·frameDelta, clamped at 1; true on the frame that reaches 1.
  bool AdvanceDestruction(float step);
  // A burst every `ms` of the clock.
  bool BurstDue(int ms);
  // The chip's cell still holds it (it has not left the board).
  bool OnBoard();
  // The chip's own reference, held across a step that may take it out of its cell.
  Ref<TChip> Keep();
  // CountPosition from the chip's cell (Null: none), and draw() after it.
  void PlaceFrom(const TTile* cell);
  int DrawPlaced();
};

// The chip kinds of the chip table, in table order.
extern Ref<TList<TChip>> chipPrototypes;

// Reads "data/chips.txt" from the content folder into a new prototype list.
void LoadChipPrototypes();
// The same reader on a table at any path (the tests' and the fuzzer's way in).
void LoadChipPrototypesFrom(const std::string& path);
Ref<TChip> FindChipPrototype(int id);
Ref<TChip> NewChipById(int id);
