// The dynamite and the bomb chips as the player fires them: picked, then a click; their
// reach by the upgrade bought for them; one blast per chip.
#include <cmath>
#include <set>

#include "effects/particles.h"
#include "game_screen_fixture.h"
#include "gui/records.h"
#include "match3/power_up_chips.h"
#include "platform/seams.h"

namespace game_test {
namespace {

using Cells = std::set<std::pair<int, int>>;

// Nine by nine, no three alike in a row or a column, a hole at (1, 4) and one layered
// cell far in the corner so that the level is not won meanwhile; a move kept aside
// beyond column 9 so that the board is never dealt again.
Grid NineByNine() {
  Grid g;
  for (int r = 0; r < 9; ++r) {
    std::string kinds, chips;
    for (int c = 0; c < 9; ++c) {
      const bool hole = r == 1 && c == 4;
      kinds += hole ? '0' : (r == 8 && c == 8 ? '2' : '1');
      chips += hole ? '.' : static_cast<char>('1' + (c + 2 * r) % 4);
    }
    g.kinds.push_back(kinds);
    g.chips.push_back(chips);
  }
  g.available = "1 2 3 4";
  return AsideAMove(g);
}

class PowerUpChips : public GameScreen {
 protected:
  // Puts a power-up chip at (r, c), fires it as the player does (picked, then a click) and
  // gives the cells the blast sent its requests to, all in the frame of the click (each
  // request takes the chip its cell holds once its delay has run out: the chips above fall
  // into the blast as it goes).
  Cells FireAndSeeWhatIsBombed(int id, int r, int c) {
    Use(NineByNine());
    Cell(r, c)->PutChip(NewChipById(id));
    Cells bombed;
    Each([&](int) {
      if (!bombed.empty()) return;
      mainGame->EachCell([&](const Ref<TTile>& cell) {
        if (cell->justBombed == 2) bombed.insert({cell->r, cell->c});
      });
    });
    Click(Click(3, r, c), r, c);
    Play(60);
    return bombed;
  }
};

Cells OnBoardWithoutHole(const Cells& cells) {
  Cells out;
  for (const auto& [r, c] : cells)
    if (r >= 0 && r < 9 && c >= 0 && c < 14 && c != 9 && !(r == 1 && c == 4)) out.insert({r, c});
  return out;
}

TEST_F(PowerUpChips, TheDynamiteReachesAlongItsRowAndColumnByItsUpgrade) {
  struct Case {
    int upgrade;
    int reach;
  };
  // Any level but 1 and 2 reaches as far as level 0.
  for (const Case& k : {Case{0, 1}, Case{1, 4}, Case{2, 50}, Case{7, 1}}) {
    currentProfile->powerUpLevel[0] = k.upgrade;
    EXPECT_EQ(DynamiteReach(k.upgrade), k.reach);
    Cells expected{{1, 1}};
    for (int i = 1; i <= k.reach; ++i)
      for (const auto& cell : Cells{{1 - i, 1}, {1 + i, 1}, {1, 1 - i}, {1, 1 + i}}) expected.insert(cell);
    EXPECT_EQ(FireAndSeeWhatIsBombed(101, 1, 1), OnBoardWithoutHole(expected)) << "upgrade " << k.upgrade;
  }
}

TEST_F(PowerUpChips, TheBombBlastsASquareThatLosesItsCornersBeyondRadiusOne) {
  struct Case {
    int upgrade;
    int radius;
    size_t cells;
  };
  for (const Case& k : {Case{0, 1, 9}, Case{1, 2, 21}, Case{2, 3, 45}, Case{-3, 1, 9}}) {
    currentProfile->powerUpLevel[1] = k.upgrade;
    Cells expected;
    for (int r = 5 - k.radius; r <= 5 + k.radius; ++r)
      for (int c = 4 - k.radius; c <= 4 + k.radius; ++c)
        if (k.radius == 1 || std::abs(r - 5) != k.radius || std::abs(c - 4) != k.radius) expected.insert({r, c});
    const Cells bombed = FireAndSeeWhatIsBombed(102, 5, 4);
    EXPECT_EQ(bombed.size(), k.cells) << "upgrade " << k.upgrade;
    EXPECT_EQ(bombed, expected) << "upgrade " << k.upgrade;
  }
}

TEST_F(PowerUpChips, TheBombsFarCellsGoLaterThanItsNearOnes) {
  currentProfile->powerUpLevel[1] = 2;
  Use(NineByNine());
  Cell(5, 4)->PutChip(NewChipById(102));
  Ref<TChip> near = Cell(5, 5)->chip, diagonal = Cell(6, 5)->chip, far = Cell(7, 6)->chip;
  Click(Click(3, 5, 4), 5, 4);
  Play(60);
  // Destroyed at the clock's time plus 50 times the distance in cells.
  EXPECT_LT(near->destrTime, diagonal->destrTime);
  EXPECT_LT(diagonal->destrTime, far->destrTime);
  EXPECT_NEAR(far->destrTime - near->destrTime, 141 - 50, 17);
}

// The dynamite's yellow flash, two of them per blast.
int DynamiteFlashes() {
  int n = 0;
  for (const TParticle* p : *particleList)
    if (p->n == 3 && p->rgb && p->rgb->r == 250 && p->rgb->g == 255) ++n;
  return n;
}

TEST_F(PowerUpChips, AFiredChipBlastsOnceEvenWhileTheClockStandsStill) {
  for (const int stillFrames : {0, 6}) {
    Use(NineByNine());
    Cell(4, 4)->PutChip(NewChipById(101));
    Ref<TChip> dynamite = Cell(4, 4)->chip;
    const int fired = Click(Click(3, 4, 4), 4, 4);
    // The clock stops right after the click, then goes on: the chip's own cell is bombed
    // only once the guard of its first request has long run out.
    At(fired, [&] { seam::SetFrameStep(0); });
    At(fired + stillFrames, [&] { seam::SetFrameStep(16); });
    int most = 0;
    Each([&](int) { most = std::max(most, DynamiteFlashes()); });
    Play(fired + stillFrames + 12);
    EXPECT_EQ(most, 2) << stillFrames << " frames without time";
    EXPECT_EQ(dynamite->fired, 1);
    int stillOnTheBoard = 0;
    mainGame->EachCell([&](const Ref<TTile>& cell) { stillOnTheBoard += cell->chip == dynamite; });
    EXPECT_EQ(stillOnTheBoard, 0) << "the fired chip went with its blast";
  }
}

TEST_F(PowerUpChips, ADynamiteSwappedWithItsNeighbourFiresAtOnce) {
  Use(NineByNine());
  Cell(4, 4)->PutChip(NewChipById(101));
  Ref<TChip> right = Cell(4, 5)->chip, above = Cell(3, 4)->chip;
  Drag(3, 4, 4, 30, 0);
  Play(60);
  // After the swap the dynamite stood at (4, 5): its blast took its old neighbour, now at
  // (4, 4), and not the chip above its old cell.
  EXPECT_EQ(right->destroyType, 2);
  EXPECT_NE(above->destroyType, 2);
}

}  // namespace
}  // namespace game_test
