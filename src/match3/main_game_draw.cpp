// The game screen's drawing: the stage's background and its ambient effect, the board with
// its frame, the panels, the clock, the level caption, the armed power-up's cursor and the
// effects that move on while they are drawn (so they keep moving behind the pause panel and
// the end-of-level screens, where only this drawing runs).
#include <algorithm>
#include <array>
#include <string>

#include "app/draw_state.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "app/virtual_canvas.h"
#include "datafiles/content_paths.h"
#include "effects/captions.h"
#include "effects/debris.h"
#include "effects/fantoms.h"
#include "effects/leaves.h"
#include "effects/level_plate.h"
#include "effects/particles.h"
#include "effects/res_panel.h"
#include "gui/records.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "match3/main_game_joins.h"
#include "match3/tile.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "profiles/profile.h"

namespace {

int Now() { return GetMillisecondClock(); }

// The path is counted from dataRoot, so callers give it without that prefix. With centred set, a
// later draw at a point puts the picture's middle there; without it the caller has to place the
// picture by its corner or set a pivot of its own, as the frame pieces do.
Ref<TImage> Picture(const std::string& path, bool centred) {
  Ref<TImage> image = LoadImageFile(dataRoot + path, IMAGE_DEFAULT);
  if (centred) CentreImagePivot(image);
  return image;
}

// The integer midpoint between two x: half the difference truncated toward zero.
int Mid(int x1, int x2) { return x1 + (x2 - x1) / 2; }

}  // namespace

// Fills the image fields that the drawing methods below use, so it has to run before them. The
// cursor pictures are centred because _drawActivePowerUp puts them right at the mouse point; the
// time bar's pictures are not, because _drawTime lays them out by their top-left corners.
void TMainGame::LoadDrawingPictures() {
  arrow = Picture("gfx/gui/mainGame/arrow.png", true);
  levelPanel = Picture("gfx/gui/button_blue_0.png", false);
  timeBar = Picture("gfx/gui/mainGame/timeBar.png", false);
  timeBarFrame = Picture("gfx/gui/mainGame/timeBarFrame.png", false);
  timeBack = Picture("gfx/gui/mainGame/timeBack.png", false);
  timeBar2 = Picture("gfx/gui/mainGame/timeBar2.png", false);
  hammerImg = Picture("gfx/gui/mainGame/stick.png", true);
  redPotionImg = Picture("gfx/gui/mainGame/RedPotion.png", true);
  bluePotionImg = Picture("gfx/gui/mainGame/BluePotion.png", true);
  greenPotionImg = Picture("gfx/gui/mainGame/GreenPotion.png", true);
  yellowPotionImg = Picture("gfx/gui/mainGame/yellowPotion.png", true);
  handImg = Picture("gfx/gui/mainGame/hand.png", true);
  // Pivots in points from each picture's top-left corner: edges left, up, right, down; outer
  // corners left-up, right-up, right-down, left-down; inner corners the same.
  static const char* const names[3][4] = {
      {"frame_left_from_tile", "frame_up_from_tile", "frame_right_from_tile", "frame_down_from_tile"},
      {"outer_frame_left_up", "outer_frame_right_up", "outer_frame_right_down", "outer_frame_left_down"},
      {"inner_frame_left_up", "inner_frame_right_up", "inner_frame_right_down", "inner_frame_left_down"}};
  // Row and column match names above, so the two tables must be changed together. The draw point
  // less the pivot gives the picture's top-left corner: a left edge is drawn at drawX - 48 with
  // pivot (-7, 24), so the picture starts at drawX - 41 and drawY - 24.
  static const float pivots[3][4][2] = {{{-7, 24}, {24, -7}, {26, 24}, {24, 26}},
                                        {{-7, -7}, {24, -7}, {24, 24}, {-7, 24}},
                                        {{26, 26}, {0, 26}, {0, 0}, {26, 0}}};
  // Same order as the rows of names. Within a set the index is fixed too: the frame methods ask
  // for edges as 0 left, 1 up, 2 right, 3 down, and for corners clockwise from left-up, so
  // left-down is 3 and not 2.
  std::array<Ref<TImage>, 4>* sets[3] = {&frameImg, &frameOuter, &frameInner};
  for (int s = 0; s < 3; ++s)
    for (int i = 0; i < 4; ++i) {
      Ref<TImage> image = Picture(std::string("gfx/game/") + names[s][i] + ".png", false);
      SetImagePivot(image, pivots[s][i][0], pivots[s][i][1]);
      (*sets[s])[static_cast<size_t>(i)] = image;
    }
}

// The order of calls is the stacking order: what comes later covers what came before. Several of
// these calls also move their effects on, so a second call in the same frame would make those
// effects run faster.
void TMainGame::draw() {
  _drawBack();
  _drawBackEffects();
  _drawLevel();
  UpdateDrawFlyingChests();
  DrawFantoms();
  UpdateDrawDebris();
  _drawWorm();
  UpdateResourceFlyers();
  _drawResources();
  _drawPowerUps();
  _drawTime();
  _drawLevelInfo();
  _drawGui();
  CallGameJoin(mainGameJoins.DrawFlyingChips);
  CallGameJoin(mainGameJoins.UpdateDrawSimpleFlyers);
  CallGameJoin(mainGameJoins.UpdateDrawBombs);
  // Particles of the stage effects sit in backParticles and are drawn by _drawBackEffects, under
  // the board. This call passes no list and comes after the board and the panels, so what it draws
  // lies over them.
  UpdateDrawParticles(nullptr);
  _drawActivePowerUp();
  DrawFireworks();
  _drawCaptions();
  CallGameJoin(mainGameJoins.DrawTutorial, static_cast<TEkran*>(this));
  _drawTilesConnections();
  _drawFade();
}

// ---- the stage ----

int TMainGame::_drawBack() {
  if (!background) return 0;
  PlainDrawState();
  // The picture is shifted left by ScreenStep1. Stage effects tied to a spot in the picture, such
  // as the torches and the chimneys, subtract the same amount, or they would slide off their
  // places.
  DrawImageAt(background, static_cast<float>(-ScreenStep1), 0, 0);
  return 0;
}

int TMainGame::_drawBackEffects() {
  // With no profile the first stage's effect is shown. One effect at most runs in a call, which
  // lets them all share the single deadline effectTime.
  switch (currentProfile ? currentProfile->GetMyStageId() : 1) {
    case 1: return _drawStageEffect_Start();
    case 2:
    case 3: return _drawStageEffect_Town();
    case 4: return _drawStageEffect_Montains();
    case 5: return _drawStageEffect_Caves();
    case 6: return _drawStageEffect_Jungle();
    case 7: return _drawStageEffect_Desert();
    case 10: return _drawStageEffect_Vulcano();
    default: return 0;
  }
}

// Sand or smoke blown from beyond the left edge to the right one.
namespace {
void BlowAcross(const Ref<TParticleList>& into, int yFrom, int yTo, int endX, const Ref<TRGB>& colour, int life,
                int screenStep) {
  for (int i = 0; i < 3; ++i) {
    const int image = RandomInt(15, 16);
    // RandomInt includes both ends, so x0 lies from -350 to -200 before screenStep is taken off,
    // and the puffs start out of sight. Only the start is shifted here; endX is used as the caller
    // gives it.
    const int x0 = RandomInt(-50, 100) - 300 - screenStep;
    const int y = RandomInt(yFrom, yTo);
    // The middle point is halfway at the same height, which keeps the path level and straight.
    // With x0 = -300 and endX = 1229, Mid gives -300 + 1529 / 2 = 464.
    AddParticle(image, x0, y, endX, y, Mid(x0, endX), y, colour, 0.4f, 0.4f, 2, 2, 0, 360, BLEND_ALPHA, 0, life,
                into);
  }
}
}  // namespace

int TMainGame::_drawStageEffect_Desert() {
  if (Now() > effectTime) {
    // The next deadline is counted from the present time, not from the old deadline. After a long
    // stop one batch appears, not a burst of all the missed ones. The other stage effects keep
    // time in the same way.
    effectTime = Now() + RandomInt(300, 800);
    BlowAcross(backParticles, 350, 700, 1229, NewRGB(247, 201, 85), 6000, ScreenStep1);
  }
  UpdateDrawParticles(backParticles);
  return 0;
}

int TMainGame::_drawStageEffect_Vulcano() {
  if (Now() > effectTime) {
    effectTime = Now() + RandomInt(300, 800);
    BlowAcross(backParticles, 50, 200, 1229, NewRGB(0, 0, 0), 15000, ScreenStep1);
  }
  UpdateDrawParticles(backParticles);
  return 0;
}

int TMainGame::_drawStageEffect_Montains() {
  if (Now() > effectTime) {
    effectTime = Now() + RandomInt(3000, 7000);
    BlowAcross(backParticles, 50, 200, 1400, NewRGB(255, 255, 255), 31000, ScreenStep1);
  }
  UpdateDrawParticles(backParticles);
  return 0;
}

int TMainGame::_drawStageEffect_Jungle() {
  if (Now() > effectTime) {
    // A call makes one batch at most, so when frames come more than 25 ms apart the rain gets
    // thinner instead of catching up.
    effectTime = Now() + 25;
    // Across the whole wide picture, in narrow mode too.
    for (int i = 0; i < 100; ++i) {
      const int x = RandomInt(-171, 1366);
      const int y = RandomInt(0, 768);
      // One value serves all three channels, so the drops differ in brightness but stay grey.
      const int g = RandomInt(150, 200);
      // A small random delay spreads the hundred drops of a batch, which would otherwise all start
      // at the same instant.
      const int delay = RandomInt(0, 10);
      AddParticle(14, x, y, x + 50, y + 100, x + 25, y + 50, NewRGB(g, g, g), 0.35f, 0.35f, 1, 1, -15, -15,
                  BLEND_ALPHA, delay, 100, backParticles);
    }
  }
  UpdateDrawParticles(backParticles);
  return 0;
}

int TMainGame::_drawStageEffect_Caves() {
  if (Now() > effectTime) {
    effectTime = Now() + 100;
    // Built anew for each batch, not held in a static table, because the positions depend on
    // ScreenStep1.
    const int torches[2][2] = {{242 - ScreenStep1, 303}, {550 - ScreenStep1, 300}};
    for (int i = 0; i < 15; ++i) {
      const int* torch = torches[RandomInt(0, 1)];
      // A random distance and angle give a round patch of up to 10 points about the torch. As the
      // distance is even from 0 to 10, the starts crowd toward the middle.
      const float distance = static_cast<float>(RandomInt(0, 10));
      const float angle = static_cast<float>(RandomInt(0, 360));
      const float x = torch[0] + distance * static_cast<float>(CosDegrees(angle)),
                  y = torch[1] + distance * static_cast<float>(SinDegrees(angle));
      // The end is measured from the torch and not from the particle's own start. Starts up to 10
      // points aside thus close in to within 2 points of the torch's x, about 65 points higher,
      // and the flame narrows to a tip.
      const int ex = torch[0] + RandomInt(-2, 2);
      const int ey = torch[1] - 65 + RandomInt(-5, 5);
      const int v = RandomInt(200, 255);
      const int t = RandomInt(0, 10);
      // t has eleven values: 0 gives white, 1 to 5 red and 6 to 10 yellow, so about one spark in
      // eleven is white and the rest are split evenly.
      Ref<TRGB> colour = t == 0 ? NewRGB(255, 255, 255) : t <= 5 ? NewRGB(v, 0, 0) : NewRGB(v, v, 0);
      if (TParticleRef p = AddParticle(1, x, y, ex, ey, x, y, colour, 0.5f, 0, 1, 1, 0, 360, BLEND_LIGHT, 0, 500,
                                         backParticles))
        p->deadAlpha = 0.5f;
    }
  }
  UpdateDrawParticles(backParticles);
  return 0;
}

int TMainGame::_drawStageEffect_Start() {
  if (Now() > effectTime) {
    effectTime = Now() + RandomInt(300, 500);
    // Two chimneys of the village smoke.
    struct Column {
      int x, y, spreadX, spreadY, riseX0, riseX1, riseY0, riseY1;
    };
    // Fields in the order of Column. For the first row x falls within 965 to 995 before the screen
    // shift and y within 152 to 192; the smoke then ends 340 to 360 points further left and 80 to
    // 100 higher.
    static const Column columns[2] = {{980, 172, 15, 20, 340, 360, 80, 100}, {819, 496, 35, 40, 200, 240, 140, 180}};
    for (const Column& col : columns)
      for (int i = 0; i < 3; ++i) {
        const int image = RandomInt(11, 12);
        const int x = col.x - ScreenStep1 + RandomInt(-col.spreadX, col.spreadX);
        const int y = col.y + RandomInt(-col.spreadY, col.spreadY);
        const int ex = x - RandomInt(col.riseX0, col.riseX1);
        const int ey = y - RandomInt(col.riseY0, col.riseY1);
        // The middle point is straight above the start at the end's height, not halfway as in
        // BlowAcross, so the smoke does not follow a straight line. The result is tested before
        // use because AddParticle may give back nothing.
        if (TParticleRef p = AddParticle(image, x, y, ex, ey, x, ey, NewRGB(255, 255, 255), 0, 0.2f, 0.7f, 1.25f, 0,
                                           360, BLEND_ALPHA, 0, 5000, backParticles))
          p->deadAlpha = 0.2f;
      }
  }
  // The river's sparkles along its course.
  if (Now() > waterTime) {
    // The water has a deadline of its own because its pace of 50 ms is much quicker than that of
    // the smoke.
    waterTime = Now() + 50;
    for (int i = 0; i < 25; ++i) {
      // k names a stretch between two neighbouring points of waterDims. It goes up to 9 and k + 1
      // is read as well, so the course needs at least eleven points; raise the limit only together
      // with the points.
      const size_t k = static_cast<size_t>(RandomInt(0, 9));
      AddBackSparkleParticle(waterDims[k], waterDims[k + 1], nullptr);
    }
  }
  UpdateDrawParticles(backParticles);
  return 0;
}

int TMainGame::_drawStageEffect_Town() {
  if (Now() > effectTime) {
    // The pause is either 1400 or 2800 ms, with nothing between.
    effectTime = Now() + RandomInt(1, 2) * 1400;
    // A non-zero canvasOffsetX means the wide canvas, so leaves start across 171 points more on
    // each side of the 1024: from -171 to 1195.
    TLeaf::CreateLeaf(static_cast<float>(canvasOffsetX != 0 ? RandomInt(-171, 1195) : RandomInt(0, 1024)));
  }
  DrawLeaves(0);
  return 0;
}

// ---- the board ----

int TMainGame::_drawLevel() {
  PlainDrawState();
  // Each layer goes over the whole board before the next begins. Drawn cell by cell instead, a
  // chip on its way between two cells could be covered by the background of the cell drawn after
  // it.
  _drawTiles();
  // The frame and the chests only draw: headless, they are left out.
  const bool drawn = DrawingTakesEffect();
  if (drawn) _drawFrame();
  _drawChips();
  if (drawn || cheatsFlag != 0) _drawChest();
  _drawHint();
  return 0;
}

int TMainGame::_drawTiles() {
  PlainDrawState();
  EachCell([](const Ref<TTile>& cell) { cell->draw(); });
  return 0;
}

int TMainGame::_drawChips() {
  EachCell([](const Ref<TTile>& cell) { cell->_drawChip(); });
  return 0;
}

int TMainGame::_drawChest() {
  EachCell([](const Ref<TTile>& cell) {
    // The chain comes after the chest of the same cell and so lies on top of it.
    cell->_drawChest();
    cell->_drawChain();
  });
  return 0;
}

// A missing cell counts as empty just as a hole does. The frame methods count on this when they
// ask one step outside the grid, such as row -1 above the top row: the border then closes round
// the rim without checks of its own. With no level everything is empty.
int TMainGame::isTileEmpty(int r, int c) {
  if (!level) return 1;
  Ref<TTile> cell = level->TileAt(r, c);
  return !cell || cell->id == TILE_HOLE ? 1 : 0;
}

int TMainGame::isNotTileEmpty(int r, int c) { return isTileEmpty(r, c) == 0 ? 1 : 0; }

// Tells whether the filled cells to the left and above meet at this corner of (r, c). The place
// itself is not tested: callers must already know that it is empty. The three methods below do the
// same for the other corners.
int TMainGame::isTileInnerFrame_LeftUp(int r, int c) {
  return isNotTileEmpty(r, c - 1) != 0 && isNotTileEmpty(r - 1, c) != 0 ? 1 : 0;
}

int TMainGame::isTileInnerFrame_RightUp(int r, int c) {
  return isNotTileEmpty(r, c + 1) != 0 && isNotTileEmpty(r - 1, c) != 0 ? 1 : 0;
}

int TMainGame::isTileInnerFrame_LeftDown(int r, int c) {
  return isNotTileEmpty(r, c - 1) != 0 && isNotTileEmpty(r + 1, c) != 0 ? 1 : 0;
}

int TMainGame::isTileInnerFrame_RightDown(int r, int c) {
  return isNotTileEmpty(r, c + 1) != 0 && isNotTileEmpty(r + 1, c) != 0 ? 1 : 0;
}

int TMainGame::_drawFrame() {
  // A frame faded out draws nothing: its pieces are not even looked for.
  if (frameA <= 0 || !level) return 0;
  // The frame's alpha holds for both passes. The plain state is set again at the end, or the chips
  // drawn next would fade along with the frame.
  PlainDrawState(frameA);
  EachCell([&](const Ref<TTile>& cell) { _drawFrameParts(cell, cell->r, cell->c); });
  EachCell([&](const Ref<TTile>& cell) {
    // A second pass, so that inner corners lie over all the edges. One hole can get several: with
    // filled cells on all four sides it gets all four corners, and those cells then draw no edge
    // strip toward it.
    _drawFrameInner_LeftUp(cell, cell->r, cell->c);
    _drawFrameInner_RightUp(cell, cell->r, cell->c);
    _drawFrameInner_RightDown(cell, cell->r, cell->c);
    _drawFrameInner_LeftDown(cell, cell->r, cell->c);
  });
  PlainDrawState();
  return 0;
}

int TMainGame::_drawFrameParts(const Ref<TTile>& cell, int r, int c) {
  // Borders are drawn from the filled side only, so an edge between a filled cell and a hole is
  // drawn once.
  if (cell->id == TILE_HOLE) return 0;
  _drawFrameLeft(cell, r, c);
  _drawFrameUp(cell, r, c);
  _drawFrameRight(cell, r, c);
  _drawFrameDown(cell, r, c);
  _drawFrameOuter_LeftUp(cell, r, c);
  _drawFrameOuter_RightUp(cell, r, c);
  _drawFrameOuter_LeftDown(cell, r, c);
  _drawFrameOuter_RightDown(cell, r, c);
  return 0;
}

namespace {

// An edge strip at (x, y), or the half of it that an inner corner of the empty neighbour
// leaves free: `first` and `second` are the neighbour's two inner corners, the first
// freeing the far half (lower or right), the second the near one (upper or left).
void EdgeStrip(const Ref<TImage>& image, float x, float y, bool vertical, bool first, bool second) {
  if (!image) return;
  if (!first && !second) {
    DrawImageAt(image, x, y);
    return;
  }
  // Both halves are taken by inner corners, so nothing of the strip is left.
  if (first && second) return;
  const float w = static_cast<float>(GetImageWidth(image)), h = static_cast<float>(GetImageHeight(image));
  // The pivot is passed on by hand so that a half lands just where it would lie in the whole
  // strip.
  const float hx = GetImagePivotX(image), hy = GetImagePivotY(image);
  const float half = TILE_SIZE / 2.0f;
  if (vertical) {
    // Place and source move by the same half. With a TILE_SIZE of 48, the lower part is source
    // rows 24 to 48 drawn at y + 24, and the upper part is rows 0 to 24 drawn at y.
    if (first) DrawImagePart(image, x, y + half, w, half, 0, half, w, half, hx, hy);
    else DrawImagePart(image, x, y, w, half, 0, 0, w, half, hx, hy);
  } else {
    if (first) DrawImagePart(image, x + half, y, half, h, half, 0, half, h, hx, hy);
    else DrawImagePart(image, x, y, half, h, 0, 0, half, h, hx, hy);
  }
}

}  // namespace

// The strip belongs to the border with the empty neighbour, so the corners asked about are that
// neighbour's. Say (2, 3) is filled, (2, 2) empty and (1, 2) filled: the right-up corner of (2, 2)
// is an inner one, and only the lower half of the strip is drawn.
int TMainGame::_drawFrameLeft(const Ref<TTile>& cell, int r, int c) {
  if (isTileEmpty(r, c - 1) == 0) return 0;
  EdgeStrip(frameImg[0], cell->drawX - 48.0f, static_cast<float>(cell->drawY), true,
            isTileInnerFrame_RightUp(r, c - 1) != 0, isTileInnerFrame_RightDown(r, c - 1) != 0);
  return 0;
}

// Mirror of _drawFrameLeft: the neighbour is on the right, so its left corners count. The upper
// one must still be passed first, since EdgeStrip keeps the lower half for it.
int TMainGame::_drawFrameRight(const Ref<TTile>& cell, int r, int c) {
  if (isTileEmpty(r, c + 1) == 0) return 0;
  EdgeStrip(frameImg[2], cell->drawX + 48.0f, static_cast<float>(cell->drawY), true,
            isTileInnerFrame_LeftUp(r, c + 1) != 0, isTileInnerFrame_LeftDown(r, c + 1) != 0);
  return 0;
}

// For level strips the first corner is the left one, which leaves the right half. Say (2, 3) is
// filled, (1, 3) empty and (1, 2) filled: the left-down corner of (1, 3) is an inner one, so the
// strip is drawn over its right half only.
int TMainGame::_drawFrameUp(const Ref<TTile>& cell, int r, int c) {
  if (isTileEmpty(r - 1, c) == 0) return 0;
  EdgeStrip(frameImg[1], static_cast<float>(cell->drawX), cell->drawY - 48.0f, false,
            isTileInnerFrame_LeftDown(r - 1, c) != 0, isTileInnerFrame_RightDown(r - 1, c) != 0);
  return 0;
}

// The neighbour below is asked for its upper corners, the left one first, as in _drawFrameUp.
int TMainGame::_drawFrameDown(const Ref<TTile>& cell, int r, int c) {
  if (isTileEmpty(r + 1, c) == 0) return 0;
  EdgeStrip(frameImg[3], static_cast<float>(cell->drawX), cell->drawY + 48.0f, false,
            isTileInnerFrame_LeftUp(r + 1, c) != 0, isTileInnerFrame_RightUp(r + 1, c) != 0);
  return 0;
}

int TMainGame::_drawFrameOuter_LeftUp(const Ref<TTile>& cell, int r, int c) {
  // All three places round the corner must be empty. If only the diagonal one is filled, the two
  // holes beside it each have an inner corner there, and an outer one would lie across them.
  if (isTileEmpty(r - 1, c - 1) != 0 && isTileEmpty(r - 1, c) != 0 && isTileEmpty(r, c - 1) != 0)
    DrawImageAt(frameOuter[0], cell->drawX - 48.0f, cell->drawY - 48.0f);
  return 0;
}

int TMainGame::_drawFrameOuter_RightUp(const Ref<TTile>& cell, int r, int c) {
  if (isTileEmpty(r - 1, c) != 0 && isTileEmpty(r - 1, c + 1) != 0 && isTileEmpty(r, c + 1) != 0)
    DrawImageAt(frameOuter[1], cell->drawX + 48.0f, cell->drawY - 48.0f);
  return 0;
}

int TMainGame::_drawFrameOuter_LeftDown(const Ref<TTile>& cell, int r, int c) {
  if (isTileEmpty(r, c - 1) != 0 && isTileEmpty(r + 1, c - 1) != 0 && isTileEmpty(r + 1, c) != 0)
    DrawImageAt(frameOuter[3], cell->drawX - 48.0f, cell->drawY + 48.0f);
  return 0;
}

int TMainGame::_drawFrameOuter_RightDown(const Ref<TTile>& cell, int r, int c) {
  if (isTileEmpty(r + 1, c + 1) != 0 && isTileEmpty(r + 1, c) != 0 && isTileEmpty(r, c + 1) != 0)
    DrawImageAt(frameOuter[2], cell->drawX + 48.0f, cell->drawY + 48.0f);
  return 0;
}

// Inner corners stand in the holes of the grid, at the hole's own centre.
int TMainGame::_drawFrameInner_LeftUp(const Ref<TTile>& cell, int r, int c) {
  if (cell->id == TILE_HOLE && isTileInnerFrame_LeftUp(r, c) != 0)
    DrawImageAt(frameInner[0], static_cast<float>(cell->drawX), static_cast<float>(cell->drawY));
  return 0;
}

int TMainGame::_drawFrameInner_RightUp(const Ref<TTile>& cell, int r, int c) {
  if (cell->id == TILE_HOLE && isTileInnerFrame_RightUp(r, c) != 0)
    DrawImageAt(frameInner[1], static_cast<float>(cell->drawX), static_cast<float>(cell->drawY));
  return 0;
}

int TMainGame::_drawFrameInner_RightDown(const Ref<TTile>& cell, int r, int c) {
  if (cell->id == TILE_HOLE && isTileInnerFrame_RightDown(r, c) != 0)
    DrawImageAt(frameInner[2], static_cast<float>(cell->drawX), static_cast<float>(cell->drawY));
  return 0;
}

int TMainGame::_drawFrameInner_LeftDown(const Ref<TTile>& cell, int r, int c) {
  if (cell->id == TILE_HOLE && isTileInnerFrame_LeftDown(r, c) != 0)
    DrawImageAt(frameInner[3], static_cast<float>(cell->drawX), static_cast<float>(cell->drawY));
  return 0;
}

// ---- panels, clock and caption ----

int TMainGame::_drawResources() {
  for (const Ref<TResPanel>& panel : res)
    if (panel) panel->draw(1.0f);
  return 0;
}

int TMainGame::_drawActivePowerUp() {
  Ref<TImage> cursor;
  // A state with no case here leaves at once and shows no cursor. A new one needs both a case and
  // a picture loaded in LoadDrawingPictures.
  switch (state) {
    case 11: cursor = hammerImg; break;
    case 14: cursor = redPotionImg; break;
    case 15: cursor = bluePotionImg; break;
    case 16: cursor = greenPotionImg; break;
    case 18: cursor = yellowPotionImg; break;
    case 20: cursor = handImg; break;
    default: return 0;
  }
  if (!cursor || !mouse) return 0;
  PlainDrawState();
  DrawImageAt(cursor, mouse->x, mouse->y);
  return 0;
}

int TMainGame::_drawTime() {
  if (!currentProfile || currentProfile->timed == 0 || !level) return 0;
  PlainDrawState();
  DrawImageAt(timeBack, 444, 26);
  // A level file may give more time than its limit, or less than none: the bar stays within
  // its picture.
  const float per = std::clamp(level->CountTimePer(), 0.0f, 1.0f);
  // The bar is cut, not squeezed: w is the width both on the screen and in the picture. A picture
  // 200 points wide at per = 0.25 shows its left 50 points.
  const float w = per * static_cast<float>(GetImageWidth(timeBar));
  const float h = static_cast<float>(GetImageHeight(timeBar));
  if (w > 0) {
    DrawImagePart(timeBar, 446, 28, w, h, 0, 0, w, h, 0, 0);
    // Below 15 percent of the time a red copy of the same part is laid over the bar, with blinkA
    // as its alpha. Colour and alpha are put back afterwards, or the bar's frame below would be
    // tinted too.
    if (blinkA != 0 && per < 0.15f) {
      SetDrawColor(255, 0, 0);
      SetDrawAlpha(blinkA);
      DrawImagePart(timeBar, 446, 28, w, h, 0, 0, w, h, 0, 0);
      SetDrawColor(255, 255, 255);
      SetDrawAlpha(1);
    }
  }
  DrawImageAt(timeBarFrame, 428, 14);
  // Without a font only the digits are left out; the bar and its frame are already drawn.
  if (!timeFont) return 0;
  SetDrawFont(timeFont);
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.5f);
  // A half-transparent black copy, 2 points right and down of the white text, serves as its shadow
  // and so has to be drawn first.
  DrawTextAt(txtTime, 466, 33);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  DrawTextAt(txtTime, 464, 31);
  return 0;
}

int TMainGame::_drawLevelInfo() {
  DrawLevelPlate(levelPanel, timeFont, txtLevel + " " + IntToString(currentProfile ? currentProfile->questLevelId : 0),
                 alpha);
  return 0;
}

// Makes a one-point black outline from four copies shifted diagonally, then puts the coloured text
// over them. The caller must set the font first, and the draw colour is left at r, g, b on return.
int TMainGame::_drawMyText(const std::string& text, float x, float y, int r, int g, int b) {
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(1);
  static const float around[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (const auto& d : around) DrawTextAt(text, x + d[0], y + d[1]);
  SetDrawColor(r, g, b);
  DrawTextAt(text, x, y);
  return 0;
}

int TMainGame::_drawCaptions() {
  DrawCaptions();
  return 0;
}

int TMainGame::_drawWorm() {
  CallGameJoin(mainGameJoins.DrawWorm);
  return 0;
}

int TMainGame::_drawTilesConnections() { return 0; }
