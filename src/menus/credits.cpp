// The credits.
#include "menus/credits.h"

#include "app/delta_time.h"
#include "app/draw_state.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "app/virtual_canvas.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "gui/font_cache.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/strings.h"

// Shows the credits as a nested screen with its own frame loop. setup parses the text into styled
// lines once, prepare resets scroll and fade, and mainLoop then updates and draws until the
// fade-out ends. The scroll position y is shared: _updateMove lowers it and _drawCredits lays the
// lines out from it and restarts it.
Ref<TCredits> credits;

void ResetCreditsGlobals() { credits = nullptr; }

bool ParseCreditLine(const std::string& line, std::string& text, int& size) {
  if (line.empty()) return false;
  text = line;
  size = 1;
  // The first character and the last go: a bare "#" or "$" leaves nothing.
  auto strip = [&text] {
    // A marked line loses a character at both ends: "#Team" plus a return character gives "Team"
    // at size 2. An unmarked line keeps its last character.
    const int n = TextLength(text);
    text = n < 2 ? std::string() : SliceString(text, 1, n - 1);
  };
  if (FirstCharCode(text) == '#') {
    size = 2;
    strip();
  }
  // Tested on what the first strip left, so a line with "#" and then "$" loses two characters at
  // each end and ends at size 3.
  if (FirstCharCode(text) == '$') {
    size = 3;
    strip();
  }
  return true;
}

void TCreditData::draw(float y, float a) {
  SetDrawFont(font);
  const int x0 = 512 - MeasureTextWidth(txt) / 2;
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.4f * a);
  DrawTextAt(txt, static_cast<float>(x0 + 2), y + 2);
  SetDrawAlpha(a);
  // One character at a time, from yellow at the left end toward green.
  const std::vector<int> chars = DecodeUtf8(txt);
  const int n = static_cast<int>(chars.size());
  float x = static_cast<float>(x0);
  for (int i = 0; i < n; ++i) {
    const std::string one = CharToString(chars[static_cast<size_t>(i)]);
    // Red falls in equal steps: five characters get 255, 204, 153, 102 and 51. Empty text never
    // enters the loop, so n is not zero here.
    SetDrawColor(255 - 255 * i / n, 255, 0);
    DrawTextAt(one, x, y);
    x += static_cast<float>(MeasureTextWidth(one));
  }
}

TCredits::TCredits() : lista(NewInstance<TList<TCreditData>>()) {}

void TCredits::setup() {
  img = LoadImageFile(dataRoot + "gfx/gui/credits/background.jpg", IMAGE_DEFAULT);
  font1 = GetFont(dataRoot + "gfx/fonts/aparaj.ttf", 26);
  font2 = GetFont(dataRoot + "gfx/fonts/aparaj.ttf", 42);
  font3 = GetFont(dataRoot + "gfx/fonts/aparaj.ttf", 60);
  Ref<TTxtFile> table = LoadTxtFile(dataRoot + "txt/#LANG#/credits.txt");
  const Ref<TImageFont> fonts[3] = {font1, font2, font3};
  for (const std::string& line : table->txt) {
    auto data = NewInstance<TCreditData>();
    int size = 1;
    if (!ParseCreditLine(line, data->txt, size)) continue;
    data->font = fonts[size - 1];
    // Lines are appended without clearing the list, so a second setup would double the text.
    lista->AddLast(data);
  }
}

void TCredits::_drawBack() {
  if (ekr) ekr->draw();
  PlainDrawState(alpha);
  DrawImageAt(img, 0, 0);
}

void TCredits::_drawCredits() {
  float yy = y;
  for (const Ref<TCreditData>& line : *lista) {
    SetDrawFont(line->font);
    const int h = MeasureTextHeight(line->txt);
    const float top = static_cast<float>(TruncateToInt(yy));
    // Only the lines on the screen cost their drawing.
    if (top < 768 && top + static_cast<float>(h) > -2) line->draw(top, alpha);
    // Counted for hidden lines too, so that after the loop yy is the bottom of the whole text.
    yy += static_cast<float>(h + 2);
  }
  // Every line has passed the top edge: the text comes again from below.
  if (yy < 0) y = 800;
}

void TCredits::_updateMove() { y -= frameDelta; }

void TCredits::update() {
  FrameHousekeeping(this);
  _updateFade();
  _updateAlpha();
  _updateMove();
}

void TCredits::draw() {
  _drawBack();
  _drawCredits();
  _drawFade();
}

void TCredits::prepare(TEkran* caller) {
  ekr = caller ? caller : mainMenuScreen;
  alpha = 0;
  dAlpha = 1;
  y = 768;
}

int TCredits::mainLoop(TEkran* caller) {
  prepare(caller);
  for (;;) {
    ClearFitBorders();
    update();
    draw();
    PresentFrame(this, 0);
    // A click or key only starts the fade-out; the loop runs on until alpha is back to 0. The
    // first frames pass the exit test because dAlpha is 1.
    if ((mouse && mouse->leftPressed) || TakeKeyHits(KEY_ENTER) > 0 ||
        TakeKeyHits(KEY_SPACE) > 0 || TakeKeyHits(KEY_ESCAPE) > 0)
      dAlpha = 0;
    if (alpha == 0 && dAlpha == 0) return 0;
  }
}
