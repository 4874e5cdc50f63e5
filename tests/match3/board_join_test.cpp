// The board joined to the start-up as the game starts: the chip table and the cell
// pictures read in their rows of the loading table, and the campaign reading, counting
// and writing level files through the board.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/tile.h"
#include "profiles/campaign_links.h"
#include "support/game/game_fixture.h"

namespace {

TEST(BoardJoin, StartUpReadsTheChipTableAndCellPictures) {
  test::Game game;
  game.start();
  EXPECT_GE(chipPrototypes->Count(), 8);
  EXPECT_TRUE(FindChipPrototype(101));
  EXPECT_TRUE(tileImages[2]);
  EXPECT_TRUE(chestImage);
  EXPECT_TRUE(chainImages[1]);
  ResetGameGlobals();
  EXPECT_EQ(chipPrototypes->Count(), 0);
  EXPECT_FALSE(tileImages[0]);
}

TEST(BoardJoin, CampaignReadsAndWritesLevelsThroughTheBoard) {
  test::Game game;
  test::writeFile(game.workFolder() + "/level.txt",
                  "level {\n data {\n  size = 2, 3\n }\n tile {\n  row0 = 1, 2, 1\n  row1 = 1, 1, 1\n }\n}\n");
  ASSERT_TRUE(campaignLinks.loadLevel);
  Ref<TLevel> level = campaignLinks.loadLevel(game.workFolder() + "/level.txt");
  ASSERT_TRUE(level);
  EXPECT_EQ(campaignLinks.levelRows(level), 2);
  EXPECT_EQ(campaignLinks.levelRows(nullptr), 0);
  level->TileAt(0, 1)->id = 1;
  campaignLinks.saveLevel(level, game.workFolder() + "/saved.txt");
  Ref<TLevel> back = campaignLinks.loadLevel(game.workFolder() + "/saved.txt");
  EXPECT_EQ(back->cols, 3);
  EXPECT_EQ(back->TileAt(0, 1)->id, 1);
  EXPECT_EQ(back->tilesAtStart, 1);  // as counted when it was first read
  EXPECT_EQ(campaignLinks.levelRows(campaignLinks.loadLevel(game.workFolder() + "/none.txt")), 0);
}

}  // namespace
