// The research shop: a panel that slides up over the campaign map, where the player
// spends wood, food, gold and rock on power-ups (each bought once) and on three upgrades
// of two levels each (the dynamite chip, the bomb chip, the resource multiplier). The
// offers come from "data/researches.txt" and stand on pages chosen by three buttons.
#pragma once

#include <array>
#include <string>

#include "app/sliding_panel.h"
#include "platform/list.h"
#include "platform/object.h"

class TDim;
class TImage;
class TImageFont;
class TTxtFile;

// Offer ids: 0..9 the power-up slot of that index, 10..12 upgrade entries 0..2.
inline constexpr int kResearchPowerUps = 10;
inline constexpr int kResearchFirstUpgrade = 10;
inline constexpr int kResearchLastId = 12;
inline constexpr int kResearchPages = 4;
// Only pages 0..2 have buttons.
inline constexpr int kResearchPageButtons = 3;
// An upgrade is complete at this level.
inline constexpr int kResearchMaxLevel = 2;

// One offer of the shop.
class TResearchPanel : public TObject {
 public:
  Ref<TImage> icon, icon1, icon2;
  std::string name;
  std::string descr;
  int x = 0, y = 0;
  int id = 0;
  float priceShowPer = 0;
  std::array<int, 4> price{};   // wood, food, gold, rock: a power-up, an upgrade at level 0
  std::array<int, 4> priceA{};  // an upgrade at level 1
  std::array<int, 4> priceB{};  // shown at level 2, never charged
  int isOver = 0;

  virtual void _drawPanel(float a);
  virtual void _drawPricesA(float a);
  virtual void _drawPricesB(float a);
  virtual void _drawPrices(float a);
  virtual void _drawButtonText(const std::string& text, float a);
  virtual void _drawButton(float a);
  virtual void _drawTexts(float a);
  virtual void draw(float a);
  virtual void update();
  virtual int UpgradedToMax(int id);
  virtual void ResearchMe();
  virtual void GenerateEffect();

  bool IsUpgrade() const { return id >= kResearchFirstUpgrade; }
  // The upgrade's level in the current profile (0 for a power-up or without a profile).
  int Level() const;
  // A power-up already researched, or an upgrade at its last level.
  bool Owned() const;
  // What the row shows and a purchase takes now.
  const std::array<int, 4>& CurrentPrice() const;
  // Not owned, and the current profile holds the current price.
  bool CanBuy() const;

 private:
  void _drawPriceRow(const std::array<int, 4>& amounts, float a);
};

class TResearchScreen : public TSlidingPanel {
 public:
  std::array<Ref<TList<TResearchPanel>>, kResearchPages> zestaw{};
  int actZestaw = 0;
  Ref<TImage> back;
  Ref<TImage> pagLeft, pagRight;
  std::array<Ref<TImage>, 2> pagBut{};
  std::array<Ref<TDim>, kResearchPageButtons> pagDim{};
  Ref<TImageFont> titleFont;   // offer names
  Ref<TImageFont> opisFont;    // descriptions
  Ref<TImageFont> countFont;   // prices
  Ref<TImageFont> buttonFont;  // button captions
  Ref<TImageFont> headFont;    // the title, which the shop never draws
  std::string txtTitle;
  std::string txtResearched;
  std::string txtResearch;
  std::string txtCantAfford;
  std::string txtUpgrade;
  int pagsOver = -1;
  // The screen drawn behind the shop (the map that opened it); not owned.
  TEkran* ekran = nullptr;

  void setup() override;
  void draw() override;
  void update() override;

  virtual void _setupResearches(const Ref<TTxtFile>& table);
  virtual void _drawBack();
  virtual void _drawTitle();
  virtual void _drawPanel();
  virtual void _drawPag();
  virtual void _drawPowerUps();
  void _updateShow() override;
  virtual void _updatePowerUps();
  virtual void _updatePags();
  virtual void _prepareResearchable();
  virtual void prepare();
  // Runs the shop over its caller until it has slid away again.
  virtual int mainloop();
  virtual void goReturn();

 protected:
  float SlideHeight() override;
};

extern Ref<TResearchScreen> researchScreen;
// The offer's background, its price row's background and the button's three looks
// (0 owned, 1 can be bought, 2 cannot be paid; look 0 gives the button's size).
extern Ref<TImage> researchPanelImage;
extern Ref<TImage> researchPriceImage;
extern std::array<Ref<TImage>, 3> researchButtonImages;

// Reads the offer file onto the pages: offers in file order, one with an id or a page
// outside what there is dropped with a line on standard output.
void LoadResearches(const std::string& path, const Ref<TTxtFile>& table,
                    std::array<Ref<TList<TResearchPanel>>, kResearchPages>& pages);

// Back to the start: no shop, no pictures.
void ResetResearchScreen();
