// The painter kinds a picture description names, each drawing one picture (or one of
// its variants: a button's "over" and "down" looks, a toggle's "on" and "off").
#pragma once

#include <functional>
#include <string>

#include "common/description.h"
#include "paint/canvas.h"

namespace paint {

// `variant` is what follows "out" in the output's key, lower-cased ("" for `out`).
using Painter = std::function<void(Canvas&, const art::Group&, const std::string& variant)>;

// Null when no painter has that name.
const Painter* FindPainter(const std::string& name);

void RegisterFramePainters();      // panels, buttons, toggles, sliders, bars, side frames
void RegisterSceneryPainters();    // backdrops, stripes, title cards, logo, story frames
void RegisterSmallPainters();      // cursor, icon
void RegisterEffectPainters();     // particles and captions
void RegisterBoardPainters();      // chips and cells
void RegisterResearchPainters();   // the research shop's badges and price plate
void RegisterTutorialPainters();   // the advisors, the speech bubble, the arrow
void RegisterMapPainters();        // the campaign map, its level point and the wizard
void RegisterGnomePainters();      // the mini-game's gnomes, stick, trees and bushes
void RegisterPowerUpPainters();    // the game screen's power-up bar, its slots and planks
void RegisterGamePainters();       // the board frame and the clock of the game screen
void Register(const std::string& name, Painter p);

// Shared by the painter files.
uint32_t SeedOf(const art::Group& g);
// Every `textN` group of the description: a line of title text.
void DrawTexts(Canvas& c, const art::Group& g);
// A power-up's emblem (`kind`: hammer, worm, exchange, shuffle, potion with its `brew` and
// `reach`, lightning) of size t around (cx, cy); false for any other kind.
bool PaintPowerEmblem(cairo_t* cr, const art::Group& g, double cx, double cy, double t);
void InnerShadow(Canvas& c, const std::function<void(cairo_t*)>& shape, double radius, double alpha);

}  // namespace paint
