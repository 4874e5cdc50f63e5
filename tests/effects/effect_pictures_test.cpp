// The pictures of the particles and the captions as the loading screen reads them from
// the assembled content, and what happens when the content lacks them.
#include <gtest/gtest.h>

#include <string>

#include "app/delta_time.h"
#include "effects/captions.h"
#include "effects/effect_lists.h"
#include "effects/particles.h"
#include "gui/records.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/seams.h"
#include "support/game/game_fixture.h"

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(EffectPictures, TheParticlePicturesFillTheirSlotsCentred) {
  test::Game game;
  LoadParticleImages();
  const char* files[] = {"part0.png", "part1.png", "part2.png", "part3.png", "part4.png", "1.png",
                         "2.png", "3.png", "4.png", "5.png", "6.png", "cloud-1.png",
                         "cloud-2.png", "chain.png", "rain.png", "cloud-3.png", "cloud-4.png", "ring.png",
                         "chest-part-0.png", "chest-part-1.png", "chest-part-2.png", "chest-part-3.png"};
  for (int i = 0; i < kParticleImageSlots; ++i) {
    const Ref<TImage>& image = particleImages[i];
    if (i >= 22) {
      EXPECT_EQ(image, nullptr) << "slot " << i << " stays empty";
      continue;
    }
    ASSERT_NE(image, nullptr) << files[i];
    EXPECT_TRUE(EndsWith(GetImagePath(image), std::string("gfx/particles/") + files[i])) << GetImagePath(image);
    EXPECT_EQ(GetImagePivotX(image), GetImageWidth(image) / 2.0f) << files[i];
    EXPECT_EQ(GetImagePivotY(image), GetImageHeight(image) / 2.0f) << files[i];
  }
  // A cloud starts a whole picture's width off the map's left edge.
  SetRandomSeed(3);
  AddCloudParticle();
  TParticleRef cloud = particleList->First();
  ASSERT_TRUE(cloud);
  EXPECT_EQ(cloud->x1, -GetImageWidth(particleImages[cloud->n]));
  EXPECT_LT(cloud->x1, -100);
}

TEST(EffectPictures, TheCaptionPicturesStandOnTheirPivots) {
  test::Game game;
  LoadCaptionImages();
  for (int n = 0; n < kCaptionImageCount; ++n) {
    const Ref<TImage>& image = captionImages[n];
    ASSERT_NE(image, nullptr) << n;
    EXPECT_NE(GetImagePath(image).find("gfx/captions/en/"), std::string::npos) << GetImagePath(image);
    if (n == CAPTION_GET_READY) continue;
    EXPECT_EQ(GetImagePivotX(image), GetImageWidth(image) / 2.0f) << n;
    EXPECT_EQ(GetImagePivotY(image), GetImageHeight(image) / 2.0f) << n;
  }
  // Get ready turns about (256, 144), the middle of its 512 x 288 picture.
  EXPECT_EQ(GetImagePivotX(captionImages[CAPTION_GET_READY]), 256);
  EXPECT_EQ(GetImagePivotY(captionImages[CAPTION_GET_READY]), 144);
  EXPECT_EQ(GetImageWidth(captionImages[CAPTION_GET_READY]), 512);
  EXPECT_EQ(GetImageHeight(captionImages[CAPTION_GET_READY]), 288);
  // The unlock notices drop to y 200 and the no-moves caption stands at y 250: each
  // is wholly on the canvas there, and none is wider than the canvas.
  for (int n = 0; n < kCaptionImageCount; ++n) EXPECT_LE(GetImageWidth(captionImages[n]), 1024) << n;
  EXPECT_LE(GetImageHeight(captionImages[CAPTION_UNLOCKED_BUILDING]), 400);
}

// The loading screen reads both sets of pictures in its rows, and the game's reset
// drops them with every particle and caption.
TEST(EffectPictures, TheLoadingScreenReadsThemAndTheResetDropsThem) {
  {
    test::Game game;
    game.start();
    EXPECT_NE(particleImages[0], nullptr);
    EXPECT_NE(particleImages[21], nullptr);
    EXPECT_NE(captionImages[CAPTION_GET_READY], nullptr);
    EXPECT_NE(captionImages[CAPTION_UNLOCKED_UPGRADE], nullptr);
    ASSERT_TRUE(particleList);
    ASSERT_TRUE(captionList);
    AddParticle(0, 1, 1, 1, 1, 1, 1, NewRGB(255, 255, 255), 1, 1, 1, 1, 0, 0, 4, 0, 100);
    ShowGoCaption(0);
  }
  EXPECT_EQ(particleImages[0], nullptr);
  EXPECT_EQ(captionImages[CAPTION_GET_READY], nullptr);
  EXPECT_EQ(particleList->Count(), 0);
  EXPECT_EQ(captionList->Count(), 0);
}

// Without the pictures nothing is drawn, but particles still live out their life and
// captions still run their steps.
TEST(EffectPictures, MissingPicturesDrawNothingAndTheEffectsStillRun) {
  test::Game game(test::BlankContent());
  LoadParticleImages();
  LoadCaptionImages();
  for (const Ref<TImage>& image : particleImages) EXPECT_EQ(image, nullptr);
  for (const Ref<TImage>& image : captionImages) EXPECT_EQ(image, nullptr);
  AddParticle(0, 10, 10, 20, 20, 15, 15, NewRGB(255, 255, 255), 1, 0, 1, 1, 0, 0, 4, 0, 100);
  Ref<TCaption> go = ShowGoCaption(0);
  frameDelta = 1;
  for (int frame = 0; frame < 100; ++frame) {
    seam::AdvanceClock(16);
    UpdateDrawParticles(nullptr);
    UpdateCaptions();
    DrawCaptions();
  }
  frameDelta = 0;
  EXPECT_TRUE(seam::CurrentFrameLog().empty());
  EXPECT_EQ(particleList->Count(), 0);
  EXPECT_EQ(captionList->Count(), 0);
  ResetEffects();
}

}  // namespace
