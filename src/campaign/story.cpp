// The story screen.
#include "campaign/story.h"

#include <algorithm>
#include <map>
#include <string>

#include "app/delta_time.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/joins.h"
#include "app/mouse.h"
#include "datafiles/content_paths.h"
#include "datafiles/data_file.h"
#include "datafiles/text_table.h"
#include "gui/font_cache.h"
#include "gui/text_layout.h"
#include "menus/credits.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/strings.h"

Ref<TImageFont> storyFonts[kStoryFontCount];
Ref<TImageFont> storyTextFont;
Ref<TStory> story;

namespace {

// The text block is 700 points wide, its middle at y 685, below the pictures' subjects.
constexpr int kTextWidth = 700;
constexpr int kTextMiddle = 685;
constexpr int kStoryCode = 3;
constexpr int kMapCode = 4;

}  // namespace

int StoryFontIndex(int index) { return std::clamp(index, 0, kStoryFontCount - 1); }

int StoryDestination(int goTo) {
  if (goTo == kStoryCode || !FindJoinedCode(goTo)) return kMapCode;
  return goTo;
}

void LoadStoryTextFont() { storyTextFont = GetFont(dataRoot + "gfx/fonts/font1.ttf", 42); }

void ResetStoryGlobals() {
  story = nullptr;
  for (Ref<TImageFont>& font : storyFonts) font = nullptr;
  storyTextFont = nullptr;
}

void TStoryPart::draw(float a) {
  EaseToward(per, 1, 0.001f * frameDelta);
  SetDrawColor(255, 255, 255);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawAlpha(a);
  SetDrawRotation(0);
  // Enlarged, the backdrop pans left by a quarter of its width over the part's showing.
  SetDrawScale(1.25f, 1.25f);
  const float w = static_cast<float>(GetImageWidth(backImage));
  DrawImageAt(backImage, static_cast<float>(-171 - 0.25 * w * SinDegrees(90.0 * per)), 0);
  SetDrawScale(1, 1);
  DrawImageAt(storyImage, -171, 0);
  SetDrawFont(font);
  SetDrawAlpha(0.5f * a);
  SetDrawColor(0, 0, 0);
  DrawJustifiedBlock(txt, 166, static_cast<float>(y + 1), kTextWidth, 0);
  SetDrawAlpha(a);
  SetDrawColor(255, 255, 255);
  DrawJustifiedBlock(txt, 165, static_cast<float>(y), kTextWidth, 0);
}

TStory::TStory() : parts(NewInstance<TList<TStoryPart>>()) {}

void TStory::setup() {
  const int sizes[kStoryFontCount] = {28, 22, 20};
  for (int i = 0; i < kStoryFontCount; ++i)
    storyFonts[i] = GetFont(dataRoot + "gfx/fonts/font1.ttf", sizes[i]);
}

void TStory::loadStory(int n) {
  Ref<TVKTFile> file = LoadDataFile(dataRoot + "data/story/story-" + IntToString(n) + ".txt");
  whereTo = StoryDestination(TruncateToInt(file->getFloat("story::goTo")));
  // The last story's parts go before this one's come: each holds two screenfuls of
  // pictures.
  actPart = oldPart = nullptr;
  parts = NewInstance<TList<TStoryPart>>();
  const int count = TruncateToInt(file->getFloat("story::parts"));
  // The texts only when there is a part to tell: a story without parts needs none.
  Ref<TTxtFile> table = count > 0 ? LoadTxtFile(dataRoot + "txt/#LANG#/story.txt") : nullptr;
  // Parts that name one picture share it: each is a screenful.
  std::map<std::string, Ref<TImage>> pictures;
  auto picture = [&](const std::string& path) {
    Ref<TImage>& image = pictures[path];
    if (!image) image = LoadImageFile(dataRoot + path, IMAGE_DEFAULT);
    return image;
  };
  for (int i = 1; i <= count; ++i) {
    const std::string key = "story::part" + IntToString(i) + "::";
    auto part = NewInstance<TStoryPart>();
    part->txt = GetLine(table, TruncateToInt(file->getFloat(key + "txt")));
    part->backImage = picture(file->getString(key + "backImage"));
    part->storyImage = picture(file->getString(key + "storyImage"));
    part->font = storyFonts[StoryFontIndex(TruncateToInt(file->getFloat(key + "font")))];
    part->text = MakeFormatedText(part->txt, part->font, kTextWidth, 0);
    part->y = kTextMiddle - part->text->CountHeight() / 2;
    parts->AddLast(part);
    // Drawn once now, so that the first showing does not wait on the pictures.
    DrawImageAt(part->backImage, 0, 0);
    DrawImageAt(part->storyImage, 0, 0);
  }
  if (n == kClosingStory) whereTo = 1;
}

void TStory::GetNextPart() {
  // A click while a part is still fading in is not taken.
  if (partAlpha < 1) return;
  oldPart = actPart;
  actPart = parts->RemoveFirst();
  partAlpha = 0;
}

void TStory::go() {
  if (!parts->IsEmpty()) {
    GetNextPart();
    return;
  }
  dFade = 1;
  if (globalSnd) globalSnd->hideMusic();
}

void TStory::_drawParts() {
  if (oldPart && partAlpha < 1) oldPart->draw(1);
  if (actPart) actPart->draw(partAlpha);
}

void TStory::_updatePartAlpha() { EaseToward(partAlpha, 1, 0.02f * frameDelta); }

void TStory::update() {
  FrameHousekeeping(this);
  _updatePartAlpha();
  _updateFade();
}

void TStory::draw() {
  _drawParts();
  _drawFade();
}

void TStory::_prepareParts() {
  actPart = nullptr;
  partAlpha = 1;
  GetNextPart();
}

void TStory::_prepareSelf() {
  fade = 1;
  dFade = 0;
  if (globalSnd) globalSnd->playMyMusic("story");
}

void TStory::prepare() {
  _prepareParts();
  _prepareSelf();
  _prepareDelta();
}

int TStory::mainloop() {
  prepare();
  for (;;) {
    ClearBackBuffer();
    update();
    draw();
    PresentFrame(this, 0);
    if (mouse && mouse->leftPressed) go();
    if (fade == 1 && dFade == 1) break;
  }
  if (whereTo == 1 && credits) credits->mainLoop(this);
  return whereTo;
}
