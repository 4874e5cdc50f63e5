// Chips in the air, the purple potion's bombs, the icons flying back and the worm, played
// on the game screen headless (the pixel work skipped, everything drawing moves still runs).
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/delta_time.h"
#include "effects/bombs.h"
#include "effects/flying_chips.h"
#include "effects/worm.h"
#include "game_screen_fixture.h"
#include "match3/power_up.h"
#include "platform/clock.h"
#include "platform/seams.h"
#include "profiles/profile.h"

namespace game_test {
namespace {

// No three alike anywhere; one layered cell keeps the level from being won meanwhile, and
// a move kept aside keeps it from being dealt again.
const Grid kBoard =
    AsideAMove({{"1111", "1111", "1111", "1112"}, {"1214", "3115", "4536", "5647"}, {}, {}, "4 5 6 7"});

// Frames an animation of `step` a frame (at 60 frames a second) takes on the test's clock.
int FramesFor(float step) { return static_cast<int>(std::ceil((1 - 1e-4f) / (step * frameDelta))); }

class Flights : public GameScreen {
 protected:
  Flights() : realAddToPowerUp_(flightJoins.AddToPowerUp), realRoute_(wormJoins.GetRandomChipsList2) {
    seam::EnableDrawLog(true);
    flightJoins.AddToPowerUp = [this](int slot, int k) {
      filled.push_back({slot, k});
      return 0;
    };
  }
  // The fakes hold this test: the next one starts on the real joins.
  ~Flights() override {
    flightJoins.AddToPowerUp = realAddToPowerUp_;
    wormJoins.GetRandomChipsList2 = realRoute_;
  }
  std::vector<std::pair<int, int>> filled;  // (slot, chips) each arrival added

 private:
  decltype(flightJoins.AddToPowerUp) realAddToPowerUp_;
  decltype(wormJoins.GetRandomChipsList2) realRoute_;
};

TEST_F(Flights, CollectedChipsWithoutResourceFlyIntoTheSlotThatCollectsAndFillIt) {
  // Gems carry no resource: a swap lines up three 5s.
  Use({{"1111", "1111", "1111", "1112"}, {"5678", "6558", "7867", "8676"}, {}, {}, "5 6 7 8"});
  mainGameJoins.isCollectingForPowerUps = [] { return 3; };
  Click(Click(3, 0, 0), 1, 0);
  size_t most = 0;
  bool grewOutOfTheBoard = false;
  Each([&](int) {
    most = std::max(most, static_cast<size_t>(flyingChipList->Count()));
    for (const Ref<TFlyingChip>& f : *flyingChipList) {
      EXPECT_EQ(f->pwrUp, 3);
      EXPECT_FLOAT_EQ(f->x2, 57 + 300);  // the slot's centre
      if (f->p > 0 && f->p < 0.1f && f->scale < 1) grewOutOfTheBoard = true;
    }
  });
  Play(220);
  EXPECT_EQ(most, 3u);
  EXPECT_TRUE(grewOutOfTheBoard);
  EXPECT_TRUE(flyingChipList->IsEmpty());
  EXPECT_EQ(filled, (std::vector<std::pair<int, int>>{{3, 1}, {3, 1}, {3, 1}}));
}

TEST_F(Flights, AChipFlyingOffTheBoardWaitsAtItsStartAndFillsNoSlot) {
  Use(kBoard);
  Ref<TChip> chip = Cell(3, 3)->chip;  // the one 7 of the board
  Ref<TFlyingChip> flight;
  At(3, [&] {
    chip->FlyOut();
    flight = flyingChipList->Last();
    ASSERT_TRUE(flight);
    flight->time = GetMillisecondClock() + 300;  // a shuffle staggers them up to a second
  });
  int waiting = 0;
  Each([&](int) {
    if (!flight || flyingChipList->IsEmpty() || GetMillisecondClock() >= flight->time) return;
    ++waiting;
    const TImage* picture = chip->GetMyImg().get();
    bool drawn = false;
    for (const seam::DrawRecord& d : seam::LastFrameLog()) {
      if (d.kind != seam::DrawRecord::Image || d.image != picture) continue;
      EXPECT_NE(d.x, 0);
      if (d.x == Cell(3, 3)->drawX && d.y == Cell(3, 3)->drawY) drawn = true;
    }
    EXPECT_TRUE(drawn) << "drawn where it waits";
  });
  Play(140);
  EXPECT_GT(waiting, 10);
  EXPECT_TRUE(flyingChipList->IsEmpty());
  EXPECT_GT(flight->y, 790);
  EXPECT_TRUE(filled.empty());
}

TEST_F(Flights, ExchangedChipsTradeCellsInOneFrameAndALandingMatchIsPlayed) {
  // The 1 of (0, 0) lands in (1, 3) beside two 1s.
  Use(AsideAMove({{"1111", "1111", "1111", "1112"}, {"1234", "2115", "3456", "4567"}}));
  Ref<TChip> a = Cell(0, 0)->chip, b = Cell(1, 3)->chip;
  At(3, [&] { EXPECT_EQ(SwapChipsByFlight(Cell(0, 0), Cell(1, 3), 0), 1); });
  int running = 0, aLanded = 0, bLanded = 0;
  bool tradedAtLanding = false, matchedAtLanding = false;
  Each([&](int frame) {
    if (IsSwapFlightRunning()) {
      ++running;
      EXPECT_EQ(Cell(0, 0)->chip, a) << "in its cell while it flies";
      EXPECT_EQ(Cell(1, 3)->chip, b);
    }
    if (running && !aLanded && a->_flyingChip.expired()) {
      aLanded = frame;
      tradedAtLanding = Cell(0, 0)->chip == b && Cell(1, 3)->chip == a && a->tile.lock() == Cell(1, 3) &&
                        b->tile.lock() == Cell(0, 0);
      matchedAtLanding = a->state == CHIP_DESTROY;
    }
    if (running && !bLanded && b->_flyingChip.expired()) bLanded = frame;
  });
  Play(160);
  EXPECT_GE(running, 60);
  EXPECT_EQ(aLanded, bLanded);
  EXPECT_TRUE(tradedAtLanding);
  EXPECT_TRUE(matchedAtLanding) << "matched where it landed";
  EXPECT_EQ(Cell(0, 0)->chip, b);
  EXPECT_EQ(mainGame->level->score, 15);
  EXPECT_TRUE(b->_flyingChip.expired());
  EXPECT_EQ(CountChipsConsistently(), 13 + 16);
}

TEST_F(Flights, ARightClickEndingTheExchangeDealsNothingWhileItsChipsAreInTheAir) {
  // The board's one move is the 1 of (0, 0) going down; it flies to (1, 3) beside two 1s.
  Use({{"1111", "1111", "1111", "1112"}, {"1234", "2115", "3456", "4567"}, {}, {}, "4 5 6 7"});
  Ref<TChip> a = Cell(0, 0)->chip, b = Cell(1, 3)->chip;
  At(3, [&] {
    // As the exchange starts: the hint is gone, the chips are on their way.
    mainGame->HideHint();
    mainGame->state = GAME_EXCHANGE;
    ASSERT_EQ(SwapChipsByFlight(Cell(0, 0), Cell(1, 3), 0), 1);
  });
  At(5, [] { seam::PushMouseButton(2, true); });
  At(6, [] { seam::PushMouseButton(2, false); });
  int normalInFlight = 0, dealtInFlight = 0, landed = 0;
  bool matchedAtLanding = false;
  Each([&](int frame) {
    if (IsSwapFlightRunning()) {
      normalInFlight += mainGame->state == GAME_NORMAL;
      dealtInFlight += mainGame->state == GAME_SHUFFLE;
    } else if (normalInFlight && !landed) {
      landed = frame;
      matchedAtLanding = a->state == CHIP_DESTROY && Cell(1, 3)->chip == a && Cell(0, 0)->chip == b;
    }
  });
  Play(160);
  EXPECT_GT(normalInFlight, 30) << "the right click ended the exchange's state";
  EXPECT_EQ(dealtInFlight, 0);
  EXPECT_TRUE(landed);
  EXPECT_TRUE(matchedAtLanding) << "landed beside its two and matched";
}

TEST_F(Flights, AChipInFlightIsNeitherMatchedNorFallsNorRemoved) {
  Use(kBoard);
  Ref<TChip> a = Cell(0, 0)->chip, b = Cell(3, 3)->chip;
  At(3, [&] { SwapChipsByFlight(Cell(0, 0), Cell(3, 3), 0); });
  // The player lines up 1 1 1 along row 0 with the flying 1 at its end.
  Click(Click(5, 0, 1), 1, 1);
  At(8, [&] {
    Cell(1, 0)->chip->Destroy(0, 0, 1);  // the cell below it empties
    a->Destroy(0, 0, 0);
    a->FlyOut();
  });
  bool flying = false;
  Each([&](int) {
    if (!IsSwapFlightRunning()) return;
    flying = true;
    EXPECT_NE(a->state, CHIP_DESTROY);
    EXPECT_EQ(Cell(0, 0)->chip, a);
  });
  Play(200);
  EXPECT_TRUE(flying);
  EXPECT_EQ(Cell(3, 3)->chip, a);
  EXPECT_EQ(Cell(1, 0)->chip, b) << "landed, then fell into the empty cell";
  EXPECT_EQ(mainGame->level->score, 0);
  EXPECT_EQ(CountChipsConsistently(), 15 + 16);
}

TEST_F(Flights, AnArrivalLeavesAChipThatCameToRestInItsCell) {
  Use(kBoard);
  Ref<TChip> a = Cell(0, 3)->chip, b = Cell(2, 3)->chip, c = Cell(1, 3)->chip;
  At(3, [&] { SwapChipsByFlight(Cell(0, 3), Cell(2, 3), 0); });
  // Something takes the partner out of its cell (as a refill would); the chip above it
  // falls in before the flights land.
  At(6, [&] { Cell(2, 3)->chip = nullptr; });
  Play(200);
  EXPECT_EQ(Cell(2, 3)->chip, c);
  EXPECT_EQ(Cell(1, 3)->chip, a) << "kept its own cell, then fell";
  EXPECT_EQ(CountChipsConsistently(), 15 + 16);
  EXPECT_TRUE(b->_flyingChip.expired());
}

// The worm's route: the chips given, in that order.
void RouteOver(std::vector<Ref<TChip>> chips) {
  wormJoins.GetRandomChipsList2 = [chips](float) {
    Ref<TList<TChip>> list = NewList<TChip>();
    for (const Ref<TChip>& chip : chips) list->AddLast(chip);
    return list;
  };
}

TEST_F(Flights, TheWormEatsItsRouteAtElevenFramesAStopAndEndsOnlyItsOwnState) {
  struct Case {
    int stateMeanwhile;  // set while it runs (a right click, then something else)
    int stateAfter;
  };
  for (const Case& k : {Case{12, 0}, Case{11, 11}}) {
    Use(kBoard);
    std::vector<Ref<TChip>> route;
    for (const auto& [r, c] : {std::pair{0, 0}, {0, 3}, {1, 1}, {2, 2}, {3, 0}, {3, 3}}) route.push_back(Cell(r, c)->chip);
    RouteOver(route);
    int started = 0, ended = 0;
    At(3, [&] {
      mainGame->worm = CreateWorm();
      ASSERT_TRUE(mainGame->worm);
      mainGame->state = 12;
      started = game.frame();
    });
    At(20, [&] { mainGame->state = k.stateMeanwhile; });
    int stateAtEnd = -1, perStop = 0;
    Each([&](int) {
      perStop = FramesFor(0.1f) + 1;  // ten frames a leg at 60 a second, and one at the stop
      if (started && !ended && !mainGame->worm) {
        ended = game.frame();
        stateAtEnd = mainGame->state;
      }
    });
    Play(100);
    EXPECT_EQ(ended - started, 6 * perStop) << k.stateMeanwhile;
    EXPECT_EQ(stateAtEnd, k.stateAfter);
    for (const Ref<TChip>& chip : route) {
      EXPECT_EQ(chip->state, CHIP_DESTROY);
      EXPECT_EQ(chip->destroyType, 0);
    }
  }
  // Without a route there is no worm.
  wormJoins.GetRandomChipsList2 = [](float) { return Ref<TList<TChip>>(); };
  EXPECT_EQ(CreateWorm(), nullptr);
}

TEST_F(Flights, ABombBurstsAroundTheCellItsChipHasFallenTo) {
  Use(kBoard);
  // The chip under the target goes: the target falls one cell while the bomb flies.
  Ref<TChip> target = Cell(0, 1)->chip, belowNew = Cell(2, 1)->chip, far = Cell(3, 1)->chip;
  At(3, [&] {
    CreateBomb(857, 708, target, 0);
    Cell(1, 1)->chip->Destroy(0, 0, 1);
  });
  int made = 0, burst = 0, frames = 0;
  At(3, [&] { made = game.frame(); });
  Each([&](int frame) {
    frames = FramesFor(0.01f);  // a hundred drawn frames at 60 a second
    if (made && !burst && bombList->IsEmpty()) burst = frame;
  });
  Play(160);
  EXPECT_EQ(burst - made, frames) << "drawn frames, headless too";
  EXPECT_EQ(target->destroyType, 14);
  EXPECT_EQ(belowNew->destroyType, 14) << "next to the cell it fell to";
  EXPECT_EQ(target->tile.lock(), nullptr);
  EXPECT_NE(far->destroyType, 14) << "two cells below where it fell to";
}

TEST_F(Flights, BombsOfALevelThatWasLeftDoNotBurstInTheNext) {
  Use(kBoard);
  At(3, [&] { CreateBomb(857, 708, Cell(1, 1)->chip, 60000); });
  Play(10);
  Use(kBoard);
  bool emptyAtPlay = false;
  At(1, [&] { emptyAtPlay = bombList->IsEmpty(); });
  Play(20);
  EXPECT_TRUE(emptyAtPlay);
}

TEST_F(Flights, AnIconFlyingBackEndsTheWaitForItAfterFortyDrawnFrames) {
  Use(kBoard);
  int sent = 0, back = 0, frames = 0;
  At(3, [&] {
    CreateSimpleFlyer(nullptr, 500, 300, 157, 708, 1);
    mainGame->state = GAME_ICON_BACK;
    sent = game.frame();
  });
  Each([&](int frame) {
    frames = FramesFor(0.025f) + 1;  // forty frames at 60 a second, and one at the slot
    if (sent && frame > sent && !back) {
      if (mainGame->state == GAME_NORMAL) back = frame;
      else EXPECT_EQ(IsFlyingToPowerUp(1), 1);
    }
  });
  Play(60);
  EXPECT_EQ(back - sent, frames);
  EXPECT_EQ(IsFlyingToPowerUp(1), 0);
}

// The bar's slots played through the game's own joins, no fake between the flight and
// the slot.
class SlotFlights : public GameScreen {
 protected:
  SlotFlights() : realSlots_(currentProfile->powerUp) {
    for (int i = 0; i < kPowerUpSlots; ++i) currentProfile->powerUp[static_cast<size_t>(i)] = CreatePowerUp(i);
  }
  ~SlotFlights() override { currentProfile->powerUp = realSlots_; }
  Ref<TPowerUp> Slot(int n) { return currentProfile->powerUp[static_cast<size_t>(n)]; }

 private:
  decltype(currentProfile->powerUp) realSlots_;
};

TEST_F(SlotFlights, AChipFlightBoundForASlotFillsItWhenItLands) {
  Use(kBoard);
  Slot(3)->unlocked = Slot(3)->researched = 1;
  ASSERT_GT(Slot(3)->Needed(), 1);
  At(3, [&] { SendChipToPowerUp(3, NewChipById(5), 500, 300, 357, 708, 420, 200, 0); });
  int sent = 0, landed = 0, collectedInFlight = -1, collectedAtLanding = -1;
  Each([&](int frame) {
    if (!sent && !flyingChipList->IsEmpty()) sent = frame;
    if (sent && !landed && !flyingChipList->IsEmpty()) collectedInFlight = std::max(collectedInFlight, Slot(3)->collected);
    if (sent && !landed && flyingChipList->IsEmpty()) {
      landed = frame;
      collectedAtLanding = Slot(3)->collected;
    }
  });
  Play(200);
  ASSERT_TRUE(landed) << "the flight landed";
  EXPECT_EQ(collectedInFlight, 0) << "nothing is added before it lands";
  EXPECT_EQ(collectedAtLanding, 1);
  for (const int other : {0, 2, 4}) EXPECT_EQ(Slot(other)->collected, 0) << "slot " << other;
}

}  // namespace
}  // namespace game_test
