// The mini-game's result screen: a panel rising over the frozen landscape with the
// resources won (their icons dropping in, their numbers rising), then the gnomes hit, the
// gnomes seen and the accuracy; "continue" fades to black and hands back to the
// mini-game. It stores nothing: the profile is not changed.
#pragma once

#include <array>
#include <string>

#include "app/sliding_panel.h"

class TImage;
class TImageFont;
class TRGB;

// What the mini-game hands its result screen when a level is won: its level's tally and
// the targets of its four resource panels (wood, food, gold, rock).
struct TGnomTally {
  int gnomesHit = 0;
  int showedGnomes = 0;
  std::array<int, 4> res{};
};

// The accuracy as the screen shows it: the whole per cent of gnomes hit among those seen,
// the fraction cut off ("66%" for 2 of 3); "0%" when no gnome was seen.
std::string AccuracyText(int gnomesHit, int allGnomes);

class TGnomSummary : public TSlidingPanel {
 public:
  // `panel` (TSlidingPanel) is the result panel, pivot centred.
  std::array<Ref<TImage>, 4> resImage;
  float resPer = 0, dResPer = 0;    // the resource row's progress and its target
  float infoPer = 0, dInfoPer = 0;  // the statistics' alpha and its target
  Ref<TImageFont> font;      // loaded, not drawn with
  Ref<TImageFont> infoFont;  // every text of the screen
  std::string txtCollected, txtGnomesHit, txtAllGnomes, txtAccuracy;
  int gnomesHit = 0;
  int allGnomes = 0;
  std::string accuracy;
  // The panels' targets at the win, shown under the icons.
  std::array<int, 4> resValues{};

  void setup() override;
  void draw() override;
  void update() override;
  virtual void _drawBack();
  virtual void _drawPanel();
  virtual void _drawIT(const std::string& text, float x, float y, const Ref<TRGB>& colour, float a);
  virtual void _drawRes();
  void _updateShow() override;
  virtual void _updateRes();
  virtual void prepare(const TGnomTally& tally);
  // Runs over the mini-game (drawn behind through gnomGameScreen) until "continue" has
  // faded the screen to black; always 0.
  virtual int mainloop(const TGnomTally& tally);
};

extern Ref<TGnomSummary> gnomSummary;

void ResetGnomSummaryGlobals();
