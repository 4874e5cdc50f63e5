// How the screens, campaign steps, loaders, saves and resets of the folders above the
// application frame join it. app/ never includes those folders: each of them has one
// join function (match3/joins.cpp: JoinMatch3 ...) that registers here, and JoinGame
// (src/game_joins.cpp) calls them all, in the game before its main routine and in the
// test fixture, so tests start exactly as the game does.
//
// Every join is explicit (no registration from static initialisers: a static library
// drops objects nothing refers to). A slot with nothing joined does nothing: a loading
// row still draws its frames, a code still reports "Some bug with screen changing".
#pragma once

#include <functional>
#include <string>

class TEkran;

// --- The main routine's objects ------------------------------------------------------
// The shared object lists, created empty in this order before the screen objects.
enum class SharedList {
  TipTemplates, LeafList, ChipPrototypes, FantomList, FlyingChestList, FlyingChipList,
  ParticleList, CaptionList, DebrisList, FlyerList, BombList, SimpleFlyerList, StoryTextList,
};
void JoinSharedList(SharedList list, std::function<void()> make);

// The screen objects app does not make itself. The main routine makes all of them in
// this order, with app's own (loadingScreen, options, splash, popUp) at their places:
// loadingScreen, options, ProfileManager, MainMenu, splash, Credits, MapScreen,
// EnterText, popUp, LevelSummary, ContinueQuest ... Story.
enum class ScreenObject {
  ProfileManager, MainMenu, Credits, MapScreen, EnterText, LevelSummary, ContinueQuest,
  ResearchScreen, LoseLevel, ModeSelect, GnomSummary, MainGame, GnomGame, Story,
};
// `make` creates the object into its owner's global and gives the screen back; app keeps
// it as mainMenuScreen, mainGameScreen, levelSummaryScreen or gnomGameScreen where the
// frame or the options panel needs to tell that screen apart.
void JoinScreenObject(ScreenObject screen, std::function<TEkran*()> make);

// --- Start-up ------------------------------------------------------------------------
enum class StartUpStep {
  // In InitGame once the display is open: the profile list and the profiles are read.
  ReadProfileList,
  // The loading screen's hand-over, before its fade to black: the main menu prepared
  // (drawn once, its music started), its fades and alpha settled, its layout updated.
  PrepareMainMenu,
};
void JoinStartUp(StartUpStep step, std::function<void()> run);

// The rows of the loading table that belong to the folders above app, in the table's
// order. Each row runs what joined it (in join order), then draws its frames; the bar
// and the order stay the same whether anything joined or not.
enum class LoadingRow {
  MainMenu,         // TMainMenu.setup
  Story,            // TStory.setup
  ChipPrototypes,   // LoadChipPrototypes
  TutorialTips,     // LoadTutorialTips
  MapScreen,        // TMapScreen.setup
  TileImages,       // LoadTileImages
  ModeSelect,       // TModeSelect.setup
  LeafFrame,        // SetupFrame (the falling leaves)
  MainGame,         // TMainGame.setup
  GnomGame,         // TGnomGame.setup
  PowerUpConfig,    // LoadPowerUpConfig
  ProfileManager,   // TProfileManager.setup
  GnomeImages,      // LoadGnomeImages
  GnomSummary,      // TGnomSummary.setup
  ResearchScreen,   // TResearchScreen.setup
  EnterText,        // TEnterText.setup
  Credits,          // TCredits.setup
  FireworkImages,   // LoadFireworkImages
  BombImages,       // LoadBombImages
  LoseLevel,        // TLoseLevel.setup (two frames)
  LevelSummary,     // TLevelSummary.setup (two frames)
  CaptionImages,    // LoadCaptionImages
  ContinueQuest,    // TContinueQuest.setup
  StoryTextFont,    // LoadStoryTextFont
  ParticleImages,   // LoadParticleImages
  // The last row: the profile list read again, a current profile made sure of, every
  // profile's saved level read.
  LoadProfiles,
};
void JoinLoadingRow(LoadingRow row, std::function<void()> setUp);

// --- The main loop -------------------------------------------------------------------
// The screen or campaign step that runs for a result code: its name goes to
// lastScreenName before it runs, the code it returns to nextScreen. A second join of
// the same code replaces the first; code 0 never joins (it is the loop's error).
void JoinCode(int code, const std::string& name, std::function<int()> run);

// --- The credits -----------------------------------------------------------------------
// The credits over a calling screen: the options panel's "credits" button runs them over
// the panel. A second join replaces the first.
void JoinCredits(std::function<void(TEkran* caller)> run);

// --- Saving and resetting ------------------------------------------------------------
// SaveAll writes the settings, then runs these in join order (the profiles' part).
void JoinSave(std::function<void()> save);
// ResetGameGlobals runs these first, in join order: each folder puts its own globals
// back to their values before the main routine.
void JoinReset(std::function<void()> reset);

// --- app's side ----------------------------------------------------------------------
void MakeSharedLists();
// The object made, or nullptr when nothing joined.
TEkran* MakeScreenObject(ScreenObject screen);
void RunStartUpStep(StartUpStep step);
void RunLoadingRow(LoadingRow row);
struct JoinedCode {
  std::string name;
  std::function<int()> run;
};
// nullptr when nothing joined the code.
const JoinedCode* FindJoinedCode(int code);
// Nothing when the credits have not joined.
void RunCredits(TEkran* caller);
void RunSaveParts();
void RunJoinedResets();
// Forgets every join (the test fixture, before joining the game again).
void ResetJoins();
