// The research shop played as a player would, on the assembled content, over a stand-in
// for the map: buying power-ups and upgrades, the pages, and the offer file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/virtual_canvas.h"
#include "campaign/research_screen.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "effects/particles.h"
#include "gui/records.h"
#include "match3/power_up.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/picture_codec.h"
#include "platform/seams.h"
#include "profiles/profile.h"
#include "support/game/game_fixture.h"
#include "support/temp_folder.h"

namespace {

using seam::DrawRecord;

// These tests drive the real shop loop with scripted input. Each one sets up the profile,
// schedules hooks on numbered frames to point, press, release or copy the draw log, and only then
// enters the main loop, which blocks until the scheduled click on "return" closes the shop. Checks
// on payment and drawing follow from the copied logs and the profile. The shop, the current
// profile and the particle list are globals, so the fixture installs its own profile and backdrop
// before each test. The backdrop only counts how often the shop draws what lies behind it.
class Backdrop : public TEkran {
 public:
  int draws = 0;
  void draw() override { ++draws; }
};

// The size test comes first because the subtraction is unsigned: a text shorter than the tail
// would otherwise wrap round to a huge start position.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class ResearchShop : public testing::Test {
 protected:
  ResearchShop() {
    // Bounds a shop loop whose "return" click never lands, so that a broken test ends instead of
    // hanging.
    seam::SetFrameCap(4000);
    game.start();
    profile = NewInstance<TProfile>();
    profile->name = "TESTER";
    // Every slot is filled because the purchase tests dereference powerUp[id] directly. Only slot
    // 0 is then marked as owned.
    for (int i = 0; i < kPowerUpSlots; ++i) profile->powerUp[static_cast<size_t>(i)] = CreatePowerUp(i);
    profile->powerUp[0]->researched = 1;
    profile->powerUp[0]->unlocked = 1;
    currentProfile = profile;
    backdrop = NewInstance<Backdrop>();
    // The shop gets a bare pointer here; the fixture's own reference keeps the backdrop alive
    // while the loop draws it.
    researchScreen->ekran = backdrop.get();
    // Without the log, Frame() would have no records for the look, caption and colour helpers to
    // search.
    seam::EnableDrawLog(true);
  }
  ~ResearchShop() override {
    // The shop is a global that can outlive this fixture, while the backdrop goes with the members
    // right after this body, so the pointer must be dropped first.
    if (researchScreen) researchScreen->ekran = nullptr;
  }

  // Searches every page for the id. The page number is written only when the offer is found; a
  // miss records a failure and returns null, so callers assert the result before using it.
  Ref<TResearchPanel> Offer(int id, int* page = nullptr) {
    for (int p = 0; p < kResearchPages; ++p)
      for (const Ref<TResearchPanel>& offer : *researchScreen->zestaw[static_cast<size_t>(p)])
        if (offer->id == id) {
          if (page) *page = p;
          return offer;
        }
    ADD_FAILURE() << "no offer for id " << id;
    return nullptr;
  }

  // A whole click at a canvas point from `afterFrames` on: there, pressed, released.
  void ClickAt(int afterFrames, float x, float y) {
    // Pointer, press and release take one frame each, so a click asked for at 30 releases in frame
    // 32 and its effect is looked at from 33 on.
    game.onFrame(afterFrames, [x, y] { test::pointAtCanvas(x, y); });
    game.onFrame(afterFrames + 1, [] { test::pressLeft(); });
    game.onFrame(afterFrames + 2, [] { test::releaseLeft(); });
  }
  // Aims at the middle of the button, whose corner lies 238 right of and 20 above the offer's own.
  // ButtonLook uses the same two offsets, so they must change together. The size of the first
  // button picture stands for all three looks.
  void ClickOffer(int afterFrames, const Ref<TResearchPanel>& offer) {
    const int w = GetImageWidth(researchButtonImages[0]), h = GetImageHeight(researchButtonImages[0]);
    ClickAt(afterFrames, static_cast<float>(offer->x + 238 + w / 2), static_cast<float>(offer->y - 20 + h / 2));
  }
  // Moves the pointer without pressing, which is enough to test hovering. The point is worked out
  // now, when the hook is scheduled, not when it runs.
  void PointAtPage(int afterFrames, int i) {
    const Ref<TDim>& corner = researchScreen->pagDim[static_cast<size_t>(i)];
    const float x = corner->x + static_cast<float>(GetImageWidth(researchScreen->pagBut[0]) / 2);
    const float y = corner->y + static_cast<float>(GetImageHeight(researchScreen->pagBut[0]) / 2);
    game.onFrame(afterFrames, [x, y] { test::pointAtCanvas(x, y); });
  }
  void ClickPage(int afterFrames, int i) {
    PointAtPage(afterFrames, i);
    game.onFrame(afterFrames + 1, [] { test::pressLeft(); });
    game.onFrame(afterFrames + 2, [] { test::releaseLeft(); });
  }
  // Must be scheduled before the main loop is entered, since it is what ends that loop.
  void Return(int afterFrames) { test::clickElement(game, researchScreen->gui, "return", afterFrames); }

  // Returns a copy, so a log captured in one hook stays as it was while later frames are drawn.
  static std::vector<DrawRecord> Frame() { return seam::LastFrameLog(); }
  static bool HasText(const std::vector<DrawRecord>& log, const std::string& text) {
    return std::any_of(log.begin(), log.end(), [&](const DrawRecord& r) { return r.kind == DrawRecord::Text && r.text == text; });
  }
  // The look of the offer's button in the frame: 0, 1 or 2, -1 when none was drawn.
  static int ButtonLook(const std::vector<DrawRecord>& log, const Ref<TResearchPanel>& offer) {
    // Positions are compared exactly: an offer at (10, 5) has its button at (248, -15). Asking for
    // normal blending keeps out a light drawn over the same corner.
    for (const DrawRecord& r : log)
      if (r.kind == DrawRecord::Image && r.blend == BLEND_ALPHA && r.x == static_cast<float>(offer->x + 238) &&
          r.y == static_cast<float>(offer->y - 20))
        for (int i = 0; i < 3; ++i)
          if (EndsWith(r.imagePath, "button" + std::to_string(i) + ".png")) return i;
    return -1;
  }
  // The caption drawn on the offer's button (its line of text at the button's height).
  static std::string Caption(const std::vector<DrawRecord>& log, const Ref<TResearchPanel>& offer) {
    // The search runs on after a match, so when several texts fit, the one drawn last wins. The
    // result is empty when no text lies at that height between 200 and 400 right of the offer.
    std::string caption;
    for (const DrawRecord& r : log)
      if (r.kind == DrawRecord::Text && r.y == static_cast<float>(offer->y - 8) && r.x > static_cast<float>(offer->x + 200) &&
          r.x < static_cast<float>(offer->x + 400))
        caption = r.text;
    return caption;
  }
  // The colour of the amount of resource i on the offer's price row (-1 when not drawn).
  static int AmountIsRed(const std::vector<DrawRecord>& log, const Ref<TResearchPanel>& offer, int i) {
    // Each spot is the right-hand limit of one amount, which must start less than 100 points to
    // its left. Amount 0 is sought between 78 and 178 and amount 2 between 274 and 374 at the same
    // height, so the two cannot be confused. Fully transparent text and pure black text are passed
    // over; the first remaining record decides between 1 for pure red and 0 for another colour.
    static constexpr int kSpots[4][2] = {{178, 139}, {178, 179}, {374, 139}, {374, 179}};
    for (const DrawRecord& r : log)
      if (r.kind == DrawRecord::Text && r.alpha > 0 && r.y == static_cast<float>(offer->y + kSpots[i][1]) &&
          r.x < static_cast<float>(offer->x + kSpots[i][0]) && r.x > static_cast<float>(offer->x + kSpots[i][0] - 100) &&
          !(r.r == 0 && r.g == 0 && r.b == 0))
        return r.r == 255 && r.g == 0 && r.b == 0 ? 1 : 0;
    return -1;
  }

  test::Game game;
  Ref<TProfile> profile;
  Ref<Backdrop> backdrop;
};

TEST_F(ResearchShop, TheStartUpReadsTheShippedOffersWithoutAMessage) {
  // Three pages of four; the hammer is owned from the start of every campaign, so it is
  // not on sale; every other power-up and the three upgrades are.
  std::vector<int> ids;
  for (int p = 0; p < kResearchPages; ++p) {
    // There is room for more pages than the shipped file fills, and an unused page must still be
    // an empty list, not a null one.
    EXPECT_EQ(researchScreen->zestaw[static_cast<size_t>(p)]->Count(), p < 3 ? 4 : 0) << "page " << p;
    for (const Ref<TResearchPanel>& offer : *researchScreen->zestaw[static_cast<size_t>(p)]) {
      ids.push_back(offer->id);
      EXPECT_TRUE(offer->icon) << offer->id;
      // Upgrades need two further pictures, one for each level bought; a power-up must have
      // neither.
      EXPECT_EQ(offer->icon1 != nullptr, offer->IsUpgrade()) << offer->id;
      EXPECT_EQ(offer->icon2 != nullptr, offer->IsUpgrade()) << offer->id;
      EXPECT_FALSE(offer->name.empty());
      EXPECT_EQ(offer->name.find("BEYOND"), std::string::npos) << offer->id;
      EXPECT_EQ(offer->descr.find("BEYOND"), std::string::npos) << offer->id;
      // The sum over the four resources must be positive, so an offer may leave some at zero but
      // cannot be free.
      EXPECT_GT(offer->price[0] + offer->price[1] + offer->price[2] + offer->price[3], 0) << offer->id;
    }
  }
  std::sort(ids.begin(), ids.end());
  // Comparing the whole sorted list also catches an id offered twice, not just a missing one.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  for (const char* name : {"back.png", "pagLeft.png", "pagRight.png", "pagBut0.png", "pagBut1.png"})
    EXPECT_EQ(GetPathKind(dataRoot + "gfx/gui/research/" + name), 1) << name;
  EXPECT_TRUE(researchScreen->back && researchPanelImage && researchPriceImage && researchButtonImages[2]);
  EXPECT_EQ(researchScreen->txtResearched, "Researched");
  EXPECT_EQ(researchScreen->txtCantAfford, "Can't afford");

  // Read again on its own: not a line on standard output.
  std::array<Ref<TList<TResearchPanel>>, kResearchPages> pages{};
  testing::internal::CaptureStdout();
  // The array starts with null pages, so the loader has to create the lists itself before the
  // count below can be read.
  LoadResearches(dataRoot + "data/researches.txt", LoadTxtFile(dataRoot + "txt/#LANG#/research.txt"), pages);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(pages[2]->Count(), 4);
}

TEST_F(ResearchShop, AnOfferOutsideTheIdsOrPagesIsDroppedWithALine) {
  test_support::TempFolder folder;
  const std::string path = folder.path() + "/researches.txt";
  // Builds one entry of the file. Only the first price is given and no picture is named, so the
  // checks below also show how such a sparse entry is read.
  auto offer = [](int k, int id, int page, int x) {
    return "res" + std::to_string(k) + " {\n id = " + std::to_string(id) + "\n page = " + std::to_string(page) +
           "\n position = " + std::to_string(x) + ", 5\n price0 = 7\n}\n";
  };
  // Ids 0 to 12 and pages 0 to 3 are accepted. Entry 2 has id 13, entry 3 id -1, entry 4 page 4
  // and entry 5 page -1, so these four go, while entries 1, 6 and 7 sit on or inside the limits
  // and stay.
  test::writeFile(path, "researches {\n i = 7\n" + offer(1, 3, 1, 10) + offer(2, 13, 0, 20) + offer(3, -1, 0, 30) +
                            offer(4, 12, 4, 40) + offer(5, 5, -1, 50) + offer(6, 12, 3, 60) + offer(7, 0, 1, 70) + "}\n");
  std::array<Ref<TList<TResearchPanel>>, kResearchPages> pages{};
  testing::internal::CaptureStdout();
  LoadResearches(path, LoadTxtFile(dataRoot + "txt/#LANG#/research.txt"), pages);
  const std::string out = testing::internal::GetCapturedStdout();
  // One line of output for each of the four dropped entries.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4) << out;
  // Both entries meant for page 0 had a bad id, so the page exists but holds nothing.
  EXPECT_EQ(pages[0]->Count(), 0);
  ASSERT_EQ(pages[1]->Count(), 2);
  // In file order, with what the file gave them; an offer without pictures names none.
  EXPECT_EQ(pages[1]->First()->x, 10);
  EXPECT_EQ(pages[1]->First()->y, 5);
  EXPECT_EQ(pages[1]->First()->price[0], 7);
  EXPECT_EQ(pages[1]->First()->icon, nullptr);
  EXPECT_EQ(pages[1]->Last()->id, 0);
  EXPECT_EQ(pages[3]->Count(), 1);
  EXPECT_EQ(pages[2]->Count(), 0);
}

// Each case opens the shop on the offer's page, clicks its button twice and returns.
struct BuyCase {
  // Also the source of the test's name, so two cases must still differ once spaces and punctuation
  // are removed.
  const char* what;
  int id;
  int levelBefore;       // upgrades only
  bool ownedBefore;      // power-ups only
  // Index of the resource to run short of. It has no effect on an offer that is already complete,
  // whose stock is replaced by a large one.
  int shortOf;           // -1: the stock is exactly the current price; else one less of that
  int paidFrom;          // 0 price, 1 priceA, -1 nothing
  int levelAfter;        // upgrades; power-ups: 1 researched
  // 0 is the look of a complete offer, 1 of one that can be bought, 2 of one that is too dear.
  int lookAfter;         // the button after the clicks
  int captionLineAfter;  // of the text table
};

// GoogleTest finds this by argument-dependent lookup and prints the description instead of the raw
// bytes of the struct.
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.what; }

class BuyingTable : public ResearchShop, public testing::WithParamInterface<BuyCase> {};

TEST_P(BuyingTable, PaysOnlyWhatItCanAndOnlyOnce) {
  const BuyCase c = GetParam();
  int page = 0;
  const Ref<TResearchPanel> offer = Offer(c.id, &page);
  ASSERT_TRUE(offer);
  // Upgrade ids 10 to 12 use level slots 0 to 2, while a power-up's id is its slot directly.
  if (offer->IsUpgrade()) profile->powerUpLevel[static_cast<size_t>(c.id - 10)] = c.levelBefore;
  else profile->powerUp[static_cast<size_t>(c.id)]->researched = c.ownedBefore ? 1 : 0;
  // Has to be read after the level is set above, because an upgrade at level 1 asks its second
  // price.
  const std::array<int, 4> price = offer->CurrentPrice();
  std::array<int, 4> stock = price;
  if (c.shortOf >= 0) stock[static_cast<size_t>(c.shortOf)] -= 1;
  // A complete offer gets plenty of everything, so a refused click cannot be put down to a lack of
  // resources.
  if (c.ownedBefore || c.levelBefore >= 2) stock = {5000, 5000, 5000, 5000};
  profile->res = stock;
  // Opens the shop directly on the offer's page; otherwise the clicks would meet whatever another
  // page shows there.
  researchScreen->actZestaw = page;

  std::vector<DrawRecord> before, after;
  int particlesAfterBuy = -1;
  // Taken before the first click and after the 20 frames of sliding in, so positions are final.
  game.onFrame(28, [&] { before = Frame(); });
  ClickOffer(30, offer);
  game.onFrame(33, [&] { particlesAfterBuy = particleList->Count(); });
  // The second click must cost nothing. With the exact price in stock, the first click empties it:
  // an upgrade at level 0 ends at level 1 with too little left, and a power-up is already owned.
  ClickOffer(40, offer);
  game.onFrame(48, [&] { after = Frame(); test::keepFrame("QV_SHOP_SHOTS", std::string("buy-") + std::to_string(c.id)); });
  Return(50);
  researchScreen->mainloop();

  std::array<int, 4> expected = stock;
  // Exactly one price is taken off even though there were two clicks; with -1 the stock must come
  // back untouched.
  if (c.paidFrom >= 0) {
    const std::array<int, 4>& paid = c.paidFrom == 0 ? offer->price : offer->priceA;
    for (size_t i = 0; i < 4; ++i) expected[i] -= paid[i];
  }
  EXPECT_EQ(profile->res, expected);
  if (offer->IsUpgrade()) EXPECT_EQ(profile->powerUpLevel[static_cast<size_t>(c.id - 10)], c.levelAfter);
  else EXPECT_EQ(profile->powerUp[static_cast<size_t>(c.id)]->researched, c.levelAfter);
  // A purchase sparkles over the offer; a refused click makes nothing.
  if (c.paidFrom >= 0) EXPECT_GE(particlesAfterBuy, 200);
  else EXPECT_EQ(particlesAfterBuy, 0);

  // Before: the current price, short amounts in red, the button as the stock allows.
  const bool couldBuy = c.shortOf < 0 && !c.ownedBefore && c.levelBefore < 2;
  EXPECT_EQ(ButtonLook(before, offer), c.ownedBefore || c.levelBefore >= 2 ? 0 : couldBuy ? 1 : 2);
  // With shortOf at -1 no index matches, so no amount may be red. Complete offers are left out
  // because their price row need not be shown.
  for (int i = 0; i < 4; ++i)
    if (!(c.ownedBefore || c.levelBefore >= 2)) EXPECT_EQ(AmountIsRed(before, offer, i), i == c.shortOf ? 1 : 0) << i;
  EXPECT_EQ(ButtonLook(after, offer), c.lookAfter);
  EXPECT_EQ(Caption(after, offer), GetLine(LoadTxtFile(dataRoot + "txt/#LANG#/research.txt"), c.captionLineAfter));
  EXPECT_GT(backdrop->draws, 50);  // the map stands behind the shop all along
}

INSTANTIATE_TEST_SUITE_P(
    Offers, BuyingTable,
    testing::Values(
        BuyCase{"a power-up with exactly its price", 1, 0, false, -1, 0, 1, 0, 3},
        BuyCase{"a power-up one gold short", 9, 0, false, 2, -1, 0, 2, 33},
        BuyCase{"a power-up one rock short", 7, 0, false, 3, -1, 0, 2, 33},
        BuyCase{"a power-up already researched", 4, 0, true, -1, -1, 1, 0, 3},
        // Paid exactly: level 1 then asks the dearer second price, which the stock lacks.
        BuyCase{"an upgrade at level 0", 10, 0, false, -1, 0, 1, 2, 33},
        BuyCase{"an upgrade at level 1", 11, 1, false, -1, 1, 2, 0, 3},
        BuyCase{"an upgrade at level 1 one wood short", 11, 1, false, 0, -1, 1, 2, 33},
        BuyCase{"an upgrade at its last level", 12, 2, false, -1, -1, 2, 0, 3}),
    [](const testing::TestParamInfo<BuyCase>& info) {
      // GoogleTest allows only letters, digits and underscores in such names, so "a power-up one
      // gold short" becomes "apoweruponegoldshort".
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST_F(ResearchShop, AnUpgradeBoughtTwiceShowsEachPriceAndTheLastLook) {
  int page = 0;
  const Ref<TResearchPanel> offer = Offer(10, &page);
  ASSERT_TRUE(offer);
  researchScreen->actZestaw = page;
  // Stocked with the sum of both prices, so ending at zero in each resource shows that each price
  // was paid once.
  for (size_t i = 0; i < 4; ++i) profile->res[i] = offer->price[i] + offer->priceA[i];
  std::vector<DrawRecord> level1, level2;
  std::vector<float> fade;
  ClickOffer(30, offer);
  // Falls between the two clicks, while the upgrade stands at level 1 and asks its second price.
  game.onFrame(36, [&] { level1 = Frame(); });
  ClickOffer(40, offer);
  game.onFrame(44, [&] { level2 = Frame(); });
  // Samples at frames 44, 54 and so on up to 114. The second click releases in frame 42, so
  // fade[3], from frame 74, is still partly visible and fade[6], from frame 104, is gone.
  for (int f = 44; f < 120; f += 10) game.onFrame(f, [&] { fade.push_back(offer->priceShowPer); });
  Return(120);
  researchScreen->mainloop();

  EXPECT_EQ(profile->powerUpLevel[0], 2);
  EXPECT_EQ(profile->res, (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_TRUE(HasText(level1, std::to_string(offer->priceA[0])));
  EXPECT_TRUE(HasText(level1, researchScreen->txtUpgrade));
  // The picture follows the level.
  auto drewIcon = [&](const std::vector<DrawRecord>& log, const Ref<TImage>& icon) {
    return std::any_of(log.begin(), log.end(), [&](const DrawRecord& r) { return r.kind == DrawRecord::Image && r.image == icon.get(); });
  };
  EXPECT_TRUE(drewIcon(level1, offer->icon1));
  EXPECT_TRUE(drewIcon(level2, offer->icon2));
  EXPECT_EQ(Caption(level2, offer), researchScreen->txtResearched);
  // The row fades out over about 50 frames once the offer is complete.
  ASSERT_GE(fade.size(), 7u);
  EXPECT_GT(fade[0], 0.8f);
  EXPECT_GT(fade[3], 0.0f);
  EXPECT_EQ(fade[6], 0.0f);
}

TEST_F(ResearchShop, PageButtonsChooseThePageAndTheShopReopensOnIt) {
  const Ref<TResearchPanel> first = researchScreen->zestaw[0]->First();
  const Ref<TResearchPanel> second = researchScreen->zestaw[1]->First();
  std::vector<DrawRecord> onFirst, onSecond, hoverShown, hoverOther;
  game.onFrame(28, [&] { onFirst = Frame(); test::keepFrame("QV_SHOP_SHOTS", "page-0"); });
  ClickPage(30, 1);
  game.onFrame(36, [&] { onSecond = Frame(); test::keepFrame("QV_SHOP_SHOTS", "page-1"); });
  // Clicking the page already shown changes nothing, and it gets no hover light.
  ClickPage(40, 1);
  // Nothing has moved the pointer since the click, so it still rests on the button of the shown
  // page.
  game.onFrame(45, [&] { hoverShown = Frame(); });
  PointAtPage(50, 2);
  game.onFrame(53, [&] { hoverOther = Frame(); });
  Return(60);
  researchScreen->mainloop();
  EXPECT_EQ(researchScreen->actZestaw, 1);

  EXPECT_TRUE(HasText(onFirst, first->name));
  EXPECT_FALSE(HasText(onFirst, second->name));
  EXPECT_TRUE(HasText(onSecond, second->name));
  EXPECT_FALSE(HasText(onSecond, first->name));
  // Counts the pictures drawn with light blending exactly at the page button's corner, which tells
  // the hover light from the button itself.
  auto lightAt = [&](const std::vector<DrawRecord>& log, int i) {
    const Ref<TDim>& corner = researchScreen->pagDim[static_cast<size_t>(i)];
    return std::count_if(log.begin(), log.end(), [&](const DrawRecord& r) {
      return r.kind == DrawRecord::Image && r.blend == BLEND_LIGHT && r.x == corner->x && r.y == corner->y;
    });
  };
  EXPECT_TRUE(HasText(hoverShown, second->name));
  // The pointer is on the button in both frames, so the only difference is whether its page is the
  // one shown.
  EXPECT_EQ(lightAt(hoverShown, 1), 0);
  EXPECT_EQ(lightAt(hoverOther, 2), 1);

  // The next visit starts on the page last shown.
  std::vector<DrawRecord> reopened;
  // Scheduled after the first loop has ended, so this hook and the return below belong to the
  // second visit.
  game.onFrame(25, [&] { reopened = Frame(); });
  Return(30);
  researchScreen->mainloop();
  EXPECT_TRUE(HasText(reopened, second->name));
}

TEST_F(ResearchShop, OpeningClearsTheMapsParticlesAndReturnSlidesItAway) {
  // Put in before the shop opens, so that a count of zero shows the list was emptied and had not
  // simply been empty.
  AddParticle(11, 100, 100, 200, 200, 150, 150, NewRGB(255, 255, 255), 1, 0, 1, 1, 0, 0, BLEND_LIGHT, 0, 5000);
  std::vector<float> slide;
  int particlesOpen = -1;
  game.onFrame(1, [&] { particlesOpen = particleList->Count(); });
  // Five samples, at frames 1, 7, 13, 19 and 25; the last lies past the 20 frames the slide takes.
  for (int f = 1; f <= 25; f += 6) game.onFrame(f, [&] { slide.push_back(researchScreen->CountY()); });
  Return(30);
  const int startFrame = game.frame();
  researchScreen->mainloop();
  EXPECT_EQ(particlesOpen, 0);
  // Up from below by the back's height, in place after 20 frames; gone 20 frames after
  // "return", the stripes faded with it.
  ASSERT_EQ(slide.size(), 5u);
  // The slide may already have moved a little by frame 1, hence four fifths of the height and not
  // all of it.
  EXPECT_GT(slide[0], 0.8f * GetImageHeight(researchScreen->back));
  EXPECT_EQ(slide[4], 0.0f);
  EXPECT_EQ(researchScreen->showPer, 0.0f);
  EXPECT_EQ(researchScreen->stripeA, 0.0f);
  // The click on "return" starts at 30 and the slide out takes 20 frames more, so 70 leaves some
  // slack but still catches a shop that lingers.
  EXPECT_LT(game.frame() - startFrame, 70);
}

}  // namespace
