// The settings file, the display mode and the options panel.
#include "app/options.h"

#include <algorithm>

#include "app/draw_state.h"
#include "app/frame_loop.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/joins.h"
#include "app/main_routine.h"
#include "app/mouse.h"
#include "app/popup.h"
#include "app/user_folders.h"
#include "app/virtual_canvas.h"
#include "datafiles/content_paths.h"
#include "datafiles/data_file.h"
#include "datafiles/text_table.h"
#include "gui/font_cache.h"
#include "gui/gui.h"
#include "platform/core.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/mathx.h"
#include "platform/strings.h"

std::string SettingsPath() { return userDir + "/data/settings.txt"; }

namespace {

// The music and effect sliders' hit rectangles.
constexpr float kSliderX = 445, kSliderW = 300, kSliderH = 22;
// With a height of 22 the two bands span 206 to 228 and 270 to 292, so a press can never start
// both sliders.
constexpr float kMusicSliderY = 206, kSoundSliderY = 270;

// A missing layout, or a name the layout does not give an object for, is passed over in silence,
// so callers need no tests of their own.
void ShowElement(const Ref<TGui>& gui, const std::string& name, bool shown) {
  if (!gui) return;
  if (Ref<TGuiObject> element = gui->GetObject(name)) element->SetState(shown, shown);
}

int Clicked(const Ref<TGui>& gui, const std::string& name) {
  return gui ? gui->clickedItem(name) : 0;
}

// The upper bound is applied last, so it wins if the bounds ever cross. All three arguments must
// have the same type, hence the casts at some calls.
template <class T>
T Clamp(T value, T low, T high) {
  return std::min(std::max(value, low), high);
}

}  // namespace

// --- Settings --------------------------------------------------------------------------

void TOptions::LoadSettings() {
  // On a first run the current values are written out and then read back. If the file is still
  // missing, as when the user folder is not writable, the second test leaves the members as they
  // are.
  if (GetPathKind(SettingsPath()) == 0) SaveSettings();
  if (GetPathKind(SettingsPath()) == 0) return;
  Ref<TVKTFile> file = LoadDataFile(SettingsPath());
  // A hand-edited or damaged file still gives a display that opens and volumes that
  // make sense: every value is taken to the nearest one the game knows.
  fullscreen = Clamp(TruncateToInt(file->getFloat("settings::fullscreen", 0, 0)), 0, 1);
  soundVol = Clamp(file->getFloat("settings::soundVolume", 0, 0), 0.0f, 10.0f);
  musicVol = Clamp(file->getFloat("settings::musicVolume", 0, 0), 0.0f, 10.0f);
  // Only the field is set here; the system pointer is shown or hidden to match it later, when the
  // loading screen begins its fade.
  if (mouse) mouse->isCustom = Clamp(TruncateToInt(file->getFloat("settings::customMouse", 0, 0)), 0, 1);
  ratio = Clamp(TruncateToInt(file->getFloat("settings::ratio", 0, 0)), 0, 1);
  // Forgetting the previous mode makes the next OpenScreen in full screen really open a display
  // instead of only refitting the canvas.
  lastWasFullscreen = 0;
  SetVolumes();
}

void TOptions::SaveSettings() {
  // Without a writable user folder the game goes on with what it holds in memory.
  if (!userDirWritable) return;
  Ref<TVKTFile> file = NewDataFile();
  file->setFloat("settings::fullscreen", static_cast<float>(fullscreen), 0);
  file->setFloat("settings::customMouse", static_cast<float>(mouse ? mouse->isCustom : 0), 0);
  file->setFloat("settings::ratio", static_cast<float>(ratio), 0);
  // Dragging a slider gives fractions, but whole steps are stored: 7.6 is written as 7, while the
  // running game keeps 7.6.
  file->setFloat("settings::soundVolume", static_cast<float>(TruncateToInt(soundVol)), 0);
  file->setFloat("settings::musicVolume", static_cast<float>(TruncateToInt(musicVol)), 0);
  SaveUserFile(file, SettingsPath());
}

// The members run from 0 to 10 and the audio side takes 0 to 1, so 7 becomes 0.7.
float TOptions::CountSoundVol() { return soundVol / 10; }

float TOptions::CountMusicVol() { return musicVol / 10; }

void TOptions::SetVolumes() {
  // Only the music volume is handed over here. Before the audio manager exists the call does
  // nothing.
  if (globalSnd) globalSnd->setMusicVol(CountMusicVol());
}

void TOptions::SoundVolDown() {
  // The clamp also takes care of fractions left by dragging: 0.4 less one step ends at 0, not
  // below it.
  soundVol = Clamp(soundVol - 1, 0.0f, 10.0f);
  SetVolumes();
}

void TOptions::SoundVolUp() {
  soundVol = Clamp(soundVol + 1, 0.0f, 10.0f);
  SetVolumes();
}

void TOptions::MusicVolDown() {
  musicVol = Clamp(musicVol - 1, 0.0f, 10.0f);
  SetVolumes();
}

void TOptions::MusicVolUp() {
  musicVol = Clamp(musicVol + 1, 0.0f, 10.0f);
  SetVolumes();
}

// --- Display ---------------------------------------------------------------------------

void TOptions::initScreen() { OpenScreen(); }

// fullscreen and ratio together choose the display and the virtual canvas. A mode that fails
// clears the setting that asked for it and calls this again, so the recursion ends: full screen
// falls back to a window, a wide window to a 1024 by 768 one, and a failure there ends the
// program.
void TOptions::OpenScreen() {
  SCREEN_WIDTH = 1366;
  SCREEN_HEIGHT = 768;
  if (fullscreen != 0) {
    if (!lastWasFullscreen) {
      // The desktop's own size is tried first, then the fixed sizes from the largest down,
      // stopping at the first that opens.
      Ref<TGraphics> display = OpenDisplay(GetDesktopWidth(), GetDesktopHeight(), 32, 60, 0);
      const int fallbacks[3][2] = {{1600, 900}, {1366, 768}, {1024, 768}};
      for (const auto& mode : fallbacks) {
        if (display) break;
        display = OpenDisplay(mode[0], mode[1], 32, 60, 0);
      }
      if (!display) {
        fullscreen = 0;
        OpenScreen();
        // Returning here keeps the code below from marking the mode as full screen after the
        // nested call has opened a window.
        return;
      }
    }
    // Already in full screen, a change of ratio only refits the virtual screen.
    if (ratio != 0) {
      SetFitResolution(1366, 768, 0);
      // The canvas is 1024 wide inside a screen of 1366, which leaves 342 points, or 171 on each
      // side.
      canvasOffsetX = 171;
    } else {
      SetFitResolution(1024, 768, 0);
      canvasOffsetX = 0;
    }
    lastWasFullscreen = 1;
  } else {
    // Cleared so that a later return to full screen opens a display again.
    lastWasFullscreen = 0;
    if (ratio != 0) {
      // In a window, unlike in full screen, a change of ratio changes the display size too, so the
      // display is opened on each call.
      if (!OpenDisplay(SCREEN_WIDTH, SCREEN_HEIGHT, 0, 60, 0)) {
        ratio = 0;
        OpenScreen();
        return;
      }
      SetFitResolution(1366, 768, 0);
      canvasOffsetX = 171;
    } else {
      // Everything after this needs a display: without one the game cannot go on.
      if (!OpenDisplay(1024, 768, 0, 60, 0)) EndProgramWithError("The game's window could not be opened.");
      SetFitResolution(1024, 768, 0);
      canvasOffsetX = 0;
    }
  }
  // This puts canvas x 0 at the offset, the same amount TMouse::update subtracts; the two must
  // agree or clicks miss what is drawn. The fallback returns above skip these lines because the
  // nested call has already run them.
  SetFitOrigin(static_cast<float>(canvasOffsetX), 0);
  SetWindowIcon();
}

void TOptions::SwitchScreen() {
  if (fullscreen == 1) goWindowed();
  else goFullscreen();
  // Saving comes after the switch, so the file records the mode that actually opened, fallbacks
  // included.
  SaveSettings();
}

void TOptions::goFullscreen() {
  fullscreen = 1;
  initScreen();
}

void TOptions::goWindowed() {
  fullscreen = 0;
  initScreen();
}

// --- The panel -------------------------------------------------------------------------

void TOptions::Setup() {
  stripesImage = LoadImageFile(dataRoot + "gfx/stripes.png", IMAGE_DEFAULT);
  Ref<TTxtFile> texts = LoadTxtFile(dataRoot + "txt/#LANG#/options.txt");
  txtOptions = GetLine(texts, 1);
  txtSound = GetLine(texts, 2);
  txtMusic = GetLine(texts, 3);
  txtDisplay = GetLine(texts, 4);
  txtCustom = GetLine(texts, 5);
  txtWindow = GetLine(texts, 7);
  txtRatio1 = GetLine(texts, 8);
  txtRatio2 = GetLine(texts, 9);
  txtAreYou = GetLine(texts, 27);
  font1 = GetFont(dataRoot + "gfx/fonts/font1.ttf", 36);
  font2 = GetFont(dataRoot + "gfx/fonts/font1.ttf", 24);
  panel = LoadImageFile(dataRoot + "gfx/gui/options/panel.png", IMAGE_DEFAULT);
  pasek = LoadImageFile(dataRoot + "gfx/gui/options/pasek.png", IMAGE_DEFAULT);
  bar = LoadImageFile(dataRoot + "gfx/gui/options/bar.png", IMAGE_DEFAULT);
  CentreImagePivot(bar);
  SetImagePivot(panel, static_cast<float>(GetImageWidth(panel) / 2), 680);
  gui = LoadGui(dataRoot + "gfx/gui/options/#LANG#/options.gui");
  // 745 is the right edge of the slider rectangle, 445 + 300. Half the knob's width is taken off,
  // so a knob 40 wide gives 725.
  maxBarX = 745 - GetImageWidth(bar) / 2;
}

// holded is 0 for no drag, 1 for music and 2 for sound. A drag can start only inside a slider's
// rectangle, but then follows the pointer anywhere until the button is released.
void TOptions::_updateSoundsSettings() {
  if (!IsUp() || !mouse) return;
  if (holded == 0 && mouse->leftHolded) {
    if (mouse->inRect(kSliderX, kMusicSliderY, kSliderW, kSliderH)) holded = 1;
    else if (mouse->inRect(kSliderX, kSoundSliderY, kSliderW, kSliderH)) holded = 2;
  }
  if (holded == 0) return;
  const float x = Clamp(static_cast<float>(mouse->GetX() - 25), static_cast<float>(minBarX),
                        static_cast<float>(maxBarX));
  odl = maxBarX - x;
  // A knob as wide as the track would leave no range to drag in.
  const float range = static_cast<float>(std::max(maxBarX - minBarX, 1));
  // odl is the distance from the right end, so 0 means full volume. With a range of 256 and a
  // distance of 64 the volume is (1 - 0.25) * 10 = 7.5.
  const float volume = Clamp((1 - odl / range) * 10, 0.0f, 10.0f);
  // The slider is remembered before holded is cleared, so the frame of the release still sets the
  // volume and, for the sound slider, plays the test sound.
  const int slider = holded;
  if (slider == 1) musicVol = volume;
  else soundVol = volume;
  if (!mouse->leftHolded) holded = 0;
  if (slider == 2 && globalSnd) globalSnd->PlayTest();
}

// prepare calls this with true to set the credits button once for the caller, and update calls it
// with false to keep the map button right on each frame. The pointers are tested first because a
// screen that never joined is nullptr and would otherwise match a null caller.
void TOptions::ShowButtonsForCaller(bool touchCredits) {
  if (mainMenuScreen && ekran == mainMenuScreen) {
    ShowElement(gui, "MENU", false);
    ShowElement(gui, "Restart", false);
    if (touchCredits) ShowElement(gui, "credits", true);
    else ShowElement(gui, "map", false);
  } else if (gnomGameScreen && ekran == gnomGameScreen) {
    ShowElement(gui, "MENU", true);
    ShowElement(gui, "Restart", false);
    ShowElement(gui, "credits", false);
    ShowElement(gui, "map", false);
  } else {
    ShowElement(gui, "MENU", true);
    ShowElement(gui, "Restart", true);
    if (touchCredits) ShowElement(gui, "credits", false);
    else ShowElement(gui, "map", true);
  }
}

void TOptions::prepare() {
  draw();
  // The target must be 1 before the loop starts: mainloop ends when alpha and its target are both
  // 0, which would close the panel at once.
  dAlpha = 1;
  alpha = 0;
  dFade = 0;
  fade = 0;
  SlideIn();
  // 0 is the result when the panel closes without a choice that leaves the caller.
  wynik = 0;
  dStripeA = 1;
  stripeA = 0;
  // A slider still held when the panel last closed (Escape during a drag) would jump to
  // the pointer as soon as the panel is up again.
  holded = 0;
  SaveAll();
  ShowButtonsForCaller(true);
  _prepareDelta();
}

void TOptions::update() {
  FrameHousekeeping(this);
  _updateFade();
  _updateAlpha();
  _updateGui();
  _updateShow();
  _updateSoundsSettings();
  SlideGui();
  // The full-screen pair is named after what it does, the others after the state.
  ShowElement(gui, "FULLSCREEN_ON", fullscreen == 0);
  ShowElement(gui, "FULLSCREEN_OFF", fullscreen == 1);
  const bool custom = mouse && mouse->isCustom == 1;
  ShowElement(gui, "CUSTOM_ON", custom);
  ShowElement(gui, "CUSTOM_OFF", !custom);
  // The visible OFF button belongs to the ratio not in use: with ratio 1 it is RATIO2_OFF, and
  // clicking it sets ratio to 0.
  ShowElement(gui, "RATIO1_ON", ratio == 1);
  ShowElement(gui, "RATIO2_OFF", ratio == 1);
  ShowElement(gui, "RATIO2_ON", ratio == 0);
  ShowElement(gui, "RATIO1_OFF", ratio == 0);
  ShowButtonsForCaller(false);
}

void TOptions::_drawBack() {
  if (ekran) ekran->draw();
  PlainDrawState(stripeA * 0.5f);
  SetDrawColor(0, 0, 0);
  // The rectangle runs from -171 to 1195, covering the side areas of the wide screen as well as
  // the canvas.
  DrawFilledRect(-171, 0, 1366, 768);
  _drawStripes();
  PlainDrawState(alpha);
}

void TOptions::_drawMyText(const std::string& text, float x, float y, int r, int g, int b) {
  // The shadow is drawn first, two points right and down at half the panel's alpha, so the
  // coloured text lies over it.
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(alpha * 0.5f);
  DrawTextAt(text, x + 2, y + 2);
  SetDrawColor(r, g, b);
  SetDrawAlpha(alpha);
  DrawTextAt(text, x, y);
}

void TOptions::_drawPanel() {
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(alpha);
  // The slide offset is added to every height here and in _drawSettings, so panel, texts and
  // sliders move as one.
  const float y = CountY();
  // The pivot set in Setup is 680 down the picture, so at rest its top edge lies at 768 - 680 =
  // 88.
  DrawImageAt(panel, 512, 768 + y);
  SetDrawFont(font1);
  _drawMyText(txtOptions, static_cast<float>(512 - MeasureTextWidth(txtOptions) / 2), 108 + y, 255, 255, 255);
  _drawMyText(txtMusic, 240, 193 + y, 255, 255, 255);
  _drawMyText(txtSound, 240, 258 + y, 255, 255, 255);
  _drawMyText(txtDisplay, 240, 348 + y, 255, 255, 255);
  _drawMyText(txtCustom, 240, 418 + y, 255, 255, 255);
  _drawMyText(txtWindow, 240, 488 + y, 255, 255, 255);
  _drawMyText(txtRatio1, 465, 308 + y, 255, 255, 255);
  _drawMyText(txtRatio2, 570, 308 + y, 255, 255, 255);
}

void TOptions::_drawSettings() {
  PlainDrawState(alpha);
  const float y = CountY();
  DrawImageAt(pasek, 420, 210 + y);
  DrawImageAt(pasek, 420, 275 + y);
  const float knobX = static_cast<float>(kSliderX + GetImageWidth(bar) / 2);
  // The knob's centre travels 256 points over the whole volume range, so a volume of 5 puts it 128
  // points right of its start.
  DrawImageAt(bar, knobX + 256 * CountMusicVol(), 222 + y);
  DrawImageAt(bar, knobX + 256 * CountSoundVol(), 287 + y);
}

void TOptions::draw() {
  _drawBack();
  _drawStripes();
  _drawPanel();
  _drawSettings();
  _drawGui();
  _drawFade();
}

// Runs the panel over the caller until it closes and returns wynik: 0 for a plain close, 105 for
// restart, 1 for the menu and 4 for the map.
int TOptions::mainloop(TEkran* caller) {
  ekran = caller;
  prepare();
  RunFrameLoop(*this, [this] {
    if (Clicked(gui, "OK") || TakeKeyHits(KEY_ESCAPE) > 0) {
      // This only sets the targets. The loop keeps running while the panel slides and fades away,
      // and the condition at its end stops it.
      SlideOut();
      dAlpha = 0;
      dStripeA = 0;
    }
    if (Clicked(gui, "REstart")) goRestart();
    if (Clicked(gui, "credits")) goCredits();
    if (Clicked(gui, "MENU")) goMenu();
    if (Clicked(gui, "map")) goMap();
    if (Clicked(gui, "ratio1_off")) {
      ratio = 1;
      OpenScreen();
    }
    if (Clicked(gui, "ratio2_off")) {
      ratio = 0;
      OpenScreen();
    }
    if (Clicked(gui, "custom_off") && mouse) {
      mouse->Custom();
      // Clearing drops the press and moves the pointer off the canvas until the next update, so
      // nothing later in this frame reacts to the same click.
      mouse->clear();
    }
    if (Clicked(gui, "custom_on") && mouse) {
      mouse->Normal();
      mouse->clear();
    }
    if (Clicked(gui, "FULLSCREEN_ON")) {
      goFullscreen();
      if (mouse) mouse->clear();
    }
    if (Clicked(gui, "FULLSCREEN_OFF")) {
      goWindowed();
      if (mouse) mouse->clear();
    }
    // The panel is done when it has faded out, slid out, or gone fully black after a choice. The
    // exact comparisons need the updates to land precisely on their targets.
    return (alpha == 0 && dAlpha == 0) || IsSlidOut() || (fade == 1 && dFade == 1);
  });
  // Slider, ratio and cursor changes made in the panel are not saved as they happen, so they reach
  // the file here.
  SaveAll();
  return wynik;
}

void TOptions::goRestart() {
  // Any answer other than 1 leaves the fade and the result alone, and the panel stays open.
  if (AskPopUp(this, txtAreYou) == 1) {
    dFade = 1;
    wynik = 105;
  }
}

// The panel passes itself as the caller and sets neither the fade nor the result, so it carries on
// once the credits return.
void TOptions::goCredits() { RunCredits(this); }

void TOptions::goMenu() {
  // The result is returned only after the fade has reached 1, so the panel darkens before the
  // caller acts on it.
  dFade = 1;
  wynik = 1;
}

void TOptions::goMap() {
  dFade = 1;
  wynik = 4;
}
