// Pictures and atlases: the list-file reader, shared sprites, the caches, what a
// missing picture reports; and the value records' arithmetic.
#include <gtest/gtest.h>

#include "gui/font_cache.h"
#include "gui/records.h"
#include "gui_fixture.h"
#include "platform/random.h"

namespace gui_test {
namespace {

// Requests pictures, sprites and fonts directly and checks what is returned, what the caches hold
// and which message boxes appear; the rest covers the arithmetic of the value records and the
// fitting of a picture to a box. A request of the form "picture|sprite" goes through atlasList,
// which pairs the picture with a .txt list of the same name and hands out shared sprites, while a
// plain path is loaded anew. The caches are global, and the exact counts hold because the fixture
// resets them around each of its tests.
struct AtlasCase {
  const char* what;
  const char* list;
  const char* sprites;  // name:x,y,w,h; ...
};

class AtlasList : public GuiTest, public ::testing::WithParamInterface<AtlasCase> {};

TEST_P(AtlasList, ReadsFiveLinesPerSprite) {
  const AtlasCase& c = GetParam();
  WritePng("ui/atlas.png", 64, 64);
  Write("ui/atlas.txt", c.list);
  // No list here has a sprite called "nothing", so the result is null, but the request still loads
  // the atlas and leaves it in atlasList for the checks below.
  auto first = GetGfx("ui/atlas.png|nothing", -1);
  EXPECT_EQ(first, nullptr);
  ASSERT_EQ(atlasList->Count(), 1);
  std::string got;
  for (const auto& s : *atlasList->First()->imgs) {
    got += s->name + ":" + std::to_string(int(s->x)) + "," + std::to_string(int(s->y)) + "," +
           std::to_string(int(s->w)) + "," + std::to_string(int(s->h)) + ";";
  }
  EXPECT_EQ(got, c.sprites) << c.what;
}

// After the count line, each sprite takes a name, x, y, width and height. Names are trimmed and
// upper-cased, and numbers may have blanks around them. A count of 2 with only nine lines
// following yields one sprite, and a blank x line reads as 0 without shifting the later fields.
INSTANTIATE_TEST_SUITE_P(
    Lists, AtlasList,
    ::testing::Values(
        AtlasCase{"a plain list", "2\nok\n0\n0\n32\n16\nCancel \n 32\n0\n32\n16\n",
                  "OK:0,0,32,16;CANCEL:32,0,32,16;"},
        AtlasCase{"lines after the last whole sprite are left over",
                  "1\r\nok\r\n1\r\n2\r\n3\r\n4\r\njunk\r\n5\r\n", "OK:1,2,3,4;"},
        AtlasCase{"a sprite short of its last line is left over",
                  "2\nok\n1\n2\n3\n4\nhalf\n5\n6\n7\n", "OK:1,2,3,4;"},
        AtlasCase{"a blank line inside is a field", "2\nok\n\n2\n3\n4\nnext\n1\n1\n1\n1\n",
                  "OK:0,2,3,4;NEXT:1,1,1,1;"},
        AtlasCase{"only the count", "0\n", ""}));

TEST_F(GuiTest, ASpriteIsSharedByEveryLookupAndFoundInAnyCase) {
  WritePng("ui/atlas.png", 64, 64);
  Write("ui/atlas.txt", "1\nplay\n8\n4\n20\n10\n");
  auto a = GetGfx("ui/atlas.png|play", -1);
  auto b = GetGfx("UI/Atlas.PNG| Play ", -1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(atlasList->Count(), 1);
  EXPECT_EQ(atlasList->First()->url, "UI/ATLAS.PNG");
  // A pivot set through one user holds for all.
  CentreImgPivot(a);
  // Half of the sprite's 20x10 size.
  EXPECT_EQ(b->hx, 10);
  EXPECT_EQ(b->hy, 5);
  // Drawn as its own rectangle of the atlas, its pivot on the point.
  ClearBackBuffer();
  DrawImg(b, 300, 200);
  PresentBackBuffer();
  const auto parts = Drawn(seam::DrawRecord::ImagePart);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].sx, 8);
  EXPECT_EQ(parts[0].sy, 4);
  EXPECT_EQ(parts[0].sw, 20);
  EXPECT_EQ(parts[0].hx, 10);
  // The logged x is the point passed to DrawImg, not the sprite's left edge, which lies hx = 10
  // further left.
  EXPECT_EQ(parts[0].x, 300);
}

TEST_F(GuiTest, AtlasesOfTheSameNameInTwoFoldersStayApart) {
  WritePng("menu/buttons.png", 64, 64);
  Write("menu/buttons.txt", "1\nok\n0\n0\n10\n10\n");
  WritePng("map/buttons.png", 64, 64);
  Write("map/buttons.txt", "1\nok\n0\n0\n30\n30\n");
  // Both scripts use the very same reference, so only the script's folder tells the atlases apart.
  // With a shared entry the map's button would be 10 wide instead of 30.
  auto menu = Load("menu/menu.gui", "OBJECT ok { GFX = buttons.png|ok }\n");
  auto map = Load("map/map.gui", "OBJECT ok { GFX = buttons.png|ok }\n");
  EXPECT_EQ(atlasList->Count(), 2);
  EXPECT_EQ(menu->GetObject("ok")->dim->w, 10);
  EXPECT_EQ(map->GetObject("ok")->dim->w, 30);
}

TEST_F(GuiTest, AMissingAtlasIsReportedOnEveryLookup) {
  EXPECT_EQ(GetGfx("none.png|a", -1), nullptr);
  EXPECT_EQ(GetGfx("none.png|a", -1), nullptr);
  EXPECT_EQ(seam::Notifications(),
            (std::vector<std::string>{"TEXTURE NOT FOUND: none.png", "TEXTURE NOT FOUND: none.png"}));
  // Each failed lookup adds an entry of its own, but FindAtlas does not return such entries.
  EXPECT_EQ(atlasList->Count(), 2);
  EXPECT_EQ(FindAtlas("none.png"), nullptr);
}

TEST_F(GuiTest, AWholePictureIsLoadedAnewForEachRequest) {
  WritePng("bg.png", 40, 30);
  auto a = GetGfx("bg.png", -1);
  auto b = GetGfx("bg.png|", -1);  // the "|" is part of the path
  ASSERT_NE(a->image, nullptr);
  EXPECT_EQ(a->w, 40);
  EXPECT_EQ(a->h, 30);
  EXPECT_NE(a, GetGfx("bg.png", -1));
  // A failed whole picture still gives a record, with no image and zero size, whereas a failed
  // sprite lookup gives null. Callers have to check `image` as well.
  EXPECT_EQ(b->image, nullptr);
  EXPECT_EQ(b->w, 0);
  EXPECT_EQ(seam::Notifications(),
            (std::vector<std::string>{"NO KURWA NIE MA TAKIEGO PLIKU: bg.png|"}));
}

TEST_F(GuiTest, TheFontCacheLoadsOncePerFileAndSize) {
  CopyDejaVu("fonts/f.ttf");
  auto a = GetFont("fonts/f.ttf", 20);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(GetFont("FONTS/F.TTF", 20), a);
  EXPECT_NE(GetFont("fonts/f.ttf", 21), a);
  EXPECT_EQ(fontCache->Count(), 2);
  // A font that cannot be loaded is remembered as missing.
  EXPECT_EQ(GetFont("fonts/none.ttf", 20), nullptr);
  EXPECT_EQ(GetFont("fonts/none.ttf", 20), nullptr);
  // The entries are f.ttf at 20, f.ttf at 21 and a single one for the missing font, however often
  // it is asked for.
  EXPECT_EQ(fontCache->Count(), 3);
}

TEST(Records, CopiesAndInterpolationsKeepEveryValue) {
  auto d = NewDimRect(1, 2, 3, 4);
  d->cx = 5;
  d->cy = 6;
  auto copy = CopyDim(d);
  EXPECT_NE(copy, d);
  EXPECT_EQ(copy->cx, 5);
  EXPECT_EQ(copy->cy, 6);
  EXPECT_EQ(CopyDim(nullptr), nullptr);
  EXPECT_EQ(CopyRGB(nullptr), nullptr);
  // Only x and y move; the centre stays where it was, so a caller that needs it has to update it
  // separately.
  copy->ModifyBy(10, 20);
  EXPECT_EQ(copy->x, 11);
  EXPECT_EQ(copy->cy, 6);
  // Not clamped: t outside 0..1 runs on past the ends.
  auto c = LerpRGB(NewRGB(0, 100, 200), NewRGB(100, 100, 100), 1.5f);
  // Red is 0 + 100 * 1.5 = 150 and blue is 200 - 100 * 1.5 = 50.
  EXPECT_EQ(c->r, 150);
  EXPECT_EQ(c->b, 50);
  auto into = NewRGB(0, 0, 0);
  // With a fourth argument the result is written into that record, and the same record is
  // returned.
  EXPECT_EQ(LerpRGB(NewRGB(0, 0, 0), NewRGB(10, 10, 10), 0.5f, into), into);
  EXPECT_EQ(into->g, 5);
  // The curve starts at a, ends at b, and first swings away from b.
  auto a = NewDim(0, 0), b = NewDim(100, 0);
  EXPECT_EQ(BezierDim(a, b, 0)->x, 0);
  EXPECT_FLOAT_EQ(BezierDim(a, b, 1)->x, 100);
  EXPECT_LT(BezierDim(a, b, 0.1f)->x, 0);
}

TEST(Records, GetCloseStaysWithinTheChannelRange) {
  SetRandomSeed(7);
  // The base sits near both ends of the range: 250 + 10 would pass 255 and 5 - 10 would fall below
  // 0, so those channels are cut off there, while 128 is free to vary from 118 to 138.
  auto base = NewRGB(250, 5, 128);
  for (int i = 0; i < 500; ++i) {
    auto c = base->GetClose(10);
    EXPECT_GE(c->r, 240);
    EXPECT_LE(c->r, 255);
    EXPECT_GE(c->g, 0);
    EXPECT_LE(c->g, 15);
    EXPECT_GE(c->b, 118);
    EXPECT_LE(c->b, 138);
  }
  // Even with no spread the channels are limited, so 300 becomes 255 and -4 becomes 0.
  auto same = NewRGB(300, -4, 7)->GetClose(0);
  EXPECT_EQ(same->r, 255);
  EXPECT_EQ(same->g, 0);
  EXPECT_EQ(same->b, 7);
  EXPECT_EQ(base->r, 250);
}

// A picture is not enlarged: 200x50 in a 400x400 box stays at 1. In a box 100 wide it gets 100 /
// 200 = 0.5, and the 200 high one in a box 50 high gets 0.25.
TEST_F(GuiTest, FitImageScaleShrinksAPictureIntoItsBox) {
  WritePng("wide.png", 200, 50);
  WritePng("tall.png", 50, 200);
  struct Fit {
    const char* file;
    float w, h, scale;
  };
  for (const Fit& f : {Fit{"wide.png", 400, 400, 1}, Fit{"wide.png", 100, 400, 0.5f},
                       Fit{"tall.png", 400, 50, 0.25f}, Fit{"wide.png", 400, 25, 1}}) {
    EXPECT_FLOAT_EQ(FitImageScale(GetGfx(f.file, -1), f.w, f.h), f.scale) << f.file << f.w;
    float sx, sy;
    // The scale is not only returned but also left set for drawing, so it affects whatever is
    // drawn next.
    GetDrawScale(sx, sy);
    EXPECT_FLOAT_EQ(sy, f.scale);
  }
}

}  // namespace
}  // namespace gui_test
