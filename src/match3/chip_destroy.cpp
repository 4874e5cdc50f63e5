// A chip's destruction: the one request, the styles with their shapes and bursts, the
// collection of the chip's resource or power-up charge, and the waiting effects the armed
// potions and the lightning show on the chips they will hit.
#include <cmath>

#include "app/delta_time.h"
#include "effects/particles.h"
#include "gui/records.h"
#include "match3/board_joins.h"
#include "match3/chip.h"
#include "match3/main_game_link.h"
#include "match3/tile.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/strings.h"

namespace {

float Sin(double degrees) { return static_cast<float>(SinDegrees(degrees)); }
float Cos(double degrees) { return static_cast<float>(CosDegrees(degrees)); }

void Particle(int image, float x1, float y1, float x2, float y2, float mx, float my,
              const Ref<TRGB>& rgb, float a1, float a2, float s1, float s2, float r1, float r2,
              int blend, int delay, int life) {
  AddParticle(image, x1, y1, x2, y2, mx, my, rgb, a1, a2, s1, s2, r1, r2,
           blend, delay, life);
}

Ref<TRGB> White() { return NewRGB(255, 255, 255); }
// Base strength for a particle's colour channels. Callers that divide it, as in v / 2 and v / 3,
// do so in whole numbers: 200 gives 100 and 66.
int V() { return RandomInt(200, 250); }

// The trails: where the moving point stands at progress p.
enum class Way { Left, Right, Up, Down };

}  // namespace

// ---- the request ----

int TChip::Destroy(int delay, int style, int noCollect) {
  // A chip in an exchange flight is out of reach until it lands.
  if (isSpecialChip() || state == CHIP_DESTROY || !_flyingChip.expired()) return 0;
  // Nothing is written until the guard above has passed, so a second request during a running
  // destruction changes neither its style nor its delay. The state changes at once, even with a
  // delay: CanMove then answers 0 while the chip waits for its time.
  destroyType = style;
  noCollectAtDistroy = noCollect;
  destrTime = GetMillisecondClock() + delay;
  state = CHIP_DESTROY;
  return 0;
}

// Runs each frame while the state is CHIP_DESTROY. It waits for destrTime, lets a chain take the
// hit, reports the match once, then either fires the power-up or moves the chosen style on by one
// step.
int TChip::_update_STATE_Destroy() {
  if (GetMillisecondClock() < destrTime) return 0;
  Ref<TTile> cell = tile.lock();
  // Out of its cell (killed, fired, or its level gone): nothing is left to destroy or
  // collect, however long someone else keeps updating it.
  if (!cell || cell->chip.get() != this) return 0;
  // The cell may hold the last reference to this chip, and both the styles and the power-up path
  // below empty that cell. Without this reference the chip could be freed while its own method
  // still runs.
  Ref<TChip> self = Keep();
  // A chain on the cell takes the hit in place of the chip: the match is reported, the chip goes
  // back to idle and stays where it is. Destroying it takes a new Destroy request.
  if (cell->chain != 0) {
    cell->MatchTile();
    cell->bombTime = 0;
    state = CHIP_IDLE;
    destrTime = 0;
    // A power-up chip kept by its chain may fire again.
    fired = 0;
    return 0;
  }
  // A style runs over many frames, so byloDestroy lets the cell hear of the match on the first one
  // only. A power-up chip skips this report.
  if (byloDestroy == 0) {
    byloDestroy = 1;
    if (!isPowerUp()) cell->MatchTile();
  }
  // A power-up chip plays no style, whatever destroyType says. It fires while still in its cell,
  // and the cell is emptied afterwards only if it still holds this chip, so that a chip put there
  // by the firing is kept.
  if (isPowerUp()) {
    if (mainGameLink) mainGameLink->FirePowerUp(id, cell);
    if (cell->chip.get() == this) cell->chip = nullptr;
    return 0;
  }
  // Numbers without a case, such as 0 and 3, play the standard style.
  switch (destroyType) {
    case 1: Destroy_Odpad(); break;
    case 2: Destroy_Bombed(); break;
    case 4: Destroy_CrossFirePoziomo_Left(); break;
    case 5: Destroy_CrossFirePoziomo_Right(); break;
    case 6: Destroy_CrossFirePionowo_Up(); break;
    case 7: Destroy_CrossFirePionowo_Down(); break;
    case 8: Destroy_Boom(); break;
    case 9: Destroy_RowPoziomo_Left(); break;
    case 10: Destroy_RowPoziomo_Right(); break;
    case 11: Destroy_ColPionowo_Up(); break;
    case 12: Destroy_ColPionowo_Down(); break;
    case 13: Destroy_Square(); break;
    case 14: Destroy_SmallBomb(); break;
    default: Destroy_Standard(); break;
  }
  return 0;
}

// ---- shapes and timing ----

bool TChip::AdvanceDestruction(float step) {
  // destrPer is shared by all the styles and stays at 1 once there, so later calls keep answering
  // true; the collection of a resource relies on that. With frameDelta at 1, a step of 0.05 takes
  // about 20 frames and 0.04 about 25.
  destrPer += step * frameDelta;
  if (destrPer > 1) destrPer = 1;
  return destrPer >= 1;
}

// Scale follows half a sine wave up to progress 0.4, then falls in a straight line to nothing.
// Progress 0.2 gives 1.25, 0.4 gives 1 in both formulas, so there is no jump, 0.7 gives 0.5 and 1
// gives 0.
void TChip::SwellAndShrink() {
  if (destrPer <= 0.4f) scale = 1 + 0.25f * Sin(180 * destrPer / 0.4f);
  else scale = 1 - (destrPer - 0.4f) / 0.6f;
  alpha = 1;
}

void TChip::SwellShrinkAndTurn() {
  SwellAndShrink();
  // Half a turn in all, fast at first and slowing toward the end: at progress 0.5 the chip has
  // already turned about 127 degrees.
  rot = 180 * Sin(90 * destrPer);
}

// Both checks count: KILL clears the link to the cell, while FlyOut empties the cell but leaves
// the link in place.
bool TChip::OnBoard() {
  Ref<TTile> cell = tile.lock();
  return cell && cell->chip.get() == this;
}

// The next time is counted from now, not from the time that was due, so a slow frame yields one
// burst and the missed ones are not made up. partTime belongs to the chip and is shared by its
// styles and its collection.
bool TChip::BurstDue(int ms) {
  const int now = GetMillisecondClock();
  if (now <= partTime) return false;
  partTime = now + ms;
  return true;
}

// ---- the styles ----

int TChip::Destroy_Odpad() {
  // This style has no animation: on its first step the chip is handed over as debris and leaves
  // the board, and its resource is not collected.
  if (!_flyingChip.expired()) return 0;
  Ref<TChip> self = Keep();
  if (self) CallJoin(boardJoins.CreateDebris, self, TruncateToInt(drawX), TruncateToInt(drawY), RandomInt(0, 25));
  KILL();
  return 0;
}

// The order matters: progress moves first, the shape and the burst use the new value, and
// collection comes last because it takes the chip off the board. The KILL after it covers a chip
// with nothing to collect; after a collection it finds no cell and does nothing.
int TChip::Destroy_Standard() {
  Ref<TChip> self = Keep();
  const bool done = AdvanceDestruction(0.05f);
  SwellShrinkAndTurn();
  if (BurstDue(30)) _GenerateStandardDestroy();
  if (done) {
    CheckIfToCollect();
    KILL();
  }
  return 0;
}

// Like the standard style, but slower, without the turn and with a burst every 50 ms instead of
// 30. It collects at the end too.
int TChip::Destroy_Bombed() {
  Ref<TChip> self = Keep();
  const bool done = AdvanceDestruction(0.04f);
  SwellAndShrink();
  if (BurstDue(50)) _GenerateBombDestroy();
  if (done) {
    CheckIfToCollect();
    KILL();
  }
  return 0;
}

int TChip::Destroy_SmallBomb() {
  Ref<TChip> self = Keep();
  const bool done = AdvanceDestruction(0.05f);
  SwellShrinkAndTurn();
  if (BurstDue(30)) _GenerateSmallBombDestroy();
  if (done) {
    CheckIfToCollect();
    KILL();
  }
  return 0;
}

int TChip::Destroy_Boom() {
  // The chip may leave its cell before the last burst is made. That burst still works, since drawX
  // and drawY keep their values and _update_STATE_Destroy holds a reference to the chip. Nothing
  // is collected and the scale is left alone.
  if (AdvanceDestruction(0.04f)) KILL();
  if (!BurstDue(30)) return 0;
  for (int i = 0; i < 50; ++i) {
    const int a = RandomInt(0, 360);
    const float x = drawX + RandomInt(-5, 5);
    const float y = drawY + RandomInt(-5, 5);
    const float ex = x + 60 * Cos(a), ey = y + 60 * Sin(a);
    const int v = V();
    Ref<TRGB> colour;
    switch (RandomInt(1, 3)) {
      case 1: colour = NewRGB(v, 0, 0); break;
      case 2: colour = NewRGB(v, v, 0); break;
      default: colour = NewRGB(v, v / 2, v / 3); break;
    }
    Particle(4, x, y, ex, ey, (x + ex) / 2, (y + ey) / 2, colour, 1, 0, 1, 3, 0, 360, BLEND_LIGHT, 0, 400);
  }
  return 0;
}

// Leaves scale and rotation alone and collects nothing; only the bursts show the destruction.
int TChip::Destroy_Square() {
  if (AdvanceDestruction(0.04f)) KILL();
  if (BurstDue(30)) _GenerateSquareDestroy();
  return 0;
}

// The body shared by the eight directional styles. The trail gets the progress itself, so its
// point moves along with the shrinking chip. The result is kept in done so that the burst at
// progress 1 is still made before KILL. These styles do not collect.
#define QV_TRAIL_STYLE(Name, step, Trail)      \
  int TChip::Name() {                          \
    const bool done = AdvanceDestruction(step); \
    SwellAndShrink();                          \
    if (BurstDue(20)) Trail(destrPer);         \
    if (done) KILL();                          \
    return 0;                                  \
  }
// Horizontal styles advance by 0.05 and vertical ones by 0.04, so a column's chip takes about a
// quarter longer than a row's.
QV_TRAIL_STYLE(Destroy_CrossFirePoziomo_Left, 0.05f, _GenerateDestroyCross_Poziomo_Left)
QV_TRAIL_STYLE(Destroy_CrossFirePoziomo_Right, 0.05f, _GenerateDestroyCross_Poziomo_Right)
QV_TRAIL_STYLE(Destroy_CrossFirePionowo_Up, 0.04f, _GenerateDestroyCross_Pionowo_Up)
QV_TRAIL_STYLE(Destroy_CrossFirePionowo_Down, 0.04f, _GenerateDestroyCross_Pionowo_Down)
QV_TRAIL_STYLE(Destroy_RowPoziomo_Left, 0.05f, _GenerateDestroyRow_Poziomo_Left)
QV_TRAIL_STYLE(Destroy_RowPoziomo_Right, 0.05f, _GenerateDestroyRow_Poziomo_Right)
QV_TRAIL_STYLE(Destroy_ColPionowo_Up, 0.04f, _GenerateDestroyCol_Pionowo_Up)
QV_TRAIL_STYLE(Destroy_ColPionowo_Down, 0.04f, _GenerateDestroyCol_Pionowo_Down)
#undef QV_TRAIL_STYLE

// ---- collection ----

int TChip::CheckIfToCollect() {
  // Answers 1 when a collection was started. A resource comes first; a chip without one (res of
  // -1) goes to the power-up slot already set on it, or else to the slot the game screen is
  // collecting for, where a negative number means none.
  if (noCollectAtDistroy != 0) return 0;
  if (res >= 0) {
    Destroy_CollectResource();
    return 1;
  }
  if (iAmFlyingToPowerUp >= 0) {
    Destroy_CollectPowerUp();
    return 1;
  }
  const int slot = mainGameLink ? mainGameLink->isCollectingForPowerUps() : -1;
  if (slot >= 0) {
    iAmFlyingToPowerUp = slot;
    Destroy_CollectPowerUp();
    return 1;
  }
  return 0;
}

// When a style calls this at its end, destrPer is already 1, so the flyer is created and the chip
// killed in that same call.
int TChip::Destroy_CollectResource() {
  Ref<TChip> self = Keep();
  const bool done = AdvanceDestruction(0.04f);
  SwellAndShrink();
  if (BurstDue(50)) _GenerateCollectParticles();
  if (done) {
    // Delivered only while the chip is still on the board, so never twice.
    if (self && OnBoard()) CallJoin(boardJoins.CreateResourceFlyer, self, TruncateToInt(drawX), TruncateToInt(drawY));
    KILL();
  }
  return 0;
}

int TChip::Destroy_CollectPowerUp() {
  Ref<TChip> self = Keep();
  Ref<TDim> d = mainGameLink ? mainGameLink->GetPowerUpDim(iAmFlyingToPowerUp) : nullptr;
  if (d && self && OnBoard()) {
    // The point passed as mx, my lies 150 below the slot and 200 to the side, chosen by the half
    // of a 1024 wide screen the chip is in. A chip at x 300 and a slot at 400, 600 give 200, 750.
    const float mx = drawX < 512 ? d->x - 200 : d->x + 200;
    const float my = d->y + 150;
    CallJoin(boardJoins.SendChipToPowerUp, iAmFlyingToPowerUp, self, TruncateToInt(drawX),
             TruncateToInt(drawY), TruncateToInt(d->x), TruncateToInt(d->y), TruncateToInt(mx),
             TruncateToInt(my), 0);
  }
  // Reached without a flight too: when there is no slot position, the chip simply leaves the
  // board. It must follow the join, because OnBoard is false after it.
  KILL();
  return 0;
}

// ---- bursts ----

int TChip::_GenerateCollectParticles() { return 0; }

int TChip::_GenerateFireWorksBlastParticles() {
  CallJoin(boardJoins.FireworkBlast, drawX, drawY);
  return 0;
}

int TChip::_GenerateStandardDestroy() {
  const float x = static_cast<float>(TruncateToInt(drawX + RandomInt(-10, 10)));
  const float y = static_cast<float>(TruncateToInt(drawY + RandomInt(-10, 10)));
  const int picture = RandomInt(11, 12);
  // The random draw stands before the test of rgb, so it is made for a chip without a colour as
  // well. About one burst in four is white.
  Ref<TRGB> colour = RandomInt(0, 3) != 0 && rgb ? rgb->GetClose(15) : White();
  // Between 390 and 410 degrees, a little over a full turn, in either direction.
  float r = static_cast<float>(360 + RandomInt(30, 50));
  if (RandomInt(0, 1) == 1) r = -r;
  const int delay = RandomInt(0, 400);
  Particle(picture, x, y, x, y, x, y, colour, 1, 0, 0.25f, 0.5f, 0, r, BLEND_LIGHT, delay, 400);
  return 0;
}

int TChip::_GenerateSmallBombDestroy() {
  const float x = static_cast<float>(TruncateToInt(drawX + RandomInt(-10, 10)));
  const float y = static_cast<float>(TruncateToInt(drawY + RandomInt(-10, 10)));
  const int picture = RandomInt(11, 12);
  float r = static_cast<float>(360 + RandomInt(30, 50));
  if (RandomInt(0, 1) == 1) r = -r;
  const int delay = RandomInt(0, 400);
  if (RandomInt(0, 3) != 0) {
    const float w = static_cast<float>(RandomInt(200, 255));
    Ref<TRGB> colour;
    switch (RandomInt(1, 3)) {
      case 1: colour = NewRGB(w, 0, w); break;
      case 2: colour = NewRGB(w / 2, 0, w); break;
      default: colour = NewRGB(w / 4, 0, w); break;
    }
    // Two particles with the same path, turn and delay lie on top of each other, one blended
    // normally and one as light. The second gets its own copy of the colour.
    Particle(picture, x, y, x, y, x, y, colour, 0.5f, 0, 0.25f, 0.5f, 0, r, BLEND_ALPHA, delay, 400);
    Particle(picture, x, y, x, y, x, y, CopyRGB(colour), 1, 0, 0.25f, 0.5f, 0, r, BLEND_LIGHT, delay, 400);
  } else {
    Particle(picture, x, y, x, y, x, y, White(), 1, 0, 0.5f, 1, 0, r, BLEND_LIGHT, delay, 400);
  }
  return 0;
}

int TChip::_GenerateBombDestroy() {
  const float x = static_cast<float>(TruncateToInt(drawX));
  const float y = static_cast<float>(TruncateToInt(drawY));
  // One to four particles fly 32 pixels out at random angles. A white one ends the burst, so a
  // burst has at most one white particle, and it is the last.
  for (int i = 0; i < 4; ++i) {
    const int a = RandomInt(0, 360);
    // Points are cut to whole pixels: from x 100 at 45 degrees the end is 122 and the middle 111.
    const float ex = static_cast<float>(TruncateToInt(x + 32 * Cos(a)));
    const float ey = static_cast<float>(TruncateToInt(y + 32 * Sin(a)));
    const float mx = static_cast<float>(TruncateToInt(x + 16 * Cos(a)));
    const float my = static_cast<float>(TruncateToInt(y + 16 * Sin(a)));
    const int kind = RandomInt(1, 4);
    if (kind == 4) {
      Particle(0, x, y, ex, ey, mx, my, White(), 1, 0, 1, 1, 0, 360, BLEND_LIGHT, 0, 500);
      break;
    }
    const int v = V();
    Ref<TRGB> colour = kind == 1 ? NewRGB(v, 0, 0) : kind == 2 ? NewRGB(v, v, 0) : NewRGB(v, v / 2, v / 3);
    Particle(0, x, y, ex, ey, mx, my, colour, 1, 0, 1, 3, 0, 360, BLEND_LIGHT, 0, 500);
  }
  return 0;
}

int TChip::_GenerateSquareDestroy() { return _GenerateBombDestroy(); }
int TChip::_GenerateRocketDestroy() { return _GenerateBombDestroy(); }

int TChip::_GenerateLineDestroy() {
  for (int i = 0; i < 6; ++i) {
    const int x = TruncateToInt(drawX + RandomInt(-24, 24));
    const int y = TruncateToInt(drawY);
    // Each particle goes straight up or down by half a cell from the chip's centre line, starting
    // anywhere across the cell's width.
    const int ey = RandomInt(0, 1) == 1 ? y - 24 : y + 24;
    Particle(1, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x), static_cast<float>(ey),
             static_cast<float>(x), static_cast<float>((y + ey) / 2), White(), 1, 0, 1, 1, 0, 360, BLEND_LIGHT, 0, 250);
  }
  return 0;
}

namespace {

// Three particles along the chip's trail toward the way, at progress p.
void Trail(TChip& chip, float p, Way way, const std::function<Ref<TRGB>()>& colour) {
  // All three particles use the same p and differ only by the random offsets of up to 3 pixels and
  // by their colours.
  for (int i = 0; i < 3; ++i) {
    // The point sways by 12 pixels across its way, one full wave over the destruction: out at
    // progress 0.25, back on the line at 0.5, to the other side at 0.75.
    const float wave = 12 * Sin(360 * p);
    float px = 0, py = 0;
    switch (way) {
      // The point starts 12 pixels behind the centre and covers one cell of 48, ending 36 pixels
      // ahead of it. At progress 0.5 it stands 12 pixels left of the centre, before the random
      // offset.
      case Way::Left: px = chip.drawX + 12 - 48 * p + RandomInt(-3, 3); py = chip.drawY + wave + RandomInt(-3, 3); break;
      case Way::Right: px = chip.drawX - 12 + 48 * p + RandomInt(-3, 3); py = chip.drawY + wave + RandomInt(-3, 3); break;
      case Way::Up: px = chip.drawX + wave + RandomInt(-3, 3); py = chip.drawY + 12 - 48 * p + RandomInt(-3, 3); break;
      case Way::Down: px = chip.drawX + wave + RandomInt(-3, 3); py = chip.drawY - 12 + 48 * p + RandomInt(-3, 3); break;
    }
    // Zero in both fields means that no point was set yet. The first particle then starts and ends
    // near the same spot instead of stretching from the screen's corner.
    if (chip.lastPX == 0 && chip.lastPY == 0) {
      chip.lastPX = px;
      chip.lastPY = py;
    }
    // Each particle runs from the new point back to about the previous one, so successive bursts
    // join into an unbroken trail.
    const float ex = chip.lastPX + RandomInt(-3, 3);
    const float ey = chip.lastPY + RandomInt(-3, 3);
    Particle(4, px, py, ex, ey, (px + ex) / 2, (py + ey) / 2, colour(), 1, 0, 1, 2, 0, 360, BLEND_LIGHT, 0, 400);
    chip.lastPX = px;
    chip.lastPY = py;
  }
}

Ref<TRGB> RowColour() { return NewRGB(V(), 0, 0); }
Ref<TRGB> ColumnColour() {
  // One draw serves both channels, which keeps the green and blue of the mixed colour equal.
  const int v = V();
  return RandomInt(1, 3) == 1 ? NewRGB(0, v, v) : NewRGB(0, 0, v);
}
Ref<TRGB> CrossColour() {
  const int v = V();
  switch (RandomInt(1, 3)) {
    case 1: return NewRGB(v / 3, v, 0);
    case 2: return NewRGB(v / 4, v, v / 3);
    default: return NewRGB(0, v, 0);
  }
}

}  // namespace

// These eight only bind a way and a colour to Trail, giving the trail styles above one signature
// to call. The colour is passed as a function, so each particle draws a fresh one.
int TChip::_GenerateDestroyRow_Poziomo_Left(float p) { Trail(*this, p, Way::Left, RowColour); return 0; }
int TChip::_GenerateDestroyRow_Poziomo_Right(float p) { Trail(*this, p, Way::Right, RowColour); return 0; }
int TChip::_GenerateDestroyCol_Pionowo_Up(float p) { Trail(*this, p, Way::Up, ColumnColour); return 0; }
int TChip::_GenerateDestroyCol_Pionowo_Down(float p) { Trail(*this, p, Way::Down, ColumnColour); return 0; }
int TChip::_GenerateDestroyCross_Poziomo_Left(float p) { Trail(*this, p, Way::Left, CrossColour); return 0; }
int TChip::_GenerateDestroyCross_Poziomo_Right(float p) { Trail(*this, p, Way::Right, CrossColour); return 0; }
int TChip::_GenerateDestroyCross_Pionowo_Up(float p) { Trail(*this, p, Way::Up, CrossColour); return 0; }
int TChip::_GenerateDestroyCross_Pionowo_Down(float p) { Trail(*this, p, Way::Down, CrossColour); return 0; }

// ---- waiting effects ----

namespace {

void WaitSpark(TChip& chip, const Ref<TRGB>& colour) {
  // The offsets of up to 24 pixels spread the sparks over the whole 48 pixel cell. A spark stays
  // where it appears.
  const float x = chip.drawX + RandomInt(-24, 24);
  const float y = chip.drawY + RandomInt(-24, 24);
  Particle(0, x, y, x, y, x, y, colour, 1, 0, 0.5f, 1, 0, 0, BLEND_LIGHT, 0, 500);
}

}  // namespace

int TChip::_GenerateWaitForRedPotionParticles() {
  // Sparks appear only while pomKier is 0 or 1. The blue and green effects have the same rule, the
  // yellow one does not.
  if (pomKier != 0 && pomKier != 1) return 0;
  const int v = V();
  WaitSpark(*this, RandomInt(1, 3) == 1 ? White() : NewRGB(v, 0, 0));
  return 0;
}

int TChip::_GenerateWaitForBluePotionParticles() {
  if (pomKier != 0 && pomKier != 1) return 0;
  const int v = V();
  WaitSpark(*this, RandomInt(1, 3) == 1 ? NewRGB(0, v, v) : NewRGB(0, 0, v));
  return 0;
}

int TChip::_GenerateWaitForGreenPotionParticles() {
  if (pomKier != 0 && pomKier != 1) return 0;
  const int v = V();
  const int pick = RandomInt(1, 3);
  WaitSpark(*this, pick == 1 ? NewRGB(0, v, 0) : pick == 2 ? NewRGB(v / 2, v, 0) : NewRGB(v / 4, v, v / 4));
  return 0;
}

// Links the chip with the point x, y: the particle travels from somewhere in the chip's cell to
// within 24 pixels of that point, passing the middle between them.
int TChip::_GenerateWaitForYellowPotionParticles(int x, int y) {
  const float sx = drawX + RandomInt(-24, 24);
  const float sy = drawY + RandomInt(-24, 24);
  const float ex = static_cast<float>(x + RandomInt(-24, 24));
  const float ey = static_cast<float>(y + RandomInt(-24, 24));
  const int v = V();
  Ref<TRGB> colour = RandomInt(1, 3) == 3 ? White() : NewRGB(v, v, 0);
  Particle(0, sx, sy, ex, ey, (sx + ex) / 2, (sy + ey) / 2, colour, 1, 0, 2, 1, 0, 0, BLEND_LIGHT, 0, 1500);
  return 0;
}

int TChip::_GenerateWaitForColorParticles() {
  const int now = GetMillisecondClock();
  // Uses pomTime rather than partTime, so this effect and the destruction bursts do not hold each
  // other up.
  if (now < pomTime) return 0;
  pomTime = now + 50;
  for (int i = 0; i < 4; ++i) {
    // mySpecRot is a share of a full turn, from 0 to 1, and the point circles the chip at a radius
    // of 16 pixels. The constructor sets it at random, so neighbouring chips do not circle in
    // step.
    const float px = drawX + 16 * Cos(360 * mySpecRot);
    const float py = drawY + 16 * Sin(360 * mySpecRot);
    if (myRotLastX == 0 && myRotLastY == 0) {
      myRotLastX = px;
      myRotLastY = py;
    }
    Particle(4, px, py, myRotLastX, myRotLastY, (px + myRotLastX) / 2, (py + myRotLastY) / 2, White(),
             1, 0, 0.5f, 1, 0, 360, BLEND_LIGHT, 0, 300);
    // The clamp below makes the exact comparison with 1 work. A full turn restarts just past 0:
    // with frameDelta at 1 it becomes -0.01, and the next line makes that 0.01. Four steps of 0.02
    // advance the point by about 29 degrees a burst.
    if (mySpecRot == 1) mySpecRot = -0.01f * frameDelta;
    mySpecRot += 0.02f * frameDelta;
    if (mySpecRot > 1) mySpecRot = 1;
    myRotLastX = px;
    myRotLastY = py;
  }
  return 0;
}
