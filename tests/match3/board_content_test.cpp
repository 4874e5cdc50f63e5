// The board's shipped content read by the game's own loaders: the chip table with a
// picture for every kind (three looks and a glow for the dynamite and the bomb), the
// cell pictures, and every sound the board plays in the sounds table.
#include <set>

#include "board_fixture.h"
#include "platform/image.h"

namespace board_test {
namespace {

class BoardContent : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // The content folder is "game/" in the folder that holds it.
    std::filesystem::current_path(std::filesystem::path(QV_CONTENT_DIR).parent_path());
  }
};

TEST_F(BoardContent, ChipTableHasAPictureForEveryKind) {
  testing::internal::CaptureStdout();
  LoadChipPrototypes();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "");  // every picture there, every value in range
  std::set<int> ids;
  int ordinary = 0, special = 0;
  for (const Ref<TChip>& chip : *chipPrototypes) {
    SCOPED_TRACE(chip->id);
    EXPECT_TRUE(ids.insert(chip->id).second);
    ASSERT_TRUE(chip->img);
    EXPECT_LE(GetImageWidth(chip->img), 48);
    EXPECT_LE(GetImageHeight(chip->img), 48);
    EXPECT_GE(chip->res, -1);
    EXPECT_LE(chip->res, 3);
    if (chip->res >= 0) {
      EXPECT_GT(chip->resQ, 0);
    }
    if (chip->isPowerUp()) {
      EXPECT_TRUE(chip->img1);
      EXPECT_TRUE(chip->img2);
      EXPECT_TRUE(chip->glowImg);
      EXPECT_NE(chip->img1, chip->img2);
    }
    ordinary += chip->id <= 100;
    special += chip->isSpecialChip();
  }
  EXPECT_TRUE(FindChipPrototype(101));
  EXPECT_TRUE(FindChipPrototype(102));
  EXPECT_GE(ordinary, 6);
  EXPECT_GE(special, 1);
  // All four resources, and kinds without one that fill the power-up slots.
  std::set<int> resources;
  for (const Ref<TChip>& chip : *chipPrototypes)
    if (chip->id <= 100) resources.insert(chip->res);
  EXPECT_EQ(resources, (std::set<int>{-1, 0, 1, 2, 3}));
}

TEST_F(BoardContent, CellPicturesAreThereAtTheCellSize) {
  testing::internal::CaptureStdout();
  LoadTileImages();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  for (const Ref<TImage>& image : {tileImages[0], tileImages[1], tileImages[2], tileOverImage, chestImage,
                                   chainImages[0], chainImages[1]}) {
    ASSERT_TRUE(image);
    EXPECT_EQ(GetImageWidth(image), TILE_SIZE);
    EXPECT_EQ(GetImageHeight(image), TILE_SIZE);
    EXPECT_EQ(GetImagePivotX(image), TILE_SIZE / 2);
  }
}

TEST_F(BoardContent, SoundsTableHoldsEverySoundTheBoardPlays) {
  Ref<TVKTFile> table = LoadDataFile("game/data/sounds.txt");
  std::set<std::string> ids;
  const int count = TruncateToInt(table->getFloat("globalSnd::sounds"));
  for (int n = 1; n <= count; ++n) ids.insert(table->getString("globalSnd::snd" + IntToString(n) + "::id"));
  for (const char* id : {"chip-move-1", "chip-move-2", "chip-move-3", "tile-match", "rock", "chain"})
    EXPECT_EQ(ids.count(id), 1u) << id;
}

}  // namespace
}  // namespace board_test
