// The power-up bar played as a player plays it: slots filling and arming, each power-up
// used on a small board, slots unlocking under their planks, and disarming.
#include <map>
#include <set>
#include <vector>

#include "game_screen_fixture.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/virtual_canvas.h"
#include "gui/records.h"
#include "match3/board_joins.h"
#include "match3/power_up.h"
#include "match3/power_up_joins.h"
#include "effects/particles.h"
#include "app/mouse.h"
#include "platform/clock.h"
#include "support/temp_folder.h"

namespace game_test {
namespace {

// Remembers the sounds asked for, and plays nothing.
class RecordingSnd : public TGlobalSnd {
 public:
  std::vector<std::string> played;
  void playMySound(const std::string& id) override { played.push_back(id); }
  void playLevelMusic() override {}
  void playMyMusic(const std::string&) override {}
  void update() override {}
  int Count(const std::string& id) const {
    int n = 0;
    for (const std::string& s : played) n += s == id;
    return n;
  }
};

class PowerUpBar : public GameScreen {
 protected:
  // The globals are saved before a test can replace them. The profile gets new slots, so nothing
  // collected or unlocked in one test carries over to the next.
  PowerUpBar() {
    realSnd_ = globalSnd;
    realJoins_ = powerUpJoins;
    realSend_ = boardJoins.SendChipToPowerUp;
    for (int i = 0; i < kPowerUpSlots; ++i) currentProfile->powerUp[static_cast<size_t>(i)] = CreatePowerUp(i);
  }
  // Many tests install lambdas that capture their own local variables. Left in the global joins,
  // these would be called after those variables are gone.
  ~PowerUpBar() override {
    globalSnd = realSnd_;
    powerUpJoins = realJoins_;
    boardJoins.SendChipToPowerUp = realSend_;
  }

  Ref<TPowerUp> Slot(int n) { return currentProfile->powerUp[static_cast<size_t>(n)]; }
  // Both flags are set because a slot that is researched but not yet unlocked begins its falling
  // planks instead of being ready for use.
  void Unlock(int n, bool full) {
    Slot(n)->unlocked = Slot(n)->researched = 1;
    if (full) Slot(n)->FullMe();
  }
  Ref<RecordingSnd> RecordSounds() {
    auto snd = NewInstance<RecordingSnd>();
    globalSnd = snd;
    return snd;
  }
  // A collected chip reaches its slot at once, as its flight would on landing.
  void ArriveAtOnce() {
    boardJoins.SendChipToPowerUp = [](int slot, const Ref<TChip>&, int, int, int, int, int, int, int) {
      AddToPowerUpSlot(slot, 1);
    };
  }
  // A click on slot n of the bar.
  int ClickSlot(int frame, int n) {
    // The slots are 100 pixels apart and the middle of the first is at 57.5, so slot 4 is clicked
    // at 457.5. Pointing, pressing and releasing take a frame each, and the frame returned is the
    // first one free for the next step.
    At(frame, [n] { test::pointAtCanvas(57.5f + 100 * n, 708.5f); });
    At(frame + 1, [] { test::pressLeft(); });
    At(frame + 2, [] { test::releaseLeft(); });
    return frame + 3;
  }
  int RightClick(int frame) {
    At(frame, [] { seam::PushMouseButton(2, true); });
    At(frame + 1, [] { seam::PushMouseButton(2, false); });
    return frame + 2;
  }

 private:
  Ref<TGlobalSnd> realSnd_;
  TPowerUpJoins realJoins_;
  decltype(boardJoins.SendChipToPowerUp) realSend_;
};

// ---- filling and arming ----

TEST_F(PowerUpBar, ChipsWithoutResourceFillTheHammerSlotWhichArmsAndHitsTheClickedChip) {
  // Swapping (0,2) down makes a row of three 5s, chips that carry no resource.
  Use(AsideAMove({{"2222", "2222", "2222"}, {"5516", "2352", "3423"}}));
  RecordSounds();
  ArriveAtOnce();
  Unlock(0, false);
  const int need = powerUpNeeded[0];
  ASSERT_GT(need, 1);
  // One short of full: the first of the three chips fills the slot and the other two must neither
  // overfill it nor play the sound again.
  Slot(0)->collected = need - 1;
  // Held here so that its state can be read after it has left the board. The match clears row 0
  // only, so this chip does not move before the hammer strikes.
  Ref<TChip> target = Cell(2, 0)->chip;
  int stateAfterSlotClick = -1;
  int next = Click(Click(3, 0, 2), 1, 2);
  // The 60 frames let the match play and its chips reach the slot. Clicked earlier, the slot might
  // not be full and would not arm.
  next = ClickSlot(next + 60, 0);
  At(next, [&] { stateAfterSlotClick = mainGame->state; });
  Click(next + 1, 2, 0);
  EXPECT_EQ(Play(next + 60), 1);
  EXPECT_EQ(stateAfterSlotClick, GAME_HAMMER);
  EXPECT_EQ(target->state, CHIP_DESTROY);
  EXPECT_EQ(Slot(0)->collected, 0);
  EXPECT_EQ(mainGame->state, GAME_NORMAL);
  auto* snd = static_cast<RecordingSnd*>(globalSnd.get());
  // Full once, however many chips came after: the rest found no slot with room.
  EXPECT_EQ(snd->Count("loaded"), 1);
  EXPECT_EQ(snd->Count("fire"), 1);
  EXPECT_EQ(snd->Count("hammer"), 1);
}

TEST_F(PowerUpBar, AddingStopsAtTheFillCountAndAFullSlotTakesNoMore) {
  Ref<TPowerUp> slot = CreatePowerUp(3);
  Ref<RecordingSnd> snd = RecordSounds();
  const int need = powerUpNeeded[3];
  struct Case {
    int before, add, after, loaded;
  } cases[] = {{0, 1, 1, 0}, {need - 1, 1, need, 1}, {need - 2, 5, need, 1}, {need, 1, need, 0}};
  // need - 2 plus 5 stops at need, with one sound for reaching it. A slot that is full already
  // stays as it is and is silent.
  for (const Case& c : cases) {
    slot->collected = c.before;
    // Cleared for each case, so the sound count belongs to this add alone.
    snd->played.clear();
    slot->add(c.add);
    EXPECT_EQ(slot->collected, c.after) << "from " << c.before << " adding " << c.add;
    EXPECT_EQ(snd->Count("loaded"), c.loaded) << "from " << c.before << " adding " << c.add;
    EXPECT_EQ(slot->isFull(), c.after == need ? 1 : 0);
  }
}

TEST_F(PowerUpBar, TheFirstUnlockedSlotWithRoomCollects) {
  EXPECT_EQ(mainGame->isCollectingForPowerUps(), -1);  // all locked
  Unlock(0, true);
  Unlock(2, false);
  Unlock(4, false);
  // Slot 0 is unlocked but full and slot 1 is locked, so the search goes on to slot 2. When that
  // fills up it passes the locked slot 3 and stops at 4.
  EXPECT_EQ(mainGame->isCollectingForPowerUps(), 2);
  Slot(2)->FullMe();
  EXPECT_EQ(mainGame->isCollectingForPowerUps(), 4);
  Slot(4)->FullMe();
  EXPECT_EQ(mainGame->isCollectingForPowerUps(), -1);
}

// A table without some entries: those slots have no fill count.
TEST_F(PowerUpBar, ASlotWithoutAFillCountIsFullEmptyLookingAndNeverCollects) {
  test_support::TempFolder folder;
  const std::string path = folder.path() + "/powerups.txt";
  // The names count from 1 and the slots from 0: p1 is slot 0, p3 slot 2 and p4 slot 3. Slots 1
  // and 9 have no entry. Missing, zero and negative entries all end up as a count of 0.
  test::writeFile(path, "powerups {\n p1 = 4\n p3 = 0\n p4 = -3\n}\n");
  LoadPowerUpConfigFrom(path);
  EXPECT_EQ(powerUpNeeded[0], 4);
  for (int n : {1, 2, 3, 9}) {
    Ref<TPowerUp> slot = CreatePowerUp(n);
    slot->unlocked = 1;
    EXPECT_EQ(powerUpNeeded[static_cast<size_t>(n)], 0) << n;
    EXPECT_EQ(slot->isFull(), 1) << n;
    EXPECT_EQ(slot->CountPer(), 0) << n;
    slot->add(1);
    EXPECT_EQ(slot->collected, 0) << n;
    // Collected under an older table: still no division by the missing count.
    slot->collected = 3;
    // CountPer has to test the count itself: isFull says 1 for such a slot, yet its share is 0.
    EXPECT_EQ(slot->CountPer(), 0) << n;
    slot->draw(17, 668);
  }
  // Unlocked and still passed over, because a slot with no fill count reports itself full.
  Unlock(1, false);
  EXPECT_EQ(mainGame->isCollectingForPowerUps(), -1);
  // The table is global, so the game's own one has to be loaded again for the tests that follow.
  LoadPowerUpConfig();
}

TEST_F(PowerUpBar, AFreshProfileWithoutSlotsHasNothingUnlockedAndPlaysOn) {
  // This profile lacks the slots the fixture made. A match, a click on the bar and a key pressed
  // with the cheats on then each reach code that would look at a slot.
  currentProfile = NewInstance<TProfile>();
  currentProfile->timed = 0;
  const int cheats = cheatsFlag;
  cheatsFlag = 1;
  EXPECT_EQ(currentProfile->isPowerUpUnlocked(0), 0);
  EXPECT_EQ(mainGame->isCollectingForPowerUps(), -1);
  Use(AsideAMove({{"2222", "2222", "2222"}, {"5516", "2352", "3423"}}));
  int next = Click(Click(3, 0, 2), 1, 2);
  next = ClickSlot(next + 40, 0);
  At(next + 5, [] { test::pressKey(114); });
  EXPECT_EQ(Play(next + 20), 1);
  EXPECT_EQ(mainGame->state, GAME_NORMAL);
  cheatsFlag = cheats;
  // The match still scored, so the chips that had no slot to go to did not hold up the board.
  EXPECT_EQ(mainGame->level->score, 15);
}

// ---- each power-up on a small board ----

// Six rows of seven, kinds running diagonally so that no fall ever lines up three; a
// special chip at the top right; every cell layered, so the board is never won.
// A move set aside to the right (beyond a column of holes), so that it is never dealt again.
const Grid kDiagonalBoard = AsideAMove({{"2222222", "2222222", "2222222", "2222222", "2222222", "2222222"},
                                        {"123451S", "3451234", "5123451", "2345123", "4512345", "1234512"}});

// In the pictures columns 0 to 6 are the board, 7 is the column of holes and 8 to 11 the move set
// aside, which row and column blasts reach too. The yellow potion at (1, 1) takes two cells each
// way, cut off at the edges to rows and columns 0 to 3. The lightning takes each chip of the
// clicked chip's kind.
TEST_F(PowerUpBar, EachArmedPowerUpHitsItsCellsAndUsesItsCharge) {
  struct Case {
    const char* name;
    int n, r, c;
    std::vector<std::string> hit;  // 'x': the chip that stood there is gone
    int specialsLeft;
  } cases[] = {
      {"hammer", 0, 2, 3, {"............", "............", "...x........", "............", "............", "............"}, 1},
      {"hammer on the special chip", 0, 0, 6, {"............", "............", "............", "............", "............", "............"}, 1},
      {"red potion passes over the special chip", 3, 0, 0,
       {"xxxxxx..xxxx", "............", "............", "............", "............", "............"}, 1},
      {"blue potion", 4, 2, 3, {"...x........", "...x........", "...x........", "...x........", "...x........", "...x........"}, 1},
      {"green potion", 5, 3, 2, {"..x.........", "..x.........", "..x.........", "xxxxxxx.xxxx", "..x.........", "..x........."}, 1},
      {"yellow potion near the corner", 7, 1, 1,
       {"xxxx........", "xxxx........", "xxxx........", "xxxx........", "............", "............"}, 1},
      {"lightning", 9, 0, 0, {"x....x......", "...x........", ".x....x.....", "....x.......", "..x.........", "x....x......"}, 1},
      {"lightning on the special chip", 9, 0, 6, {"......x.....", "............", "............", "............", "............", "............"}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // All ten slots are filled, so the check after the play shows that the clicked slot lost its
    // charge and the others kept theirs. The hammer's charge is spent even on the special chip,
    // which it does not remove.
    for (int i = 0; i < 10; ++i) Unlock(i, true);
    Use(kDiagonalBoard);
    // Weak references, so that this map does not keep a destroyed chip alive. One that can no
    // longer be locked counts as hit.
    std::map<std::pair<int, int>, WeakRef<TChip>> before;
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 12; ++c)
        if (Ref<TTile> cell = Cell(r, c); cell && cell->chip) before[{r, c}] = cell->chip;
    int armedState = -1;
    std::vector<std::string> hit(6, std::string(12, '.'));
    const int next = ClickSlot(3, k.n);
    At(next, [&] { armedState = mainGame->state; });
    // Two frames after the press every chip it hits is on its way out.
    At(Click(next + 1, k.r, k.c), [&] {
      for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 12; ++c) {
          if (!before.count({r, c})) continue;  // the holes beside the move set aside
          Ref<TChip> chip = before[{r, c}].lock();
          Ref<TTile> at = chip ? chip->tile.lock() : nullptr;
          // A chip is gone when it no longer exists, when its cell holds another one, or when it
          // is being destroyed. One that only fell is still held by the cell it points to, and
          // does not count.
          if (!at || at->chip != chip || chip->state == CHIP_DESTROY) hit[r][c] = 'x';
        }
    });
    EXPECT_EQ(Play(next + 60), 1);
    // The state of an armed slot is its number plus 11, so the hammer in slot 0 gives 11 and the
    // lightning in slot 9 gives 20.
    EXPECT_EQ(armedState, k.n + 11);
    EXPECT_EQ(mainGame->state, GAME_NORMAL);
    EXPECT_EQ(hit, k.hit);
    int specials = 0;
    mainGame->EachCell([&](const Ref<TTile>& cell) { specials += cell->chip && cell->chip->id == 201; });
    EXPECT_EQ(specials, k.specialsLeft);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Slot(i)->isFull(), i == k.n ? 0 : 1) << "slot " << i;
    CountChipsConsistently();
  }
}

TEST_F(PowerUpBar, PotionsClearOutwardOneCellEvery50msTheClickedChipTakingTheFirstLook) {
  Use(kDiagonalBoard);
  for (int n : {3, 5}) {
    SCOPED_TRACE(n);
    // Each potion needs a whole board, since the one before it has marked chips for destruction.
    Use(kDiagonalBoard);
    // The bar is bypassed here, so the armed state and the cell under the pointer, which the
    // potion reads, are set by hand. No frame is played before the checks, so the delays can be
    // compared exactly.
    mainGame->state = n + 11;
    mainGame->over = Cell(3, 2);
    const int now = GetMillisecondClock();
    if (n == 3) mainGame->UseOnTile_RedPotion();
    else mainGame->UseOnTile_GreenPotion();
    for (int c = 0; c < 7; ++c) {
      Ref<TChip> chip = Cell(3, c)->chip;
      // From column 2 the chip in column 6 waits 50 * 4 = 200 ms and the clicked chip does not
      // wait at all.
      EXPECT_EQ(chip->destrTime - now, 50 * std::abs(c - 2)) << "column " << c;
    }
    // Red: the row to the left (9) and right (10); green: the cross's left arm (4) first.
    EXPECT_EQ(Cell(3, 2)->chip->destroyType, n == 3 ? 9 : 4);
    EXPECT_EQ(Cell(3, 0)->chip->destroyType, n == 3 ? 9 : 4);
    EXPECT_EQ(Cell(3, 6)->chip->destroyType, n == 3 ? 10 : 5);
    // Row 0 lies outside the red potion's row but in the column of the green potion's cross.
    EXPECT_EQ(Cell(0, 2)->chip->state, n == 3 ? CHIP_IDLE : CHIP_DESTROY);
    EXPECT_EQ(mainGame->state, GAME_NORMAL);
  }
}

TEST_F(PowerUpBar, AClickOnAnEmptyPlaceLeavesThePowerUpArmed) {
  Use(AsideAMove({{"2222", "2222", "2222"}, {"1.23", "2341", "3412"}}));
  Unlock(3, true);
  const int next = ClickSlot(3, 3);
  // Cell (0, 1) has no chip, and the second click lands beside the board. Neither gives the potion
  // a target, so it must keep its charge.
  int after = Click(next + 2, 0, 1);
  At(after, [] { test::pointAtCanvas(1200, 300); });
  At(after + 1, [] { test::pressLeft(); });
  At(after + 2, [] { test::releaseLeft(); });
  EXPECT_EQ(Play(after + 10), 1);
  EXPECT_EQ(Slot(3)->isFull(), 1);
  // Eleven chips on the small board and twelve in the part set aside: none was destroyed, and the
  // empty cell was not filled.
  EXPECT_EQ(CountChipsConsistently(), 23);
}

// ---- the ones that run on their own ----

TEST_F(PowerUpBar, TheExchangeTradesPairsOfAFifthOfTheFreeChips) {
  struct Case {
    const char* name;
    Grid board;
    int pairs;
  } cases[] = {
      {"nine chips: a fifth is one", {{"222", "222", "222"}, {"123", "231", "312"}}, 0},
      {"fifteen chips: three, the last dropped", {{"22222", "22222", "22222"}, {"12341", "23412", "34123"}}, 1},
      {"twenty chips: four", {{"22222", "22222", "22222", "22222"}, {"12341", "23412", "34123", "41234"}}, 2},
  };
  // Whole numbers throughout: 15 / 5 = 3 chips make 3 / 2 = 1 pair, while 9 / 5 = 1 chip makes
  // none. No move is set aside on these boards, because its chips would count towards the fifth.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Use(k.board);
    Unlock(2, true);
    std::vector<std::pair<Ref<TTile>, Ref<TTile>>> swaps;
    // Only notes the pair and moves nothing, so the cells can be compared afterwards.
    powerUpJoins.SwapChipsByFlight = [&](const Ref<TTile>& a, const Ref<TTile>& b, int delay) {
      EXPECT_EQ(delay, 0);
      swaps.push_back({a, b});
    };
    // Stands for the flight: the test decides when it ends by setting this to 0.
    int flying = 1;
    powerUpJoins.IsSwapFlightRunning = [&] { return flying; };
    mainGame->state = GAME_NORMAL;
    mainGame->UseMushroom1();
    EXPECT_EQ(static_cast<int>(swaps.size()), k.pairs);
    // Without a pair nothing happens on the board, so the charge must stay and the game must not
    // wait for a flight that never began.
    EXPECT_EQ(Slot(2)->isFull(), k.pairs == 0 ? 1 : 0);
    EXPECT_EQ(mainGame->state, k.pairs == 0 ? GAME_NORMAL : GAME_EXCHANGE);
    std::set<Ref<TTile>> cells;
    for (const auto& [a, b] : swaps) {
      cells.insert(a);
      cells.insert(b);
    }
    EXPECT_EQ(static_cast<int>(cells.size()), 2 * k.pairs);  // no chip in two pairs
    if (k.pairs > 0) {
      // The exchange ends by asking in each update whether a flight is still running. The first
      // update must keep the state and the second, with the flight over, must release it.
      mainGame->_updatePowerUpState();
      EXPECT_EQ(mainGame->state, GAME_EXCHANGE);
      flying = 0;
      mainGame->_updatePowerUpState();
      EXPECT_EQ(mainGame->state, GAME_NORMAL);
    }
  }
}

TEST_F(PowerUpBar, ThePurplePotionSendsATenthOfTheChipsAsBombsFromItsSlot) {
  // 34 chips: three bombs, 150 ms apart.
  Use({{"2222222", "2222222", "2222222", "2222222", "2222222"},
       {"1234123", "2341234", "3412341", "4123412", "123412."}});
  Unlock(8, true);
  std::vector<std::vector<int>> bombs;
  std::set<Ref<TChip>> targets;
  powerUpJoins.CreateBomb = [&](int x, int y, const Ref<TChip>& chip, int delay) {
    bombs.push_back({x, y, delay});
    targets.insert(chip);
  };
  mainGame->UsePurplePotion();
  // The bombs start at the middle of slot 8, 57 + 8 * 100 = 857. 34 / 10 gives 3 of them, and the
  // set below shows that no chip was picked twice.
  EXPECT_EQ(bombs, (std::vector<std::vector<int>>{{857, 708, 0}, {857, 708, 150}, {857, 708, 300}}));
  EXPECT_EQ(targets.size(), 3u);
  EXPECT_EQ(Slot(8)->isFull(), 0);
  EXPECT_EQ(mainGame->state, GAME_NORMAL);
}

TEST_F(PowerUpBar, TheWormRunsOnlyWhenOneIsMadeAndItsEndLeavesALaterStateAlone) {
  Use(kDiagonalBoard);
  Unlock(0, true);
  Unlock(1, true);
  int made = 0;
  // Returns 0 at first, as when no worm can be made, and 1 after the first click.
  powerUpJoins.CreateWorm = [&] { return made; };
  int afterTooFew = -1, whileRunning = -1, afterRightClick = -1, armedAtTheEnd = -1;
  int next = ClickSlot(3, 1);
  At(next, [&] {
    afterTooFew = mainGame->state;
    made = 1;
  });
  // This second click can start the worm only because the failed first one left the charge in the
  // slot.
  next = ClickSlot(next + 1, 1);
  At(next, [&] { whileRunning = mainGame->state; });
  // A right click ends the waiting for the worm but does not give the charge back.
  next = RightClick(next + 1);
  At(next + 1, [&] { afterRightClick = mainGame->state; });
  next = ClickSlot(next + 2, 0);
  // The worm reaches its last stop while the hammer is armed.
  At(next + 1, [&] {
    // The worm's end may release GAME_WORM and no other state. If it set GAME_NORMAL regardless,
    // it would disarm the hammer picked in the meantime.
    mainGame->WormFinished();
    armedAtTheEnd = mainGame->state;
  });
  EXPECT_EQ(Play(next + 5), 1);
  EXPECT_EQ(afterTooFew, GAME_NORMAL);
  EXPECT_EQ(whileRunning, GAME_WORM);
  EXPECT_EQ(afterRightClick, GAME_NORMAL);
  EXPECT_EQ(armedAtTheEnd, GAME_HAMMER);
  EXPECT_EQ(Slot(1)->isFull(), 0);
  // The hammer was armed but not used, and arming alone costs nothing.
  EXPECT_EQ(Slot(0)->isFull(), 1);
  mainGame->state = GAME_WORM;
  mainGame->WormFinished();
  EXPECT_EQ(mainGame->state, GAME_NORMAL);
}

TEST_F(PowerUpBar, TheShuffleUsesItsChargeOnlyWhenTheBoardCanBeDealtAgain) {
  struct Case {
    const char* name;
    std::string kinds;
    int state, full;
  } cases[] = {{"chip kinds to deal", "1 2 3", GAME_SHUFFLE2, 0}, {"no chip kind", "", GAME_NORMAL, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Grid board = kDiagonalBoard;
    board.available = k.kinds;
    Use(board);
    Unlock(6, true);
    mainGame->state = GAME_NORMAL;
    // Called directly and with no frame played afterwards, so the state is read before the new
    // chips are dealt.
    mainGame->UseMushroom2();
    EXPECT_EQ(mainGame->state, k.state);
    // With no kind to deal, the shuffle refuses before the charge is taken.
    EXPECT_EQ(Slot(6)->isFull(), k.full);
  }
}

// ---- disarming ----

TEST_F(PowerUpBar, DisarmingSendsTheIconHomeKeepsTheSlotFullAndStopsTheBoardUntilItLands) {
  struct Case {
    const char* name;
    bool rightClick;  // else a click on another slot
  } cases[] = {{"right click", true}, {"click on another full slot", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Use(kDiagonalBoard);
    Unlock(4, true);
    // The second slot is full as well, so a click on it could arm it. While another power-up is
    // armed that click may only disarm.
    Unlock(6, true);
    int flyerSlot = -1, flyerX = 0, flyerY = 0, flyingTo = -1;
    powerUpJoins.CreateSimpleFlyer = [&](const Ref<TImage>&, int, int, int x2, int y2, int slot) {
      flyerSlot = slot;
      flyerX = x2;
      flyerY = y2;
      flyingTo = slot;
    };
    // Reports the icon as in the air until the test clears flyingTo. The flyer made above draws
    // and moves nothing, so the landing further down is played by hand, including the return to
    // GAME_NORMAL.
    powerUpJoins.IsFlyingToPowerUp = [&](int slot) { return slot == flyingTo ? 1 : 0; };
    int whileFlying = -1;
    int next = ClickSlot(3, 4);
    next = k.rightClick ? RightClick(next + 1) : ClickSlot(next + 1, 6);
    At(next + 2, [&] {
      whileFlying = mainGame->state;
      // The icon lands.
      flyingTo = -1;
      mainGame->state = GAME_NORMAL;
    });
    EXPECT_EQ(Play(next + 5), 1);
    EXPECT_EQ(whileFlying, GAME_ICON_BACK);
    EXPECT_EQ(flyerSlot, 4);
    // The icon goes to the middle of its own slot: 57 + 4 * 100.
    EXPECT_EQ(flyerX, 457);
    EXPECT_EQ(flyerY, 708);
    EXPECT_EQ(Slot(4)->isFull(), 1);
    EXPECT_EQ(Slot(6)->isFull(), 1);  // the clicked slot was not used
  }
}

TEST_F(PowerUpBar, WithoutAFlyerToBringTheIconHomeDisarmingPlaysOnAtOnce) {
  Use(kDiagonalBoard);
  Unlock(0, true);
  // With no join installed nothing would ever land and release the state, so disarming has to
  // return to GAME_NORMAL by itself.
  powerUpJoins.CreateSimpleFlyer = nullptr;
  const int next = RightClick(ClickSlot(3, 0) + 1);
  EXPECT_EQ(Play(next + 3), 1);
  EXPECT_EQ(mainGame->state, GAME_NORMAL);
  EXPECT_EQ(Slot(0)->isFull(), 1);
}

// ---- unlocking ----

TEST_F(PowerUpBar, AResearchedSlotShakesItsPlanksThenTheyFallAndItCanBeUsed) {
  struct Case {
    const char* name;
    bool planks;
    int frameStep;
  } cases[] = {{"planks, 60 frames a second", true, 16},
               {"no plank pictures", false, 16},
               {"a slow machine", true, 250}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Loaded for each case, because the case without pictures empties the shared table.
    LoadPowerUpImages();
    if (!k.planks)
      for (auto& row : plankImages) row.fill(nullptr);
    Use(kDiagonalBoard);
    // A new slot starts locked. Being researched is what sets off the unlocking, and being full
    // lets the click at the end use it.
    currentProfile->powerUp[8] = CreatePowerUp(8);
    Slot(8)->researched = 1;
    Slot(8)->FullMe();
    Ref<RecordingSnd> snd = RecordSounds();
    int hoveredWhileUnlocking = 0, unlockedAt = -1, firstFrame = -1;
    At(0, [&] { seam::SetFrameStep(k.frameStep); });
    // The pointer rests on the slot from the start, so any frame in which an unlocking slot
    // accepts it is counted.
    At(1, [] { test::pointAtCanvas(857.5f, 708.5f); });
    Each([&](int frame) {
      // Frames before the play begins would shift the measured start.
      if (playFrom == 0) return;
      if (firstFrame < 0 && Slot(8)->justUnlocked == 1) firstFrame = frame;
      // From the frame after the unlock (in its own frame the slot was still locked).
      if (frame > firstFrame && Slot(8)->justUnlocked != 0 && mainGame->overPowerUp == 8) ++hoveredWhileUnlocking;
      if (unlockedAt < 0 && firstFrame >= 0 && Slot(8)->justUnlocked == 0) unlockedAt = frame;
    });
    // Comes after the longest unlocking allowed below, so the slot must take the click.
    ClickSlot(130, 8);
    EXPECT_EQ(Play(140), 1);
    // Put back before the checks that can leave the test early, or later tests would run with the
    // slow machine's step.
    seam::SetFrameStep(16);
    EXPECT_EQ(Slot(8)->unlocked, 1);
    EXPECT_EQ(snd->Count("unlock"), 1);
    EXPECT_EQ(hoveredWhileUnlocking, 0);
    ASSERT_GE(unlockedAt, 0) << "the planks never fell";
    // 16 frames of shake and 77 of fall at 60 frames a second; fewer when frames are long.
    EXPECT_LE(unlockedAt - firstFrame, 110);
    // 16 + 77 = 93 frames at the normal step. With 250 ms a frame the animation takes far fewer,
    // but it must not end in the frame it began.
    EXPECT_GE(unlockedAt - firstFrame, k.frameStep == 16 ? 90 : 2);
    EXPECT_EQ(Slot(8)->isFull(), 0) << "used once the planks were gone";
  }
  LoadPowerUpImages();
}

TEST_F(PowerUpBar, EveryPlankWithAPlaceHasAPictureAndNoneIsReadWithoutOne) {
  int planks = 0;
  for (int s = 0; s < 10; ++s)
    for (int j = 0; j < 3; ++j) {
      // Slots 1 and 7 have two planks and the others three, which makes 10 * 3 - 2 = 28. The place
      // and the picture must be missing together, since drawing needs both.
      const bool placed = !((s == 1 || s == 7) && j == 2);
      EXPECT_EQ(plankDims[s][j] != nullptr, placed) << s << "-" << j;
      EXPECT_EQ(plankImages[s][j] != nullptr, placed) << s << "-" << j;
      planks += plankImages[s][j] != nullptr;
    }
  EXPECT_EQ(planks, 28);
  for (int n = 0; n < 10; ++n) {
    EXPECT_TRUE(powerUpImages[n] && powerUpNormalImages[n] && powerUpOverImages[n]) << n;
  }
  EXPECT_TRUE(powerUpFrameImage);
}

// ---- the two aiming steps nothing in the game runs yet ----

// The cells whose centre a sparkle starts from, as (row, column).
std::set<std::pair<int, int>> SparkleCells(const Ref<TLevel>& level) {
  // Compares the start point of each particle with the cell centres exactly, so particles that
  // start elsewhere are ignored.
  std::set<std::pair<int, int>> cells;
  for (TParticle* p : *particleList)
    for (int r = 0; r < level->rows; ++r)
      for (int c = 0; c < level->cols; ++c) {
        const Ref<TTile>& t = level->TileAt(r, c);
        if (t->drawX == p->x1 && t->drawY == p->y1) cells.insert({r, c});
      }
  return cells;
}

// Aims the step at a cell from frame 5, presses on it in frame 12, and runs the step in
// every frame from the pointer's arrival on; gives what the first aimed frame lit.
struct Aim {
  // The cells lit by the first step that lit any before the press; it stays empty when none did.
  std::set<std::pair<int, int>> lit;
  bool pressed = false;
  int gameModeBeforePress = -1;
};

class AimingSteps : public PowerUpBar {
 protected:
  // Four layered rows (the level is not won at once) without a run; the dynamite at
  // (3, 4). The aside move keeps the board from being dealt again.
  Ref<TLevel> Board() { return Use(AsideAMove({{"22222", "22222", "22222", "22222"}, {"12121", "34343", "21212", "4343D"}})); }

  // Calls the step from the test's own frame callback. afterPress runs in the same frame, straight
  // after the step that saw the press, so it sees the new delays and the emptied cells before
  // chips fall or time passes.
  Aim Run(int r, int c, int (TMainGame::*step)(), const std::function<void()>& afterPress) {
    Aim aim;
    // A step sets this to 0 once it is used, so a 7 that is still there shows that nothing was set
    // off.
    mainGame->gameMode = 7;
    bool on = false;
    At(5, [this, r, c] { PointAt(r, c, 0, 0); });
    At(6, [&on] { on = true; });
    At(12, [] { test::pressLeft(); });
    At(13, [] { test::releaseLeft(); });
    Each([&](int) {
      if (!on) return;
      const bool first = aim.lit.empty() && !aim.pressed;
      const bool pressing = mouse->leftPressed != 0;
      if (pressing) aim.gameModeBeforePress = mainGame->gameMode;
      // Sparkles from the frame before would still be in the list and would be counted as lit by
      // this step.
      ClearParticles();
      (mainGame.get()->*step)();
      if (first) aim.lit = SparkleCells(mainGame->level);
      if (pressing && !aim.pressed) {
        aim.pressed = true;
        afterPress();
      }
    });
    EXPECT_EQ(Play(60), 1);
    return aim;
  }
};

TEST_F(AimingSteps, TheLineLightsTheRowUnderThePointerAndAPressBlastsItOutwardFromThere) {
  Ref<TLevel> level = Board();
  Ref<RecordingSnd> snd = RecordSounds();
  std::vector<Ref<TChip>> row, others;
  // The chips are collected before the blast and held, so they can be checked after leaving their
  // cells.
  for (int c = 0; c < level->cols; ++c)
    if (Ref<TChip> chip = Cell(1, c)->chip) row.push_back(chip);
  std::vector<int> lineDelays;
  Aim aim = Run(1, 2, &TMainGame::_updateTiles_PowerUpLine, [&] {
    // A lineTime of 0 means the cell was given none, and it is noted as -1 to keep it apart from
    // the pressed cell, whose delay is 0.
    for (int c = 0; c < level->cols; ++c)
      lineDelays.push_back(Cell(1, c)->lineTime ? Cell(1, c)->lineTime - GetMillisecondClock() : -1);
    for (int r : {0, 2, 3}) EXPECT_EQ(Cell(r, 0)->lineTime, 0) << "row " << r;
  });
  std::set<std::pair<int, int>> wanted;
  for (int c = 0; c < level->cols; ++c)
    if (Cell(1, c)->id != TILE_HOLE) wanted.insert({1, c});
  EXPECT_EQ(aim.lit, wanted) << "every cell of the row but the hole, and no other";
  ASSERT_TRUE(aim.pressed);
  EXPECT_EQ(aim.gameModeBeforePress, 7) << "aiming alone sets nothing off";
  // From the pressed cell outward, 50 ms a cell; the hole (-1) is passed over.
  EXPECT_EQ(lineDelays, (std::vector<int>{100, 50, 0, 50, 100, -1, 200, 250, 300, 350}));
  // When the play ends a chip may still be on its way out or already have lost its cell, and both
  // count as blasted.
  for (const Ref<TChip>& chip : row) EXPECT_TRUE(chip->state == CHIP_DESTROY || chip->tile.expired());
  EXPECT_EQ(snd->Count("powerUpUse"), 1);
  EXPECT_EQ(mainGame->gameMode, 0);
}

TEST_F(AimingSteps, TheChipKindLightsEveryChipLikeTheOneUnderThePointerAndAPressSendsThemOff) {
  struct Row {
    const char* name;
    int r, c;
    bool powerUpChip;
  };
  for (const Row row : {Row{"a chip of kind 3", 1, 0, false}, Row{"the dynamite", 3, 4, true}}) {
    SCOPED_TRACE(row.name);
    Ref<TLevel> level = Board();
    Ref<RecordingSnd> snd = RecordSounds();
    const int id = Cell(row.r, row.c)->chip->id;
    // Taken before the run, because after the press the chips of that kind are no longer on the
    // board.
    std::set<std::pair<int, int>> same;
    mainGame->EachCell([&](const Ref<TTile>& t) {
      if (t->chip && t->chip->id == id) same.insert({t->r, t->c});
    });
    const int chips = CountChipsConsistently();
    int left = -1, leftOfKind = -1;
    Aim aim = Run(row.r, row.c, &TMainGame::_updateTiles_PowerUpDeleteChipType, [&] {
      // Both counts start at -1 and are set to 0 only here, so a press that never came cannot pass
      // for a board with none of the kind left.
      left = leftOfKind = 0;
      mainGame->EachCell([&](const Ref<TTile>& t) {
        if (!t->chip) return;
        ++left;
        leftOfKind += t->chip->id == id;
      });
    });
    ASSERT_TRUE(aim.pressed);
    EXPECT_EQ(aim.gameModeBeforePress, 7);
    if (row.powerUpChip) {
      EXPECT_TRUE(aim.lit.empty());
      EXPECT_EQ(left, chips) << "a press on a power-up chip sends nothing";
      EXPECT_EQ(snd->Count("powerUpUse"), 0);
      // The aim is not used up by a press on a power-up chip, so the player can still choose
      // another one.
      EXPECT_EQ(mainGame->gameMode, 7);
    } else {
      EXPECT_EQ(aim.lit, same);
      EXPECT_EQ(leftOfKind, 0);
      EXPECT_EQ(left, chips - static_cast<int>(same.size())) << "the other kinds stay";
      EXPECT_EQ(snd->Count("powerUpUse"), 1);
      EXPECT_EQ(mainGame->gameMode, 0);
    }
  }
}

// ---- the bar as it is seen ----

TEST_F(PowerUpBar, APartlyFilledSlotShowsTheFullLookBelowItsShareAndPlanksCoverALockedSlot) {
  // The other tests go without pixel work. This one reads colours from the canvas, so it is turned
  // on here and off again after the play.
  seam::SkipPixelWork(false);
  Use(kDiagonalBoard);
  Unlock(0, false);
  // At half full, the picture of a full slot must show in the lower half and that of an empty one
  // above it. Slots 2 and 4 supply the full and empty colours at the same offsets.
  Slot(0)->collected = powerUpNeeded[0] / 2;
  Unlock(2, true);
  Slot(2)->isShowing = 0;  // its sparkle would cover it
  Unlock(4, false);
  // Slot 1 stays locked, slot 3 too but for its planks.
  std::map<std::string, unsigned> px;
  auto at = [](int slot, int x, int y) { return seam::ReadPixel(canvasOffsetX + 17 + 100 * slot + x, 668 + y); };
  // Keeps the pointer off the bar, since a slot under it has a picture of its own.
  At(1, [] { test::pointAtCanvas(900, 300); });
  At(20, [&] {
    test::keepFrame("QV_POWERUP_SHOTS", "bar");
    px["half top"] = at(0, 10, 14);
    px["half bottom"] = at(0, 10, 66);
    px["full top"] = at(2, 10, 14);
    px["full bottom"] = at(2, 10, 66);
    px["empty top"] = at(4, 10, 14);
    px["empty bottom"] = at(4, 10, 66);
    px["locked"] = at(1, 40, 12);
    px["open"] = at(4, 40, 12);
  });
  EXPECT_EQ(Play(22), 1);
  seam::SkipPixelWork(true);
  auto near = [](unsigned a, unsigned b) {
    // Compares three colour channels and leaves out the lowest byte. A difference of up to 12 in a
    // channel still counts as the same colour.
    for (int shift : {24, 16, 8})
      if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 12) return false;
    return true;
  };
  EXPECT_TRUE(near(px["half top"], px["empty top"])) << std::hex << px["half top"] << " " << px["empty top"];
  EXPECT_TRUE(near(px["half bottom"], px["full bottom"])) << std::hex << px["half bottom"] << " " << px["full bottom"];
  // Without this, the two checks above would also pass if full and empty slots looked alike.
  EXPECT_FALSE(near(px["full bottom"], px["empty bottom"]));
  EXPECT_FALSE(near(px["locked"], px["open"])) << "a plank lies over the locked slot";
}

}  // namespace
}  // namespace game_test
