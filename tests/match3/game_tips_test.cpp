// The tutorial tips over the game screen, as a player meets them: each shipped tip of the
// board comes up on its level or with its power-up slot, only once the cells have flown
// in, drawn over the board; the click that closes it never reaches the board; and the
// ways a level takes a tip away (won, left, started anew).
#include <algorithm>
#include <string>

#include "game_screen_fixture.h"
#include "gui/records.h"
#include "match3/power_up.h"
#include "platform/seams.h"
#include "profiles/tutorial_tip.h"

namespace game_test {
namespace {

// One layered cell, so that the level is not won while the tip is read, and a move aside
// so that it is not dealt again.
const Grid kBoard = AsideAMove({{"1111", "1111", "1111", "1112"}, {"1234", "2315", "3456", "4567"}});

class GameTips : public GameScreen {
 protected:
  // A profile on that level with that slot unlocked (-1 none), the tip its only pending one.
  Ref<TTutorialTip> Pending(int id, int level, int slot) {
    currentProfile = NewInstance<TProfile>();
    currentProfile->timed = 0;
    currentProfile->questLevelId = level;
    for (int n = 0; n < 10; ++n) {
      currentProfile->powerUp[static_cast<size_t>(n)] = CreatePowerUp(n);
      currentProfile->powerUp[static_cast<size_t>(n)]->unlocked = n == slot ? 1 : 0;
    }
    Ref<TTutorialTip> tip = FindTutorialTip(id);
    currentProfile->tips->AddLast(tip);
    return tip;
  }
  bool IsPending(const Ref<TTutorialTip>& tip) { return currentProfile->tips->Contains(tip) != 0; }
};

TEST_F(GameTips, EachBoardTipShowsOnItsLevelOrSlotOverTheBoardAndTakesOnlyItsClosingClick) {
  struct Row {
    int id, level, slot;  // slot unlocked, -1 none
    bool shows;
    int exit;  // 101 gone on the click, 1 fading out after it
  };
  const Row rows[] = {
      // The level tips, alone on their levels.
      {1, 1, -1, true, 101},
      {2, 1, -1, true, 101},
      {3, 5, -1, true, 101},
      {4, 8, -1, true, 101},
      {5, 8, -1, true, 101},
      {6, 10, -1, true, 101},
      {7, 15, -1, true, 101},
      {3, 4, -1, false, 0},
      {7, 14, 0, false, 0},
      // The power-up tips, on any level once their slot is unlocked.
      {8, 3, 0, true, 101},
      {9, 3, 0, true, 1},
      {10, 3, 1, true, 1},
      {11, 3, 2, true, 1},
      {12, 3, 3, true, 1},
      {13, 40, 4, true, 1},
      {14, 3, 5, true, 1},
      {15, 3, 6, true, 1},
      {16, 3, 7, true, 1},
      {17, 3, 8, true, 1},
      {18, 3, 9, true, 1},
      {10, 3, 0, false, 0},
      {18, 3, -1, false, 0},
  };
  seam::EnableDrawLog(true);
  for (const Row& row : rows) {
    SCOPED_TRACE("tip " + std::to_string(row.id) + " on level " + std::to_string(row.level));
    Ref<TTutorialTip> tip = Pending(row.id, row.level, row.slot);
    Use(kBoard);
    bool shownOutsidePlay = false, drawnUnder = false, pickedByTipClick = false;
    int fullAt = 0, closedAt = 0, clickReadAt = 0;
    Each([&](int) {
      const int now = game.frame();
      if (currentTip == tip && mainGame->state != GAME_NORMAL) shownOutsidePlay = true;
      if (currentTip == tip && tip->a == 1 && !fullAt) {
        fullAt = now;
        // Drawn over everything of the board: after the advisor only the tip's own parts
        // and the screen's curtain.
        const auto& log = seam::LastFrameLog();
        size_t advisor = log.size();
        for (size_t i = 0; i < log.size(); ++i)
          if (log[i].image == advisorImages[static_cast<size_t>(tip->heroN)].get()) advisor = i;
        if (advisor == log.size()) drawnUnder = true;
        for (size_t i = advisor + 1; i < log.size(); ++i)
          if (log[i].kind != seam::DrawRecord::Text && log[i].image != speechBubbleImage.get() &&
              log[i].image != arrowImage.get() && log[i].kind != seam::DrawRecord::Rect)
            drawnUnder = true;
        // The player clicks a chip to close it: pointer there, pressed, let go.
        PointAt(1, 1, 0, 0);
        game.onFrame(1, [] { test::pressLeft(); });
        game.onFrame(2, [] { test::releaseLeft(); });
        clickReadAt = now + 2;
      }
      if (clickReadAt && now >= clickReadAt && mainGame->picked) pickedByTipClick = true;
      if (fullAt && !closedAt && currentTip != tip) closedAt = now;
    });
    EXPECT_EQ(Play(200), 1);
    EXPECT_FALSE(shownOutsidePlay);
    if (!row.shows) {
      EXPECT_EQ(fullAt, 0);
      EXPECT_TRUE(IsPending(tip));
      continue;
    }
    ASSERT_GT(fullAt, 0);
    EXPECT_FALSE(drawnUnder);
    EXPECT_FALSE(pickedByTipClick);
    EXPECT_FALSE(IsPending(tip));
    // Exit 101 goes in the frame that reads the click; exit 1 fades out over 20 frames.
    EXPECT_NEAR(closedAt - clickReadAt, row.exit == 101 ? 0 : 20, 1);
  }
}

TEST_F(GameTips, TheBoardTakesClicksAgainOnceTheTipHasGone) {
  Ref<TTutorialTip> tip = Pending(3, 5, -1);
  Use(kBoard);
  int closedAt = 0;
  bool pickedAfter = false;
  Each([&](int) {
    if (currentTip == tip && tip->a == 1) {
      PointAt(1, 1, 0, 0);
      game.onFrame(1, [] { test::pressLeft(); });
      game.onFrame(2, [] { test::releaseLeft(); });
    }
    if (!closedAt && !IsPending(tip)) {
      closedAt = game.frame();
      game.onFrame(3, [] { test::pressLeft(); });
      game.onFrame(4, [] { test::releaseLeft(); });
    }
    if (closedAt && mainGame->picked == Cell(1, 1)) pickedAfter = true;
  });
  EXPECT_EQ(Play(200), 1);
  EXPECT_GT(closedAt, 0);
  EXPECT_TRUE(pickedAfter);
}

TEST_F(GameTips, ALevelTakesItsTipAwayWhenWonLeftOrStartedAnew) {
  // Swapping the 2 and the 3 of the right column lines up three 2s on the layered cell.
  const Grid winnable{{"111", "112"}, {"342", "223"}};
  struct Row {
    const char* way;
    bool win;            // the player swaps while the tip waits its delay, and wins
    bool otherTipAtStart;  // a tip of the map is current as the level starts
    bool pendingAfter;
  };
  const Row rows[] = {
      {"won while it waits: hidden, it closes for good", true, false, false},
      {"left while it is up: dropped, still pending", false, false, true},
      {"a tip of another screen is dropped when a level starts", false, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.way);
    // The first tip waits 1200 ms before it shows.
    Ref<TTutorialTip> tip = Pending(1, 1, -1);
    Ref<TTutorialTip> mapTip = FindTutorialTip(19);
    if (row.otherTipAtStart) {
      currentProfile->tips->AddFirst(mapTip);
      currentTip = mapTip;
    }
    Use(row.win ? winnable : kBoard);
    mainGameJoins.levelSummary = [] { return std::string("NEXT"); };
    bool mapTipInPlay = false, current = false;
    Each([&](int) {
      if (currentTip == mapTip) mapTipInPlay = true;
      if (currentTip == tip) current = true;
    });
    if (row.win) Click(Click(3, 0, 2), 1, 2);
    EXPECT_EQ(Play(row.win ? 400 : 150), row.win ? 102 : 1);
    EXPECT_TRUE(current);
    EXPECT_FALSE(mapTipInPlay);
    EXPECT_EQ(currentTip, nullptr);
    EXPECT_EQ(IsPending(tip), row.pendingAfter);
    if (row.otherTipAtStart) {
      EXPECT_TRUE(IsPending(mapTip));
    }
  }
}

// A picture's box on the canvas as the draw log has it (a negative scale mirrors it).
struct Box {
  float left, top, right, bottom;
};
Box BoxOf(const seam::DrawRecord& r) {
  const float x0 = r.x - r.hx * r.scaleX, x1 = r.x + (r.w - r.hx) * r.scaleX;
  const float y0 = r.y - r.hy * r.scaleY, y1 = r.y + (r.h - r.hy) * r.scaleY;
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(GameTips, EveryPowerUpTipLeavesTheSlotItSpeaksOfInSight) {
  seam::EnableDrawLog(true);
  int checked = 0;
  for (const Ref<TTutorialTip>& tip : *tipTemplates) {
    if (tip->typ < 21 || tip->typ > 30) continue;
    const int slot = tip->typ - 21;
    SCOPED_TRACE("tip " + std::to_string(tip->id) + ", slot " + std::to_string(slot));
    const Ref<TDim>& at = mainGame->pwrDim[static_cast<size_t>(slot)];
    // The slot and its planks, down to the bottom edge.
    const Box slotBox{at->x, at->y, at->x + 80, 768};
    tip->a = 1;
    currentTip = tip;
    const size_t from = seam::CurrentFrameLog().size();
    DrawTutorial(mainGame.get());
    const auto& log = seam::CurrentFrameLog();
    // The advisor stands over the bar; the bubble's parchment ends above it.
    bool advisorDrawn = false;
    for (size_t i = from; i < log.size(); ++i)
      if (log[i].image == advisorImages[static_cast<size_t>(tip->heroN)].get()) {
        advisorDrawn = true;
        EXPECT_FALSE(Overlap(BoxOf(log[i]), slotBox));
      }
    EXPECT_TRUE(advisorDrawn);
    ++checked;
  }
  currentTip = nullptr;
  EXPECT_EQ(checked, 11);
}

}  // namespace
}  // namespace game_test
