// The level plate of the game screen and the map: its caption stands inside the plate's
// face whatever the level's number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/content_paths.h"
#include "effects/level_plate.h"
#include "gui/font_cache.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/seams.h"
#include "support/game/game_fixture.h"

namespace {

TEST(LevelPlate, EveryCaptionStandsInsideThePlatesFaceCentredAsTheShortOnesAre) {
  test::Game game;
  game.start();
  Ref<TImage> plate = LoadImageFile(dataRoot + "gfx/gui/button_blue_0.png");
  Ref<TImageFont> font = GetFont(dataRoot + "gfx/fonts/font1.ttf", 36);
  ASSERT_TRUE(plate && font);
  // The face: the plate (from x 730) inside its 8-point margin, its rim and the studs.
  const float faceLeft = 730 + 19, faceRight = 730 + GetImageWidth(plate) - 19;
  seam::EnableDrawLog(true);
  auto captionOf = [&](const std::string& caption) {
    const size_t from = seam::CurrentFrameLog().size();
    DrawLevelPlate(plate, font, caption, 1);
    std::vector<seam::DrawRecord> texts;
    for (size_t i = from; i < seam::CurrentFrameLog().size(); ++i)
      if (seam::CurrentFrameLog()[i].kind == seam::DrawRecord::Text) texts.push_back(seam::CurrentFrameLog()[i]);
    return texts;
  };
  const std::vector<seam::DrawRecord> shortOne = captionOf("Level 1");
  ASSERT_EQ(shortOne.size(), 2u);
  EXPECT_EQ(shortOne[1].fontSize, 36) << "a short caption keeps its size";
  const float middleY = shortOne[1].y + shortOne[1].h / 2;
  for (const char* caption : {"Level 1", "Level 10", "Level 56", "Level 88", "Level 100", "Level 105"}) {
    SCOPED_TRACE(caption);
    const std::vector<seam::DrawRecord> texts = captionOf(caption);
    ASSERT_EQ(texts.size(), 2u);
    const seam::DrawRecord& text = texts[1];
    EXPECT_EQ(text.text, caption);
    EXPECT_GE(text.x, faceLeft);
    EXPECT_LE(text.x + text.w, faceRight);
    EXPECT_NEAR(text.x + text.w / 2, 824, 1);
    EXPECT_NEAR(text.y + text.h / 2, middleY, 1);
    EXPECT_GE(text.fontSize, 30) << "still read at a glance";
    // The shadow follows the caption, 2 points right and down.
    EXPECT_EQ(texts[0].x, text.x + 2);
    EXPECT_EQ(texts[0].y, text.y + 2);
    EXPECT_EQ(texts[0].fontSize, text.fontSize);
  }
}

}  // namespace
