// The research shop and its offers.
#include "campaign/research_screen.h"

#include <cmath>

#include "app/delta_time.h"
#include "app/draw_state.h"
#include "app/frame_loop.h"
#include "app/globals.h"
#include "app/global_snd.h"
#include "app/mouse.h"
#include "datafiles/content_paths.h"
#include "datafiles/data_file.h"
#include "datafiles/text_table.h"
#include "effects/particles.h"
#include "gui/font_cache.h"
#include "gui/gui.h"
#include "gui/records.h"
#include "gui/text_layout.h"
#include "match3/power_up.h"
#include "platform/core.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "profiles/profile.h"

// Runs the research shop, where power-ups are researched and upgrades are raised level by level,
// paid from the current profile's stock of wood, food, gold and rock. LoadResearches turns the
// data file into offers sorted onto pages. The screen then updates and draws the page picked by
// actZestaw, while an offer decides for itself what it costs, whether it can be bought and how its
// button looks. Bought state lives in currentProfile, not in the offers. setup must run before
// mainloop, because it loads the shared pictures that also give the buttons their clickable size.
Ref<TResearchScreen> researchScreen;
Ref<TImage> researchPanelImage;
Ref<TImage> researchPriceImage;
std::array<Ref<TImage>, 3> researchButtonImages{};

namespace {

// The button's place on its offer, and where its caption stands.
constexpr int kButtonDX = 238, kButtonDY = -20, kCaptionDY = -8;
// The page buttons' top-left corners.
constexpr float kPagCorners[kResearchPageButtons][2] = {{524, 671}, {592, 671}, {660, 671}};

// Vertical slide offset added to an offer's resting position, in drawing and in the button's hit
// test alike, so the button reacts where it is seen while the shop moves. It is 0 when no shop
// exists.
float ShopY() { return researchScreen ? researchScreen->CountY() : 0; }

// Black shadow at half the text's alpha one step right and down, then the text.
void ShadowedText(const std::string& text, float x, float y, float shadow, float a) {
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.5f * a);
  DrawTextAt(text, x + shadow, y + shadow);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(a);
  DrawTextAt(text, x, y);
}

Ref<TImage> LoadOfferImage(const std::string& path) {
  // An offer without a picture at that level names none: no message for it.
  return path.empty() ? nullptr : LoadImageFile(dataRoot + path, IMAGE_DEFAULT);
}

}  // namespace

// Drops the pictures along with the screen. They come back through _setupResearches, so a new shop
// needs its setup run before it is used.
void ResetResearchScreen() {
  researchScreen = nullptr;
  researchPanelImage = nullptr;
  researchPriceImage = nullptr;
  researchButtonImages = {};
}

// --- One offer -------------------------------------------------------------------------

int TResearchPanel::Level() const {
  if (!IsUpgrade() || !currentProfile) return 0;
  // Upgrade ids are rebased to index the levels: id kResearchFirstUpgrade reads entry 0, the next
  // id entry 1. Other offers use their id unchanged as an index into powerUp.
  return currentProfile->powerUpLevel[static_cast<size_t>(id - kResearchFirstUpgrade)];
}

// An upgrade counts as owned once it reaches the top level, so a partly raised one stays on sale.
// A power-up is owned as soon as its slot is marked researched; an empty slot or no profile means
// not owned.
bool TResearchPanel::Owned() const {
  if (IsUpgrade()) return Level() >= kResearchMaxLevel;
  if (!currentProfile) return false;
  const Ref<TPowerUp>& slot = currentProfile->powerUp[static_cast<size_t>(id)];
  return slot && slot->researched;
}

// Price of the next purchase. The level counts the upgrades already bought, so level 0 costs
// price, level 1 costs priceA and level 2 or more costs priceB. Offers that are not upgrades have
// the single price.
const std::array<int, 4>& TResearchPanel::CurrentPrice() const {
  if (!IsUpgrade()) return price;
  const int level = Level();
  if (level <= 0) return price;
  if (level == 1) return priceA;
  return priceB;
}

bool TResearchPanel::CanBuy() const {
  if (!currentProfile || Owned()) return false;
  // A profile that never started a campaign has no slots to research into.
  if (!IsUpgrade() && !currentProfile->powerUp[static_cast<size_t>(id)]) return false;
  const std::array<int, 4>& p = CurrentPrice();
  return currentProfile->CanAffordToPay(p[0], p[1], p[2], p[3]) != 0;
}

// Answers for a bare offer id, without needing the offer itself. Ids outside the upgrade range
// give 0, which also keeps the index below within bounds.
int TResearchPanel::UpgradedToMax(int offerId) {
  if (offerId < kResearchFirstUpgrade || offerId > kResearchLastId || !currentProfile) return 0;
  return currentProfile->powerUpLevel[static_cast<size_t>(offerId - kResearchFirstUpgrade)] >= kResearchMaxLevel ? 1 : 0;
}

void TResearchPanel::update() {
  isOver = 0;
  // Once the offer is owned its price row fades out, from 1 to 0 over 50 units of frameDelta, and
  // is held at 0.
  if (Owned()) priceShowPer = std::max(0.0f, priceShowPer - 0.02f * frameDelta);
  // isOver was cleared above, so an offer that can't be bought leaves here with no highlight and
  // can't be clicked.
  if (!CanBuy() || !mouse) return;
  const float bw = static_cast<float>(GetImageWidth(researchButtonImages[0]));
  const float bh = static_cast<float>(GetImageHeight(researchButtonImages[0]));
  if (mouse->inRect(static_cast<float>(x + kButtonDX), static_cast<float>(y + kButtonDY) + ShopY(), bw, bh)) isOver = 1;
  if (isOver && mouse->leftPressed) ResearchMe();
}

// Takes the payment and records the purchase. Affordability is not tested here: the caller must
// have checked CanBuy first, as update does, or the stock could go below zero.
void TResearchPanel::ResearchMe() {
  if (!currentProfile || Owned()) return;
  if (globalSnd) globalSnd->playMySound("coins");
  // The price has to be picked before the level rises. For an upgrade at level 0 this gives price;
  // asked after the increment below, CurrentPrice would give priceA.
  const std::array<int, 4> paid = CurrentPrice();
  if (IsUpgrade()) {
    currentProfile->powerUpLevel[static_cast<size_t>(id - kResearchFirstUpgrade)] += 1;
  } else {
    const Ref<TPowerUp>& slot = currentProfile->powerUp[static_cast<size_t>(id)];
    // Leaves before the stock is touched, so nothing is charged when there is no slot to mark.
    if (!slot) return;
    slot->researched = 1;
  }
  for (size_t i = 0; i < 4; ++i) currentProfile->res[i] -= paid[i];
  GenerateEffect();
}

// Celebrates a purchase with up to 200 sparkles scattered over the offer's panel. They drift at
// most 25 points along each axis, and the random delays keep them from starting all at once.
void TResearchPanel::GenerateEffect() {
  const int w = GetImageWidth(researchPanelImage), h = GetImageHeight(researchPanelImage);
  for (int i = 0; i < 200; ++i) {
    const int sx = x + RandomInt(0, w), sy = y + RandomInt(0, h);
    const int ex = sx + RandomInt(-25, 25), ey = sy + RandomInt(-25, 25);
    Ref<TRGB> colour = RandomInt(0, 1) == 1 ? NewRGB(255, 0, 255) : NewRGB(0, 255, 255);
    const int image = RandomInt(11, 12);
    const float turn = static_cast<float>(45 * RandomInt(0, 6));
    const int delay = RandomInt(0, 500);
    TParticleRef p = AddParticle(image, static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(ex),
                                   static_cast<float>(ey), static_cast<float>((sx + ex) / 2),
                                   static_cast<float>((sy + ey) / 2), colour, 0, 0, 0.5f, 1, 0, turn,
                                   BLEND_LIGHT, delay, 2000);
    if (p) p->deadAlpha = 0.5f;
  }
}

void TResearchPanel::_drawPanel(float a) {
  const float c = ShopY();
  SetDrawColor(255, 255, 255);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawAlpha(a);
  DrawImageAt(researchPanelImage, static_cast<float>(x), static_cast<float>(y) + c);
  Ref<TImage> picture = icon;
  if (IsUpgrade()) {
    const int level = Level();
    // Levels 2 and 3 share the last picture; above 3 no picture is chosen.
    picture = level == 0 ? icon : level == 1 ? icon1 : (level == 2 || level == 3) ? icon2 : nullptr;
  }
  DrawImageAt(picture, static_cast<float>(x + 16), static_cast<float>(y + 20) + c);
}

void TResearchPanel::_drawTexts(float a) {
  if (!researchScreen) return;
  const float c = ShopY();
  SetDrawFont(researchScreen->titleFont);
  ShadowedText(name, static_cast<float>(x + 130), static_cast<float>(y + 26) + c, 2, a);
  SetDrawFont(researchScreen->opisFont);
  // The slide offset is fractional, so the sum is cut to a whole number once and the shadow and
  // the text keep exactly one point between them.
  const int ty = static_cast<int>(static_cast<float>(y + 60) + c);
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.5f * a);
  DrawTextBlock(descr, x + 131, ty + 1, 240, "LEFT", -1, nullptr, 1);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(a);
  DrawTextBlock(descr, x + 130, ty, 240, "LEFT", -1, nullptr, 1);
}

void TResearchPanel::_drawButtonText(const std::string& text, float a) {
  if (!researchScreen) return;
  SetDrawFont(researchScreen->buttonFont);
  const int w = GetImageWidth(researchButtonImages[0]);
  // Centres the caption on the button. With a button 120 wide and a caption 60 wide, the text
  // starts at x + 238 + 60 - 30 = x + 268. Picture 0 gives the width for all three looks.
  const int tx = x + kButtonDX + w / 2 - MeasureTextWidth(text) / 2;
  ShadowedText(text, static_cast<float>(tx), static_cast<float>(y + kCaptionDY) + ShopY(), 2, a);
}

void TResearchPanel::_drawButton(float a) {
  if (!researchScreen) return;
  const float bx = static_cast<float>(x + kButtonDX), by = static_cast<float>(y + kButtonDY) + ShopY();
  // Starts from the refusing look, which thus also covers a missing profile or an empty slot, not
  // just a short stock. Ownership is tested first because CanBuy is false for owned offers too,
  // and they would otherwise get the refusing caption.
  int look = 2;
  std::string caption = researchScreen->txtCantAfford;
  if (Owned()) {
    look = 0;
    caption = researchScreen->txtResearched;
  } else if (CanBuy()) {
    look = 1;
    caption = IsUpgrade() ? researchScreen->txtUpgrade : researchScreen->txtResearch;
  }
  SetDrawColor(255, 255, 255);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawAlpha(a);
  DrawImageAt(researchButtonImages[static_cast<size_t>(look)], bx, by);
  if (look == 1 && isOver) {
    SetDrawBlend(BLEND_LIGHT);
    SetDrawAlpha(0.25f * a);
    DrawImageAt(researchButtonImages[2], bx, by);
    // Back to the normal blend, so that the caption is not drawn with the highlight's light blend.
    SetDrawBlend(BLEND_ALPHA);
  }
  _drawButtonText(caption, a);
}

void TResearchPanel::_drawPriceRow(const std::array<int, 4>& amounts, float a) {
  if (!researchScreen) return;
  const float c = ShopY();
  // The row's own fade multiplies the caller's alpha, so the plate and the numbers vanish together
  // after the offer becomes owned.
  const float ra = priceShowPer * a;
  SetDrawColor(255, 255, 255);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawAlpha(ra);
  DrawImageAt(researchPriceImage, static_cast<float>(x), static_cast<float>(y) + c);
  SetDrawFont(researchScreen->countFont);
  // Wood, food, gold, rock: right edges and tops on the offer.
  static constexpr int kSpots[4][2] = {{178, 139}, {178, 179}, {374, 139}, {374, 179}};
  for (size_t i = 0; i < 4; ++i) {
    const std::string text = std::to_string(amounts[i]);
    // Right-aligned: the measured width is taken off the right edge. On an offer at x = 100, a
    // wood price 30 wide starts at 100 + 178 - 30 = 248.
    const float tx = static_cast<float>(x + kSpots[i][0] - MeasureTextWidth(text));
    const float ty = static_cast<float>(y + kSpots[i][1]) + c;
    SetDrawColor(0, 0, 0);
    SetDrawAlpha(0.5f * ra);
    DrawTextAt(text, tx + 1, ty + 1);
    // Compared per resource, so just the amounts the profile lacks turn red. The order of amounts
    // must match the profile's res, as it does when the price is paid.
    const bool short_ = currentProfile && currentProfile->res[i] < amounts[i];
    if (short_) SetDrawColor(255, 0, 0);
    else SetDrawColor(199, 175, 94);
    SetDrawAlpha(ra);
    DrawTextAt(text, tx, ty);
  }
}

void TResearchPanel::_drawPricesA(float a) { _drawPriceRow(priceA, a); }
void TResearchPanel::_drawPricesB(float a) { _drawPriceRow(priceB, a); }

// Must choose by level exactly as CurrentPrice does, or the shop would show one price and charge
// another.
void TResearchPanel::_drawPrices(float a) {
  if (!IsUpgrade() || Level() <= 0) _drawPriceRow(price, a);
  else if (Level() == 1) _drawPricesA(a);
  else _drawPricesB(a);
}

void TResearchPanel::draw(float a) {
  _drawPanel(a);
  _drawTexts(a);
  _drawButton(a);
  _drawPrices(a);
}

// --- The offer file --------------------------------------------------------------------

void LoadResearches(const std::string& path, const Ref<TTxtFile>& table,
                    std::array<Ref<TList<TResearchPanel>>, kResearchPages>& pages) {
  // Fresh lists replace the old ones first, so loading again does not double the offers, and a
  // page without offers ends up as an empty list.
  for (auto& page : pages) page = NewList<TResearchPanel>();
  Ref<TVKTFile> file = LoadDataFile(path);
  auto number = [&](const std::string& key, int index = 0) {
    // Cuts toward zero rather than rounding: 2.9 becomes 2.
    return static_cast<int>(std::trunc(file->getFloat(key, index)));
  };
  const int count = number("researches::i");
  // Offers are numbered from 1 in the file: with a count of 2, the keys begin with
  // researches::res1 and researches::res2.
  for (int k = 1; k <= count; ++k) {
    const std::string p = "researches::res" + std::to_string(k);
    const int id = number(p + "::id");
    const int page = number(p + "::page");
    // The id indexes the profile's slots or upgrade levels, the page the page lists.
    if (id < 0 || id > kResearchLastId || page < 0 || page >= kResearchPages) {
      PrintLine("Research offer " + std::to_string(k) + " dropped: id " + std::to_string(id) + ", page " +
                std::to_string(page));
      continue;
    }
    Ref<TResearchPanel> offer = NewInstance<TResearchPanel>();
    offer->id = id;
    offer->name = GetLine(table, number(p + "::name"));
    offer->descr = GetLine(table, number(p + "::descr"));
    offer->icon = LoadOfferImage(file->getString(p + "::image"));
    offer->icon1 = LoadOfferImage(file->getString(p + "::image1"));
    offer->icon2 = LoadOfferImage(file->getString(p + "::image2"));
    offer->x = number(p + "::position", 0);
    offer->y = number(p + "::position", 1);
    for (int i = 0; i < 4; ++i) {
      const std::string n = std::to_string(i);
      offer->price[static_cast<size_t>(i)] = number(p + "::price" + n);
      offer->priceA[static_cast<size_t>(i)] = number(p + "::priceA" + n);
      offer->priceB[static_cast<size_t>(i)] = number(p + "::priceB" + n);
    }
    pages[static_cast<size_t>(page)]->AddLast(offer);
  }
}

// --- The shop --------------------------------------------------------------------------

float TResearchScreen::SlideHeight() { return static_cast<float>(GetImageHeight(back)); }

void TResearchScreen::setup() {
  Ref<TTxtFile> table = LoadTxtFile(dataRoot + "txt/#LANG#/research.txt");
  txtResearched = GetLine(table, 3);
  txtTitle = GetLine(table, 4);
  txtResearch = GetLine(table, 5);
  txtCantAfford = GetLine(table, 33);
  txtUpgrade = GetLine(table, 34);
  const std::string font = dataRoot + "gfx/fonts/font1.ttf";
  titleFont = GetFont(font, 28);
  opisFont = GetFont(font, 20);
  countFont = GetFont(font, 24);
  buttonFont = GetFont(font, 22);
  headFont = GetFont(font, 32);
  gui = LoadGui(dataRoot + "gfx/gui/research/#LANG#/research.gui");
  const std::string dir = dataRoot + "gfx/gui/research/";
  back = LoadImageFile(dir + "back.png", IMAGE_DEFAULT);
  pagLeft = LoadImageFile(dir + "pagLeft.png", IMAGE_DEFAULT);
  pagRight = LoadImageFile(dir + "pagRight.png", IMAGE_DEFAULT);
  pagBut[0] = LoadImageFile(dir + "pagBut0.png", IMAGE_DEFAULT);
  pagBut[1] = LoadImageFile(dir + "pagBut1.png", IMAGE_DEFAULT);
  _setupResearches(table);
  for (int i = 0; i < kResearchPageButtons; ++i) pagDim[static_cast<size_t>(i)] = NewDim(kPagCorners[i][0], kPagCorners[i][1]);
}

void TResearchScreen::_setupResearches(const Ref<TTxtFile>& table) {
  const std::string dir = dataRoot + "gfx/gui/research/";
  researchPanelImage = LoadImageFile(dir + "panel.png", IMAGE_DEFAULT);
  researchPriceImage = LoadImageFile(dir + "panelRes.png", IMAGE_DEFAULT);
  for (int i = 0; i < 3; ++i)
    researchButtonImages[static_cast<size_t>(i)] = LoadImageFile(dir + "button" + std::to_string(i) + ".png", IMAGE_DEFAULT);
  LoadResearches(dataRoot + "data/researches.txt", table, zestaw);
}

void TResearchScreen::_drawBack() {
  // The screen behind is redrawn under the shop in each draw. ekran must therefore not be this
  // shop, or draw would call itself without end.
  if (ekran) ekran->draw();
  _drawStripes();
  SetDrawColor(255, 255, 255);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawAlpha(stripeA);
  DrawImageAt(back, 31, 15 + CountY());
}

void TResearchScreen::_drawTitle() {
  SetDrawFont(headFont);
  const float x = static_cast<float>(512 - MeasureTextWidth(txtTitle) / 2);
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.5f);
  DrawTextAt(txtTitle, x + 2, 162);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  DrawTextAt(txtTitle, x, 160);
}

void TResearchScreen::_drawPanel() { _drawPowerUps(); }

void TResearchScreen::_drawPowerUps() {
  // actZestaw is used as an index unchecked, so it has to stay within the page lists.
  const Ref<TList<TResearchPanel>>& page = zestaw[static_cast<size_t>(actZestaw)];
  if (!page) return;
  for (const Ref<TResearchPanel>& offer : *page) offer->draw(1);
}

void TResearchScreen::_drawPag() {
  const float c = CountY();
  SetDrawColor(255, 255, 255);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawAlpha(stripeA);
  DrawImageAt(pagLeft, 490, 689 + c);
  DrawImageAt(pagRight, 730, 689 + c);
  for (int i = 0; i < kResearchPageButtons; ++i) {
    const Ref<TDim>& corner = pagDim[static_cast<size_t>(i)];
    if (!corner) continue;
    const bool shown = i == actZestaw;
    SetDrawBlend(BLEND_ALPHA);
    SetDrawAlpha(stripeA);
    DrawImageAt(pagBut[shown ? 1 : 0], corner->x, corner->y + c);
    // The page already shown gets no hover light, since clicking it would change nothing.
    if (i == pagsOver && !shown) {
      SetDrawBlend(BLEND_LIGHT);
      SetDrawAlpha(0.25f * stripeA);
      DrawImageAt(pagBut[0], corner->x, corner->y + c);
    }
  }
  SetDrawBlend(BLEND_ALPHA);
}

void TResearchScreen::draw() {
  _drawBack();
  _drawPanel();
  _drawPag();
  // The drawing above leaves its own colour, alpha and blend behind, so the state is reset before
  // the GUI. Particles come after the GUI and so lie over it, and the second reset clears what
  // they leave.
  PlainDrawState();
  _drawGui();
  UpdateDrawParticles();
  PlainDrawState();
}

void TResearchScreen::_updateShow() { TSlidingPanel::_updateShow(); }

void TResearchScreen::_updatePowerUps() {
  const Ref<TList<TResearchPanel>>& page = zestaw[static_cast<size_t>(actZestaw)];
  if (!page) return;
  for (const Ref<TResearchPanel>& offer : *page) offer->update();
}

// pagsOver is -1 when the pointer is on no page button. A clicked button's index becomes the page
// index directly, so there must not be more page buttons than pages.
void TResearchScreen::_updatePags() {
  pagsOver = -1;
  if (!mouse) return;
  const float w = static_cast<float>(GetImageWidth(pagBut[0])), h = static_cast<float>(GetImageHeight(pagBut[0]));
  for (int i = 0; i < kResearchPageButtons; ++i) {
    const Ref<TDim>& corner = pagDim[static_cast<size_t>(i)];
    if (corner && mouse->inRect(corner->x, corner->y, w, h)) pagsOver = i;
  }
  if (pagsOver >= 0 && mouse->leftPressed) actZestaw = pagsOver;
}

void TResearchScreen::update() {
  FrameHousekeeping(this);
  SlideGui();
  // Pages go before offers, so a page click takes effect at once and the offers updated in this
  // frame are those about to be drawn.
  _updatePags();
  _updatePowerUps();
  _updateGui();
  _updateShow();
}

// Offers owned before the shop opens start with their price row already hidden; the fade in update
// is left for those bought during the visit.
void TResearchScreen::_prepareResearchable() {
  for (const auto& page : zestaw) {
    if (!page) continue;
    for (const Ref<TResearchPanel>& offer : *page) offer->priceShowPer = offer->Owned() ? 0.0f : 1.0f;
  }
}

void TResearchScreen::prepare() {
  dStripeA = 1;
  alpha = 1;
  dAlpha = 1;
  SlideIn();
  _prepareResearchable();
  draw();
  ClearParticles();
  _prepareDelta();
}

int TResearchScreen::mainloop() {
  prepare();
  RunFrameLoop(*this, [this] {
    // The return button merely starts the slide out. The loop goes on until the shop has left the
    // view, so the closing movement is still updated and drawn.
    if (gui && gui->clickedItem("return")) goReturn();
    return IsSlidOut();
  });
  return wynik;
}

void TResearchScreen::goReturn() {
  dStripeA = 0;
  SlideOut();
}
