// Particles on the virtual clock, without a display: their life and removal inside the
// walk that draws them, the curve and the fades, the map shift, the drawing state the
// walk leaves, and every preset's parameters.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "app/virtual_canvas.h"
#include "effects/effect_lists.h"
#include "effects/particles.h"
#include "gui/records.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/seams.h"
#include "profiles/profile.h"

namespace {

constexpr int kStart = 100000;  // the virtual clock's start

// Each test begins with emptied effect lists, the clock at kStart, the draw log on and the plain
// drawing state. Time moves only when a test calls AdvanceClock, so the checks can name exact
// milliseconds. The log matters as much as the clock: the tests see drawing through its records.
class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEffects();
    seam::UseVirtualClock(kStart);
    seam::EnableDrawLog(true);
    ResetDrawState();
    // A picture in every slot, so that every drawn particle shows in the draw log.
    const unsigned char pixel[4] = {200, 200, 200, 255};
    // The size matters as well as the presence: the cloud preset starts one picture width left of
    // the map, so its expected x of -1 and 4001 holds only while these pictures are 1 point wide.
    for (Ref<TImage>& slot : particleImages) slot = CreateImageFromPixels(1, 1, pixel, 0);
  }
  void TearDown() override {
    ResetEffects();
    seam::ResetAll();
  }

  // One walk of the list, giving what it drew.
  std::vector<seam::DrawRecord> Walk(const Ref<TParticleList>& list = nullptr) {
    // The log keeps growing through a test, so the length before the walk marks where this walk's
    // records begin. With no list given, the walk runs over particleList, the same list Simple
    // fills by default.
    size_t before = seam::CurrentFrameLog().size();
    UpdateDrawParticles(list);
    std::vector<seam::DrawRecord> images;
    const auto& log = seam::CurrentFrameLog();
    for (size_t i = before; i < log.size(); ++i)
      if (log[i].kind == seam::DrawRecord::Image) images.push_back(log[i]);
    return images;
  }

  // Start, end and control point are all (x, 10), so the particle stands still and its x serves as
  // its name in the draw log. Alpha runs from 1 to 0 over the life while scale stays 1 and
  // rotation 0. AddParticle takes its points in the order start, end, control.
  static TParticleRef Simple(float x, int delay, int life, const Ref<TParticleList>& list = nullptr) {
    return AddParticle(0, x, 10, x, 10, x, 10, NewRGB(255, 255, 255), 1, 0, 1, 1, 0, 0, BLEND_ALPHA, delay, life,
                       list);
  }
};

TEST_F(ParticleTest, WaitsOutItsDelayThenLivesItsLifeAndIsDrawnInTheUpdateThatRemovesIt) {
  TParticleRef p = Simple(40, 500, 1000);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->startTime, kStart + 500);

  // One millisecond short of the start time. A bornTime of 0 means not yet born, and the life is
  // counted from birth, not from creation.
  seam::AdvanceClock(499);
  EXPECT_TRUE(Walk().empty()) << "invisible while the delay runs";
  EXPECT_EQ(p->bornTime, 0);

  seam::AdvanceClock(1);
  EXPECT_EQ(Walk().size(), 1u);
  EXPECT_EQ(p->bornTime, kStart + 500) << "born at its first visible update";

  seam::AdvanceClock(500);
  Walk();
  EXPECT_FLOAT_EQ(p->lifePer, 0.5f);

  seam::AdvanceClock(500);  // exactly its life: not yet over
  EXPECT_EQ(Walk().size(), 1u);
  EXPECT_EQ(particleList->Count(), 1);
  EXPECT_FLOAT_EQ(p->lifePer, 1);

  seam::AdvanceClock(1);  // past it: removed, and still drawn this once
  EXPECT_EQ(Walk().size(), 1u);
  EXPECT_EQ(particleList->Count(), 0);
  EXPECT_TRUE(Walk().empty());
}

// The walk removes expiring particles as it goes: the first, neighbours, the last, and
// one that a particle's own removal leaves next in line are all updated and drawn once.
TEST_F(ParticleTest, OneWalkRemovesEveryExpiredParticleAndSkipsNone) {
  Ref<TParticleList> list = NewParticleList();
  // The short lives sit at indexes 0, 1, 3, 4 and 7: a pair at the front, a pair in the middle and
  // one at the end. A walk that stepped on after a removal without allowing for it would miss the
  // second of a pair.
  const int lives[] = {10, 10, 500, 10, 10, 500, 500, 10};  // 10: over after the next step
  std::vector<TParticleRef> held;
  for (int i = 0; i < 8; ++i) {
    held.push_back(Simple(float(100 + i), 0, lives[i], list));
    ASSERT_TRUE(held.back());
  }
  ASSERT_EQ(Walk(list).size(), 8u);  // all born

  // Removal needs an age greater than the life, so 11 ms ends the lives of 10 while an advance of
  // 10 would have kept them. Indexes 2, 5 and 6 stay, which gives the x values 102, 105 and 106
  // below.
  seam::AdvanceClock(11);
  std::vector<seam::DrawRecord> drawn = Walk(list);
  ASSERT_EQ(drawn.size(), 8u) << "every particle drawn once, the expiring ones too";
  for (int i = 0; i < 8; ++i) EXPECT_EQ(drawn[i].x, 100 + i) << "in list order";

  std::vector<float> left;
  for (const TParticle* p : *list) left.push_back(p->x);
  EXPECT_EQ(left, (std::vector<float>{102, 105, 106}));
  // The handles of the kept ones still reach them; those of the removed ones reach nothing.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(static_cast<bool>(held[i]), lives[i] == 500) << i;
    if (held[i]) EXPECT_EQ(held[i]->x, 100 + i) << i;
  }

  // A list left alone for a while drops every particle whose life passed, at once.
  seam::AdvanceClock(5000);
  EXPECT_EQ(Walk(list).size(), 3u);
  EXPECT_EQ(list->Count(), 0);
}

// With nothing to draw into (no display, no log) the walk still moves and ends each life.
TEST_F(ParticleTest, UndrawnParticlesStillFlyAndEndTheirLives) {
  // The fixture turned the log on, and that alone would make drawing count as taking effect. It
  // must be off here to reach the path where the walk has nothing to draw into.
  seam::EnableDrawLog(false);
  ASSERT_FALSE(DrawingTakesEffect());
  TParticleRef p = AddParticle(0, 100, 10, 300, 10, 200, 10, NewRGB(255, 255, 255), 1, 0, 1, 1, 0, 0, BLEND_ALPHA,
                                 0, 1000);
  ASSERT_TRUE(p);
  UpdateDrawParticles();
  seam::AdvanceClock(500);
  UpdateDrawParticles();
  // Halfway, the curve weighs start, control and end by 1/4, 1/2 and 1/4: 25 + 100 + 75 = 200. The
  // next step brings the age to 1001 ms, just past the life of 1000.
  EXPECT_FLOAT_EQ(p->x, 200);
  EXPECT_FLOAT_EQ(p->a, 0.5f);
  seam::AdvanceClock(501);
  UpdateDrawParticles();
  EXPECT_EQ(particleList->Count(), 0);
  seam::EnableDrawLog(true);
  EXPECT_TRUE(DrawingTakesEffect());
}

TEST_F(ParticleTest, FlightFollowsTheCurveAndTheFadesRunOverTheLife) {
  // Start (100, 200), control (300, 200), end (300, 400), over 1000 ms.
  TParticleRef p = AddParticle(0, 100, 200, 300, 400, 300, 200, NewRGB(10, 20, 30), 1, 0, 0.5f, 2.5f, 30,
                                 390, BLEND_LIGHT, 0, 1000);
  ASSERT_TRUE(p);
  struct Step {
    int at;           // ms since birth
    float x, y, a, s, r;
  };
  // The curve is quadratic. At a quarter of the life the weights are 0.5625 for the start, 0.375
  // for the control and 0.0625 for the end, so x = 56.25 + 112.5 + 18.75 = 187.5. Alpha, scale and
  // rotation run straight from start to end: the scale is 0.5 + 2 * 0.25 = 1 and the rotation 30 +
  // 360 * 0.25 = 120.
  const Step steps[] = {
      {0, 100, 200, 1, 0.5f, 30},
      {250, 187.5f, 212.5f, 0.75f, 1.0f, 120},
      {500, 250, 250, 0.5f, 1.5f, 210},  // a quarter of start and end, half the control
      {1000, 300, 400, 0, 2.5f, 390},
  };
  int clock = 0;
  for (const Step& s : steps) {
    // The table holds times since birth, so the clock moves by the difference from the step
    // before. The first step moves it by 0, which makes that walk the birth.
    seam::AdvanceClock(s.at - clock);
    clock = s.at;
    std::vector<seam::DrawRecord> drawn = Walk();
    ASSERT_EQ(drawn.size(), 1u) << s.at;
    EXPECT_FLOAT_EQ(drawn[0].x, s.x) << s.at;
    EXPECT_FLOAT_EQ(drawn[0].y, s.y) << s.at;
    EXPECT_FLOAT_EQ(drawn[0].alpha, s.a) << s.at;
    EXPECT_FLOAT_EQ(drawn[0].scaleX, s.s) << s.at;
    EXPECT_FLOAT_EQ(drawn[0].rotation, s.r) << s.at;
    EXPECT_EQ(drawn[0].blend, BLEND_LIGHT);
    EXPECT_EQ(drawn[0].r, 10);
    EXPECT_EQ(drawn[0].b, 30);
  }
}

TEST_F(ParticleTest, DeadAlphaRisesToItsPeakAtMidLifeAndFallsBack) {
  TParticleRef p = AddParticle(0, 5, 5, 5, 5, 5, 5, NewRGB(255, 255, 255), 0, 0.9f, 1, 1, 0, 0, 3, 0, 1000);
  ASSERT_TRUE(p);
  p->deadAlpha = 0.6f;
  // A deadAlpha above 0 takes the place of the start and end alpha. It climbs evenly to the peak
  // and back: at 250 ms, half the way up, it gives 0.6 * 0.5 = 0.3. The fifth walk falls at
  // exactly 1000 ms, when the particle is still in the list and its handle still good.
  const float expected[] = {0, 0.3f, 0.6f, 0.3f, 0};  // every 250 ms; da is not used
  for (float a : expected) {
    Walk();
    EXPECT_NEAR(p->a, a, 1e-6) << "at " << p->lifePer;
    seam::AdvanceClock(250);
  }
}

// A start of exactly (0, 0) gives back an empty handle and adds nothing, so a caller must be ready
// for one. Being 0 in one coordinate is not enough to be refused, as the start (0, 1) shows.
TEST_F(ParticleTest, OnlyTheExactOriginRefusesAParticle) {
  EXPECT_EQ(AddParticle(0, 0, 0, 50, 50, 25, 25, NewRGB(1, 1, 1), 1, 0, 1, 1, 0, 0, 3, 0, 100), nullptr);
  EXPECT_EQ(particleList->Count(), 0);
  EXPECT_NE(AddParticle(0, 0, 1, 50, 50, 25, 25, NewRGB(1, 1, 1), 1, 0, 1, 1, 0, 0, 3, 0, 100), nullptr);
  EXPECT_EQ(particleList->Count(), 1);
}

TEST_F(ParticleTest, MapParticlesAreDrawnShiftedByTheMapScroll) {
  currentProfile = NewInstance<TProfile>();
  currentProfile->mx = -300;
  currentProfile->my = -50;
  TParticleRef onMap = Simple(100, 0, 1000);
  // Simple puts all three points at y 10. Moving all of them to 100 keeps the particle still, so
  // the drawn place is plain addition: 100 - 300 = -200 and 100 - 50 = 50.
  onMap->y1 = onMap->y2 = onMap->my = 100;
  onMap->toMap = 1;
  TParticleRef onScreen = Simple(100, 0, 1000);
  std::vector<seam::DrawRecord> drawn = Walk();
  // Cleared before the ASSERT, which returns from the test when it fails and would otherwise leave
  // the profile set.
  currentProfile = nullptr;
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_FLOAT_EQ(drawn[0].x, -200);
  EXPECT_FLOAT_EQ(drawn[0].y, 50);
  EXPECT_FLOAT_EQ(drawn[1].x, 100);
  EXPECT_FLOAT_EQ(drawn[1].y, 10);
}

TEST_F(ParticleTest, TheWalkLeavesThePlainDrawingStateEvenForAnEmptyList) {
  for (bool empty : {true, false}) {
    // Every setting is moved off its plain value on both passes, so a reset that the walk leaves
    // out shows up. On the second pass the particle brings its own colour, scale, rotation and
    // blend, which must not stay behind either.
    SetDrawBlend(BLEND_LIGHT);
    SetDrawAlpha(0.2f);
    SetDrawColor(1, 2, 3);
    SetDrawScale(4, 5);
    SetDrawRotation(66);
    if (!empty) AddParticle(0, 9, 9, 9, 9, 9, 9, NewRGB(7, 8, 9), 0.5f, 0.5f, 3, 3, 45, 45, BLEND_LIGHT, 0, 100);
    UpdateDrawParticles(nullptr);
    int r, g, b;
    float sx, sy;
    GetDrawColor(r, g, b);
    GetDrawScale(sx, sy);
    EXPECT_EQ(GetDrawBlend(), BLEND_ALPHA) << empty;
    EXPECT_EQ(GetDrawAlpha(), 1) << empty;
    EXPECT_EQ(r + g + b, 3 * 255) << empty;
    EXPECT_EQ(sx, 1) << empty;
    EXPECT_EQ(sy, 1) << empty;
    EXPECT_EQ(GetDrawRotation(), 0) << empty;
  }
}

TEST_F(ParticleTest, PauseAndResumePushTheWaitingAndTheLivingOnByThePause) {
  TParticleRef living = Simple(10, 0, 1000), waiting = Simple(20, 300, 1000);
  Walk();
  // The pause is added to whichever time is running: bornTime for the living particle, startTime
  // for the waiting one (300 + 5000 = 5300). The waiting one's bornTime has to stay 0, because a
  // shifted value would no longer mean unborn.
  TParticle::pauseAll();
  seam::AdvanceClock(5000);
  TParticle::resumeAll();
  EXPECT_EQ(living->bornTime, kStart + 5000);
  EXPECT_EQ(waiting->startTime, kStart + 5300);
  EXPECT_EQ(waiting->bornTime, 0) << "a particle not yet born stays unborn";
  Walk();
  EXPECT_FLOAT_EQ(living->lifePer, 0);
}

TEST_F(ParticleTest, ALifeOfNoLengthEndsAtOnceInsteadOfDividingByZero) {
  // With a life of 0 the share of life passed is taken as 1, so the first walk draws the particle
  // at its end alpha of 0. It leaves only once the clock has moved on, by the same rule of age
  // greater than life.
  TParticleRef p = Simple(10, 0, 0);
  EXPECT_EQ(Walk().size(), 1u);
  EXPECT_EQ(p->lifePer, 1);
  EXPECT_EQ(p->a, 0);
  seam::AdvanceClock(1);
  Walk();
  EXPECT_EQ(particleList->Count(), 0);
}

// A particle's slot is taken by the next one once it has left: a caller still holding
// the first must neither see nor change the second, whether the first's life ended,
// its list was cleared, or the list is gone.
TEST_F(ParticleTest, AHandleOfAParticleThatLeftNeverReachesTheOneInItsSlot) {
  struct Case {
    const char* name;
    std::function<void(Ref<TParticleList>&)> leave;
  };
  // Each way takes the list by reference so that the last one can replace it: the assignment drops
  // the only counted reference and frees the old list. In the first case 101 ms outlasts old's
  // life of 100 but not keep's 5000, so the list goes on with one particle left.
  const Case cases[] = {
      {"life over", [this](Ref<TParticleList>& l) { seam::AdvanceClock(101); Walk(l); }},
      {"list cleared", [](Ref<TParticleList>& l) { ClearParticles(l); }},
      {"list gone", [](Ref<TParticleList>& l) { l = NewParticleList(); }},
  };
  for (const Case& c : cases) {
    Ref<TParticleList> list = NewParticleList();
    TParticleRef keep = Simple(10, 0, 5000, list);
    TParticleRef old = Simple(20, 0, 100, list);
    // This walk gives both particles their birth. Without it, the walk after the 101 ms would be
    // the birth of old instead of its end.
    Walk(list);
    ASSERT_TRUE(old) << c.name;
    c.leave(list);
    EXPECT_FALSE(old) << c.name;
    EXPECT_TRUE(old == nullptr) << c.name;
    TParticleRef next = Simple(30, 0, 1000, list);
    ASSERT_TRUE(next) << c.name;
    // Writing through a handle whose particle has left must be harmless: the values reach no
    // particle in the list, and the handle stays empty afterwards. The checks on next would catch
    // a write that landed in the reused slot.
    old->deadAlpha = 0.9f;  // a late write, as a caller setting up its particle would
    old->x1 = 999;
    EXPECT_FALSE(old) << c.name;
    EXPECT_EQ(next->deadAlpha, 0) << c.name;
    EXPECT_EQ(next->x1, 30) << c.name;
    std::vector<seam::DrawRecord> drawn = Walk(list);
    ASSERT_FALSE(drawn.empty()) << c.name;
    EXPECT_EQ(drawn.back().x, 30) << c.name << ": the newest drawn last";
  }
}

// A handle counts no reference to its list: a list made in the very place of its gone
// one, with a particle in the same slot and of the same serial, is not its list.
TEST_F(ParticleTest, AHandleNeverReachesAListMadeWhereItsOwnWas) {
  // Building both lists by hand in one aligned buffer guarantees that they share an address, which
  // two allocations would not. The lists are therefore ended by explicit destructor calls, and
  // both handles outlive the list they belong to.
  alignas(TParticleList) unsigned char place[sizeof(TParticleList)];
  auto* first = new (place) TParticleList();
  TParticle* p = nullptr;
  TParticleRef old = first->Add(p);
  ASSERT_TRUE(old);
  first->~TParticleList();
  EXPECT_FALSE(old);
  auto* second = new (place) TParticleList();
  TParticleRef next = second->Add(p);
  EXPECT_TRUE(next);
  EXPECT_FALSE(old);
  second->~TParticleList();
  EXPECT_FALSE(next);
}

// Handles stay good while their list's block grows and while the places of particles
// that left still wait to be closed, and the walk, the enumeration and First keep the
// order particles were added in and pass over those places.
TEST_F(ParticleTest, HandlesSurviveTheBlockGrowingAndTheDrawingKeepsTheOrderAdded) {
  Ref<TParticleList> list = NewParticleList();
  std::vector<TParticleRef> early;
  // Odd indexes live 5000 ms and even ones 100, so the second walk opens gaps at 0, 2 and 4,
  // between particles that stay.
  for (int i = 0; i < 6; ++i) early.push_back(Simple(float(100 + i), 0, i % 2 ? 5000 : 100, list));
  Walk(list);
  seam::AdvanceClock(101);
  Walk(list);  // the even ones leave, the first among them
  ASSERT_EQ(list->Count(), 3);
  ASSERT_TRUE(list->First());
  EXPECT_EQ(list->First()->x1, 101);
  std::vector<float> listed;
  for (const TParticle* p : *list) listed.push_back(p->x1);
  EXPECT_EQ(listed, (std::vector<float>{101, 103, 105}));
  std::vector<TParticleRef> late;
  // Enough additions to make the block grow while handles from before the growth are still held.
  // Those handles must find their particles by something other than a fixed memory address.
  for (int i = 0; i < 200; ++i) late.push_back(Simple(float(200 + i), 0, 5000, list));
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(static_cast<bool>(early[i]), i % 2 == 1) << i;
    if (i % 2) EXPECT_EQ(early[i]->x1, 100 + i) << i;
  }
  for (int i = 0; i < 200; ++i) ASSERT_EQ(late[i]->x1, 200 + i) << i;
  std::vector<seam::DrawRecord> drawn = Walk(list);
  ASSERT_EQ(drawn.size(), 203u);
  EXPECT_EQ(drawn[0].x, 101);
  EXPECT_EQ(drawn[1].x, 103);
  EXPECT_EQ(drawn[2].x, 105);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(drawn[3 + i].x, 200 + i) << i;
  EXPECT_EQ(list->Count(), 203);
}

// ---------------------------------------------------------------- presets

struct Range {
  float lo, hi;
  // Both ends count, with a slack of 0.0001 for the rounding of floats. That lets Is(v), a range
  // of no width, stand for an exact value in the same table columns.
  bool holds(float v) const { return v >= lo - 1e-4f && v <= hi + 1e-4f; }
};
std::ostream& operator<<(std::ostream& out, const Range& r) { return out << "[" << r.lo << ", " << r.hi << "]"; }
Range Is(float v) { return {v, v}; }

// One row of the preset table. The ranges cover what can be checked without knowing where the
// preset was placed; shape checks the rest, and holds the finer rules such as which colours may go
// together.
struct PresetRow {
  const char* name;
  std::function<void()> make;
  int count;  // particles made by one call
  Range image, startA, endA, startS, endS, startR, endR;
  int blend;
  Range delay, life;
  int toMap;
  float deadAlpha;
  // The points and the colour, relative to what the preset was given.
  std::function<void(const TParticle&)> shape;
};

// The midpoint of two whole points, by whole halves.
float TruncateHalf(float a, float b) {
  // Halving whole numbers drops the fraction toward the first point, so the order of the arguments
  // matters: from 400 to 597 gives 400 + 98 = 498, while from 597 to 400 gives 597 - 98 = 499.
  int ia = static_cast<int>(a), ib = static_cast<int>(b);
  return static_cast<float>(ia + (ib - ia) / 2);
}

bool MidpointControl(const TParticle& p) {
  return p.mx == TruncateHalf(p.x1, p.x2) && p.my == TruncateHalf(p.y1, p.y2);
}

TEST_F(ParticleTest, EveryPresetMakesItsParticlesWithTheirParameters) {
  const Ref<TDim> from = NewDim(400, 300), to = NewDim(600, 100);
  auto white = [](const TParticle& p) {
    EXPECT_EQ(p.rgb->r + p.rgb->g + p.rgb->b, 3 * 255);
  };
  auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
  const PresetRow rows[] = {
      {"chain piece, falling left", [] { AddChainPieceParticles(13, 200.7f, 300.2f, -1, 0); }, 1, Is(13), Is(1),
       Is(0), Is(1), Is(1), Is(45), {-100, 100}, 3, {0, 250}, Is(1000), 0, 0,
       [&](const TParticle& p) {
         // The given place loses its fraction, 200.7 becoming 200. The control point lies at the
         // end's x and the start's y, so the piece first moves sideways and then bends into its
         // fall. The direction argument picks the sideways range: 15 to 30 points left or right,
         // or up to 10 either way for 0.
         white(p);
         EXPECT_EQ(p.x1, 200);
         EXPECT_EQ(p.y1, 300);
         EXPECT_TRUE(within(p.x2, 170, 185)) << p.x2;
         EXPECT_TRUE(within(p.y2, 350, 380)) << p.y2;
         EXPECT_EQ(p.mx, p.x2);
         EXPECT_EQ(p.my, p.y1);
       }},
      {"chain piece, mirrored, straight down", [] { AddChainPieceParticles(13, 200, 300, 0, 1); }, 1, Is(13), Is(1),
       Is(0), Is(1), Is(1), Is(-45), {-100, 100}, 3, {0, 250}, Is(1000), 0, 0,
       [&](const TParticle& p) { EXPECT_TRUE(within(p.x2, 190, 210)) << p.x2; }},
      {"chain piece, falling right", [] { AddChainPieceParticles(13, 200, 300, 1, 0); }, 1, Is(13), Is(1), Is(0),
       Is(1), Is(1), Is(45), {-100, 100}, 3, {0, 250}, Is(1000), 0, 0,
       [&](const TParticle& p) { EXPECT_TRUE(within(p.x2, 215, 230)) << p.x2; }},
      {"smoke", [] { AddSmokeParticle(500, 600); }, 1, {8, 9}, Is(0.25f), Is(0), Is(0.25f), Is(7), Is(0),
       {90, 270}, 3, {0, 250}, Is(7000), 1, 0,
       [&](const TParticle& p) {
         // The start is scattered by up to 25 points around the given place, but the control point
         // is that place itself, so puffs from one source bend toward a common point as they rise.
         EXPECT_TRUE(within(p.x1, 475, 525) && within(p.y1, 575, 625));
         EXPECT_TRUE(within(p.x2 - p.x1, -150, 150));
         EXPECT_TRUE(within(p.y2 - p.y1, -355, -345));
         EXPECT_EQ(p.mx, 500);
         EXPECT_EQ(p.my, 600);
         EXPECT_TRUE(p.rgb->r == p.rgb->g && p.rgb->g == p.rgb->b && within(p.rgb->r, 50, 100));
       }},
      {"map sparkle", [] { AddMapSparkleParticle(); }, 1, {0, 1}, Is(1), Is(0), Is(0.5f), Is(0.5f), Is(0),
       Is(360), 3, Is(0), Is(1000), 1, 0,
       [&](const TParticle& p) {
         white(p);
         EXPECT_TRUE(within(p.x1, 2800, 3824) && within(p.y1, 0, 1024));
         EXPECT_EQ(p.x2, p.x1 - 30);
         EXPECT_TRUE(within(p.y2 - p.y1, 50, 100));
         EXPECT_TRUE(MidpointControl(p));
       }},
      {"cloud", [] { AddCloudParticle(); }, 1, {11, 12}, Is(1), Is(1), {2, 2.5f}, {2, 2.5f}, Is(0), Is(0), 3, Is(0),
       {71000, 80000}, 1, 0,
       [&](const TParticle& p) {
         white(p);
         EXPECT_EQ(p.startS, p.ds);
         EXPECT_EQ(p.x1, -1) << "the picture's width to the left of the map";
         EXPECT_EQ(p.x2, 4001);
         EXPECT_TRUE(within(p.y1, 80, 2500));
         EXPECT_EQ(p.y2, p.y1);
         EXPECT_EQ(p.lifeTime % 1000, 0);
         EXPECT_TRUE(MidpointControl(p));
       }},
      {"cloud puff", [] { AddCloudPuffParticle(700, 800); }, 1, {11, 12}, Is(0), Is(0), Is(2), Is(2), Is(0),
       {91, 180}, 3, Is(0), {10000, 13000}, 1, 0.6f,
       [&](const TParticle& p) {
         // Start and end alpha are both 0 here, so the puff is seen only through its deadAlpha of
         // 0.6, set apart from the other parameters.
         EXPECT_EQ(p.rgb->r + p.rgb->g + p.rgb->b, 600);
         EXPECT_TRUE(p.x1 == 700 && p.x2 == 700 && p.mx == 700 && p.y1 == 800 && p.y2 == 800 && p.my == 800);
         EXPECT_EQ(p.lifeTime % 1000, 0);
       }},
      {"fire spark", [] { AddFireSparkParticle(50, 60); }, 1, Is(4), Is(1), Is(0), Is(0.65f), Is(0.65f), Is(0),
       {361, 540}, 4, Is(0), Is(1500), 1, 0,
       [&](const TParticle& p) {
         EXPECT_TRUE(within(p.x1, 47, 53) && within(p.y1, 57, 63));
         EXPECT_TRUE(p.x2 == p.x1 && p.mx == p.x1 && p.y2 == p.y1 && p.my == p.y1);
         float v = p.rgb->r, g = p.rgb->g, b = p.rgb->b;
         EXPECT_TRUE(within(v, 150, 250));
         // The three colours share one random brightness v. Orange halves it as a whole number for
         // green and takes a fifth for blue: a v of 201 gives a green of 100 and a blue of about
         // 40.2.
         bool yellow = g == v && b == 0, red = g == 0 && b == 0,
              orange = g == float(int(v) / 2) && b == 0.2f * v;
         EXPECT_TRUE(yellow || red || orange) << v << " " << g << " " << b;
       }},
      {"twinkle", [] { AddTwinkleParticle(70, 80); }, 1, Is(5), Is(1), Is(0), Is(0.5f), Is(0), Is(0), {90, 180}, 4,
       {1, 600}, Is(1000), 1, 0,
       [&](const TParticle& p) {
         white(p);
         EXPECT_TRUE(p.x1 == 70 && p.x2 == 70 && p.mx == 70 && p.y1 == 80 && p.y2 == 80 && p.my == 80);
       }},
      {"path sparkle", [&] { AddPathSparkleParticle(from, to); }, 1, Is(0), Is(0.15f), Is(0.15f), Is(0.25f),
       Is(0.25f), Is(0), Is(0), 4, {0, 50}, Is(1000), 1, 0,
       [&](const TParticle& p) {
         EXPECT_TRUE(within(p.x1, 395, 405) && within(p.y1, 295, 305));
         EXPECT_TRUE(within(p.x2, 595, 605) && within(p.y2, 95, 105));
         EXPECT_TRUE(MidpointControl(p));
         float r = p.rgb->r, g = p.rgb->g, b = p.rgb->b;
         EXPECT_TRUE(within(b, 200, 250));
         EXPECT_TRUE((r == b && g == b) || (r == 0 && g == b) || (r == 0 && g == float(int(b) / 2)));
       }},
      {"sparkle", [] { AddSparkleParticle(300, 300); }, 1, Is(2), Is(0), Is(0), Is(0.5f), Is(0.7f), Is(0), Is(0),
       4, {0, 2000}, Is(2000), 0, 1,
       [&](const TParticle& p) {
         EXPECT_TRUE(within(p.x2, 285, 315) && within(p.y2, 285, 315));
         // This preset halves in floats, unlike those checked with MidpointControl: an end x of
         // 307 puts the control at 303.5, where TruncateHalf would give 303.
         EXPECT_FLOAT_EQ(p.mx, 300 + (p.x2 - 300) / 2);
         EXPECT_TRUE((p.rgb->r == 255 && within(p.rgb->g, 0, 60)) || (p.rgb->g == 255 && within(p.rgb->r, 0, 60)));
         EXPECT_EQ(p.rgb->b, 255);
       }},
      {"paler smoke", [] { AddSmokeParticle2(500, 600); }, 1, {8, 9}, {0.01f, 1}, Is(0), {0.01f, 1}, {1, 10},
       Is(0), {0, 360}, 3, Is(0), Is(4000), 1, 0,
       [&](const TParticle& p) {
         EXPECT_EQ(p.x2, 650);
         EXPECT_EQ(p.y2, 550);
       }},
  };
  for (const PresetRow& row : rows) {
    // The presets draw random values, so each runs under forty fixed seeds, which keeps a failure
    // repeatable. The list is emptied before each run so that the count is that of one call.
    for (int seed = 1; seed <= 40; ++seed) {
      ClearParticles(nullptr);
      SetRandomSeed(seed * 7919);
      row.make();
      ASSERT_EQ(particleList->Count(), row.count) << row.name;
      for (const TParticle* p : *particleList) {
        SCOPED_TRACE(std::string(row.name) + ", seed " + std::to_string(seed));
        EXPECT_TRUE(row.image.holds(p->n)) << p->n << " not in " << row.image;
        EXPECT_TRUE(row.startA.holds(p->startA)) << p->startA;
        // The end columns are compared with da, ds and dr as final values, not as changes from the
        // start: a cloud of constant size has ds equal to startS.
        EXPECT_TRUE(row.endA.holds(p->da)) << p->da;
        EXPECT_TRUE(row.startS.holds(p->startS)) << p->startS;
        EXPECT_TRUE(row.endS.holds(p->ds)) << p->ds;
        EXPECT_TRUE(row.startR.holds(p->startR)) << p->startR;
        EXPECT_TRUE(row.endR.holds(p->dr)) << p->dr;
        EXPECT_EQ(p->blend, row.blend);
        // The clock stands at kStart throughout this test, so the difference is exactly the delay
        // the preset chose.
        EXPECT_TRUE(row.delay.holds(p->startTime - kStart)) << p->startTime - kStart;
        EXPECT_TRUE(row.life.holds(p->lifeTime)) << p->lifeTime;
        EXPECT_EQ(p->toMap, row.toMap);
        EXPECT_FLOAT_EQ(p->deadAlpha, row.deadAlpha);
        EXPECT_EQ(p->sx, 1);
        EXPECT_EQ(p->sy, 1);
        // Must come before shape, since many of the row checks read the colour through this
        // reference.
        ASSERT_TRUE(p->rgb);
        row.shape(*p);
      }
    }
  }
}

TEST_F(ParticleTest, ChestSplintersFlyOutFromTheirFourCorners) {
  AddChestBreakParticles(500, 400);
  ASSERT_EQ(particleList->Count(), 4);
  struct Splinter {
    int image;
    float x1, y1;
    Range dx, dy, r;
    int life;
  };
  // The rows follow the order in which the preset adds its splinters, because the list is
  // enumerated in that order; the count check above keeps the index within the table. Seen from
  // (500, 400) the starts are upper left, upper right, lower left and lower right. The left ones
  // fly left with a negative turn, the right ones right with a positive turn, and all of them
  // fall.
  const Splinter expected[] = {
      {18, 490, 393, {-150, -100}, {300, 400}, {-180, -90}, 1000},
      {20, 513, 386, {100, 200}, {250, 300}, {90, 180}, 1500},
      {19, 491, 412, {-200, -150}, {250, 350}, {-180, -90}, 2000},
      {21, 512, 408, {150, 200}, {300, 400}, {90, 180}, 2500},
  };
  int i = 0;
  for (const TParticle* p : *particleList) {
    const Splinter& e = expected[i++];
    EXPECT_EQ(p->n, e.image);
    EXPECT_EQ(p->x1, e.x1);
    EXPECT_EQ(p->y1, e.y1);
    EXPECT_TRUE(e.dx.holds(p->x2 - p->x1)) << e.image;
    EXPECT_TRUE(e.dy.holds(p->y2 - p->y1)) << e.image;
    EXPECT_TRUE(e.r.holds(p->dr)) << e.image;
    EXPECT_EQ(p->mx, p->x2);
    EXPECT_EQ(p->my, p->y1);
    EXPECT_EQ(p->lifeTime, e.life);
    EXPECT_EQ(p->startTime, kStart);
    EXPECT_EQ(p->blend, BLEND_ALPHA);
    EXPECT_EQ(p->startA - p->da, 1);
    EXPECT_EQ(p->startR, 0);
  }
}

TEST_F(ParticleTest, BackSparklesGoToTheGameListShiftedOneSideFrameLeft) {
  Ref<TParticleList> back = NewParticleList();
  // Static so that the lambda below can use it without a capture. It also holds a reference to the
  // list after the test's own goes, which is why it is cleared at the end.
  static Ref<TParticleList> gameList;
  gameList = back;
  gameBackParticles = [] { return gameList; };
  const Ref<TDim> from = NewDim(400, 300), to = NewDim(600, 100);
  for (int wide : {0, 171}) {
    canvasOffsetX = wide;
    back->Clear();
    AddBackSparkleParticle(from, to, nullptr);
    ASSERT_EQ(back->Count(), 1);
    EXPECT_EQ(particleList->Count(), 0);
    TParticleRef p = back->First();
    // The shift equals the canvas offset when there is one, and is 172 when the offset is 0. With
    // an offset of 0 the start x of 400 therefore lands between 223 and 233, counting the scatter
    // of 5 points.
    float k = wide ? 171 : 172;
    EXPECT_TRUE(p->x1 >= 400 - k - 5 && p->x1 <= 400 - k + 5) << p->x1;
    EXPECT_TRUE(p->x2 >= 600 - k - 5 && p->x2 <= 600 - k + 5) << p->x2;
    EXPECT_EQ(p->toMap, 0);
  }
  // A list given is used as it stands.
  Ref<TParticleList> other = NewParticleList();
  // The hook is still set here, so this shows that a list passed in takes precedence over the
  // game's.
  AddBackSparkleParticle(from, to, other);
  EXPECT_EQ(other->Count(), 1);
  gameBackParticles = nullptr;
  gameList = nullptr;
  canvasOffsetX = 0;
}

}  // namespace
