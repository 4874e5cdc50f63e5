// The assembled content folder as the game meets it: every file the frame names by a
// fixed path, the pictures at the sizes the screens draw them at and free of the colour
// key's black, the text tables long enough, the sounds table complete and every sound
// loadable, and every layout script read by the game's own reader without an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "datafiles/content_paths.h"
#include "datafiles/data_file.h"
#include "datafiles/text_table.h"
#include "gui/gui.h"
#include "gui/images.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/picture_codec.h"
#include "platform/seams.h"
#include "platform/strings.h"

namespace fs = std::filesystem;

namespace {

// Checks the assembled content folder from two sides: straight from disk through Find, FilesUnder
// and the picture readers, and through the game's own loaders for text tables, sounds and layouts.
// Relative paths are the common currency: FilesUnder returns them relative to kGame, Find turns
// them back into real paths, and dataRoot is put before them for the game's loaders. The fixture
// resets the seams and GUI caches around each test and moves the current folder to the parent of
// kGame, which the game's loaders rely on.
const fs::path kGame = QV_CONTENT_DIR;

// The content file the game opens for that path, its letter case resolved by the game's
// own file layer; empty when there is none.
fs::path Find(const std::string& relative) {
  const std::string path = ResolvePath((kGame / relative).string());
  return GetPathKind(path) == 0 ? fs::path() : fs::path(path);
}

// A picture as the game's own decoder reads it.
struct Picture : PicturePixels {
  bool ok = false;
  int blackPixels() const {
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
      if (!rgba[i] && !rgba[i + 1] && !rgba[i + 2]) ++n;
    return n;
  }
  unsigned alphaAt(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3]; }
};

Picture ReadPicture(const std::string& relative) {
  Picture p;
  const fs::path path = Find(relative);
  std::string bytes, why;
  if (path.empty() || !ReadBinaryFile(path.string(), bytes)) return p;
  const std::string ext = UpperCaseText(path.extension().string());
  p.ok = ext == ".JPG" || ext == ".JPEG" ? DecodeJpegBytes(bytes, p, why) : DecodePngBytes(bytes, p, why);
  return p;
}

std::vector<std::string> FilesUnder(const std::string& folder, const std::set<std::string>& extensions) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(kGame / folder))
    if (e.is_regular_file() && extensions.count(UpperCaseText(e.path().extension().string())))
      out.push_back(fs::relative(e.path(), kGame).string());
  std::sort(out.begin(), out.end());
  return out;
}

// The game reads content as "game/..." from the folder that holds it.
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seam::ResetAll();
    seam::CaptureNotifications(true);
    seam::CaptureEndProgram(true);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // folder that is absent.
    ASSERT_TRUE(fs::is_directory(kGame)) << kGame << " is not assembled: build the target 'content'";
    ASSERT_TRUE(SetCurrentFolder(kGame.parent_path().string()));
    ResetGuiCaches();
  }
  void TearDown() override {
    ResetGuiCaches();
    seam::ResetAll();
  }
};

TEST_F(ContentTest, EveryFixedPathOfTheFrameIsThere) {
  const char* paths[] = {
      "txt/en/name.txt", "txt/en/options.txt", "txt/en/game.txt", "data/sounds.txt",
      "gfx/gui/options/en/options.gui", "gfx/gui/popUp/en/popUp.gui",
      "gfx/gui/options/panel.png", "gfx/gui/options/pasek.png", "gfx/gui/options/bar.png",
      "gfx/gui/popup/panel.png", "gfx/gui/loading/back.jpg", "gfx/gui/credits/background.jpg", "gfx/gui/loading/bar1.png",
      "gfx/gui/loading/bar0.png", "gfx/gui/loading/barCover.png", "gfx/gui/mainMenu/en/logo.png",
      "gfx/branding/splash0.png", "gfx/FrameLeft.png", "gfx/FrameRight.png", "gfx/stripes.png",
      "gfx/cursor.png", "gfx/icon.png", "gfx/fonts/font1.ttf", "gfx/fonts/arial.ttf",
      "gfx/fonts/Tahoma.ttf", "gfx/fonts/aparaj.ttf"};
  for (const char* p : paths) EXPECT_FALSE(Find(p).empty()) << p << " is missing";
  // Every font goes out with its licence beside it.
  for (const std::string& font : FilesUnder("gfx/fonts", {".TTF"})) {
    std::string licence = fs::path(font).replace_extension().string() + "-copyright.txt";
    EXPECT_FALSE(Find(licence).empty()) << font << " has no licence beside it";
  }
}

TEST_F(ContentTest, PicturesHaveTheSizesTheScreensDrawThemAt) {
  struct Size {
    const char* path;
    int w, h;  // 0: any
  };
  const Size sizes[] = {
      {"gfx/FrameLeft.png", 171, 768},     {"gfx/FrameRight.png", 171, 768},
      {"gfx/stripes.png", 1366, 768},      {"gfx/gui/loading/back.jpg", 1024, 768},
      {"gfx/gui/credits/background.jpg", 1024, 768},
      {"gfx/branding/splash0.png", 1024, 768},
      // The knob's drag range and its drawn place agree only at this width.
      {"gfx/gui/options/bar.png", 88, 0},
      // The panel's pivot is 680 points above its foot on the bottom edge.
      {"gfx/gui/options/panel.png", 0, 680},
      // The level-won screen centres its counts on these: an icon's on x + 41 of its
      // badge drawn at x - 7, a total's on x + 28 of its badge; the sparks start at the
      // icons' middle (38, 38).
      {"gfx/gui/levelSummary/circle.png", 96, 0},
      {"gfx/gui/levelSummary/circle2.png", 56, 0},
      {"gfx/gui/levelSummary/res_wood.png", 76, 76},
      {"gfx/gui/levelSummary/res_food.png", 76, 76},
      {"gfx/gui/levelSummary/res_gold.png", 76, 76},
      {"gfx/gui/levelSummary/res_rock.png", 76, 76},
      {"gfx/gui/levelSummary/point.png", 0, 0},
      {"gfx/gui/levelSummary/panel.png", 0, 0},
      {"gfx/gui/loseLevel/panel.png", 0, 0},
      // The board frame cuts its edge strips at half of one cell's 48 points.
      {"gfx/game/frame_left_from_tile.png", 0, 48},
      {"gfx/game/frame_right_from_tile.png", 0, 48},
      {"gfx/game/frame_up_from_tile.png", 48, 0},
      {"gfx/game/frame_down_from_tile.png", 48, 0},
  };
  for (const Size& s : sizes) {
    Picture p = ReadPicture(s.path);
    ASSERT_TRUE(p.ok) << s.path;
    if (s.w) {
      EXPECT_EQ(p.width, s.w) << s.path;
    }
    if (s.h) {
      EXPECT_EQ(p.height, s.h) << s.path;
    }
  }
  // Each chapter's stage spans the wide screen.
  for (int i = 1; i <= 10; ++i) {
    const std::string path = "gfx/backgrounds/background-" + std::to_string(i) + ".jpg";
    Picture p = ReadPicture(path);
    ASSERT_TRUE(p.ok) << path;
    EXPECT_EQ(p.width, 1366) << path;
    EXPECT_EQ(p.height, 768) << path;
  }
  Picture empty = ReadPicture("gfx/gui/loading/bar1.png"), full = ReadPicture("gfx/gui/loading/bar0.png");
  Picture cover = ReadPicture("gfx/gui/loading/barCover.png");
  EXPECT_EQ(full.width, empty.width);
  EXPECT_EQ(full.height, empty.height);
  EXPECT_EQ(cover.height, empty.height + 26) << "the cover stands 13 points above and below the bar";
  // The yes/no panel stands with its pivot (1.5 of its height) on the bottom edge; its
  // middle should be near the question's middle at y 370.
  Picture popup = ReadPicture("gfx/gui/popup/panel.png");
  EXPECT_NEAR(768 - popup.height, 370, 10);
  // The welcome line of the main menu stands at y 220 under the logo.
  EXPECT_LE(ReadPicture("gfx/gui/mainMenu/en/logo.png").height, 220);
  Picture cursor = ReadPicture("gfx/cursor.png");
  ASSERT_TRUE(cursor.ok);
  EXPECT_GT(cursor.alphaAt(2, 2), 128u) << "the hot spot (2, 2) is on the arrow's tip";
}

TEST_F(ContentTest, NoPictureHoldsThePureBlackOfTheColourKey) {
  std::vector<std::string> pictures = FilesUnder("gfx", {".PNG", ".JPG", ".JPEG"});
  // Without this, a folder with no pictures would pass the loop below without checking anything.
  ASSERT_FALSE(pictures.empty());
  for (const std::string& rel : pictures) {
    Picture p = ReadPicture(rel);
    ASSERT_TRUE(p.ok) << rel << " does not decode";
    EXPECT_EQ(p.blackPixels(), 0) << rel;
  }
}

TEST_F(ContentTest, TextTablesHoldTheLinesTheScreensRead) {
  struct Lines {
    const char* table;
    std::vector<int> filled;  // lines that must hold text
    int count;                // lines the table must have at least
  };
  const Lines tables[] = {
      {"options.txt", {1, 2, 3, 4, 5, 7, 10, 11, 12, 13, 14, 15, 16, 27}, 27},
      {"game.txt", {1}, 1},
      {"popUp.txt", {1, 2}, 2},
      {"research.txt", {1, 3, 5, 33, 34}, 34},
      {"summary.txt", {1, 2, 6, 7, 8}, 8},
      {"lose.txt", {1, 2, 3}, 3},
      {"gnome.txt", {1, 2, 3, 4, 8}, 8},
  };
  for (const Lines& t : tables) {
    Ref<TTxtFile> table = LoadTxtFile(dataRoot + "txt/#LANG#/" + t.table);
    EXPECT_GE(table->lines(), t.count) << t.table;
    for (int n : t.filled) EXPECT_NE(TrimBlanks(GetLine(table, n)), "") << t.table << " line " << n;
    for (int n = 1; n <= table->lines(); ++n)
      EXPECT_EQ(GetLine(table, n).find('\r'), std::string::npos) << t.table << " line " << n << " ends in CR";
  }
  // The window title is read byte by byte: plain ASCII, no byte-order mark, one line.
  std::string title = ReadByteTextFile(dataRoot + "txt/en/name.txt");
  EXPECT_EQ(TrimBlanks(title), "Quorvane");
  for (unsigned char c : title) EXPECT_TRUE(c < 128) << "name.txt holds a byte above 127";
}

TEST_F(ContentTest, SoundsTableNamesEverySoundAndEachOneLoads) {
  Ref<TVKTFile> table = LoadDataFile(dataRoot + "data/sounds.txt");
  std::map<std::string, std::set<std::string>> ids;
  struct Kind {
    const char* count;
    const char* key;
  };
  for (Kind k : {Kind{"musics", "music"}, Kind{"ambients", "ambient"}, Kind{"sounds", "snd"}}) {
    int n = int(table->getFloat(std::string("globalSnd::") + k.count));
    EXPECT_GT(n, 0) << k.count;
    for (int i = 1; i <= n; ++i) {
      std::string entry = "globalSnd::" + std::string(k.key) + std::to_string(i);
      std::string id = table->getString(entry + "::id"), url = table->getString(entry + "::url");
      EXPECT_NE(id, "") << entry;
      ids[k.key].insert(UpperCaseText(id));
      ASSERT_FALSE(Find(url).empty()) << entry << " names " << url << ", which is missing";
      EXPECT_NE(LoadSoundFile(dataRoot + url), nullptr) << url << " does not load";
    }
  }
  std::vector<std::string> musics = {"title", "story", "win"}, ambients, effects = {
      "click", "match", "coins", "bzz", "show-up", "hit", "throw", "fanfar", "show-char", "chip-move-1",
      "chip-move-2", "chip-move-3", "tile-match", "rock", "chain", "level-start", "bad", "power-up-show-1",
      "power-up-show-2", "hint", "loaded", "unlock", "fire", "hammer", "change", "potion-1", "potion-2",
      "potion-3", "shuffle", "lightning", "firework", "boom", "fly-0", "fly-1", "fly-2", "fly-3", "powerup-back"};
  for (int i = 1; i <= 6; ++i) musics.push_back("game-" + std::to_string(i));
  for (int i = 1; i <= 10; ++i) ambients.push_back("stage-" + std::to_string(i));
  for (const auto& id : musics) EXPECT_TRUE(ids["music"].count(UpperCaseText(id))) << "music " << id;
  for (const auto& id : ambients) EXPECT_TRUE(ids["ambient"].count(UpperCaseText(id))) << "ambient " << id;
  for (const auto& id : effects) EXPECT_TRUE(ids["snd"].count(UpperCaseText(id))) << "effect " << id;
  // The level musics loop; the loading screen loads the first seven of the table ahead,
  // so the menu's and the levels' musics stand there.
  for (int i = 1; i <= 7; ++i) {
    std::string id = UpperCaseText(table->getString("globalSnd::music" + std::to_string(i) + "::id"));
    EXPECT_TRUE(id == "TITLE" || id.rfind("GAME-", 0) == 0) << "music " << i << " is " << id;
  }
}

TEST_F(ContentTest, EveryLayoutReadsWithoutErrorAndHoldsTheElementsItsScreenAsksFor) {
  ASSERT_TRUE(OpenDisplay(1024, 768, 0, 60));
  const std::map<std::string, std::vector<std::string>> asked = {
      {"gfx/gui/options/en/options.gui",
       {"OK", "REstart", "MENU", "map", "credits", "FULLSCREEN_ON", "FULLSCREEN_OFF", "CUSTOM_ON", "CUSTOM_OFF",
        "RATIO1_ON", "RATIO1_OFF", "RATIO2_ON", "RATIO2_OFF"}},
      {"gfx/gui/popUp/en/popUp.gui", {"OK", "CANCEL"}},
      {"gfx/gui/research/en/research.gui", {"return"}},
      {"gfx/gui/levelSummary/en/summary.gui", {"continue", "replay"}},
      {"gfx/gui/loseLevel/en/lose.gui", {"main", "replay"}},
      {"gfx/gui/gnomeSummary/en/summary.gui", {"continue"}},
  };
  for (const auto& [script, _] : asked) EXPECT_FALSE(Find(script).empty()) << script;
  for (const std::string& rel : FilesUnder("gfx/gui", {".GUI"})) {
    seam::ClearNotifications();
    testing::internal::CaptureStdout();
    Ref<TGui> gui;
    try {
      gui = LoadGui(dataRoot + rel);
    } catch (const seam::ProgramEnded& e) {
      testing::internal::GetCapturedStdout();
      FAIL() << rel << " ended the program: " << e.what();
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("ERROR:"), std::string::npos) << rel << ":\n" << out;
    EXPECT_TRUE(seam::Notifications().empty()) << rel << ": " << seam::Notifications().front();
    for (const Ref<TGuiObject>& element : *gui->objects) {
      const Ref<TProperties>& set = element->standardProps;
      EXPECT_EQ(set->txt.find("BEYOND TEXT ARRAY"), std::string::npos) << rel << " " << element->id;
      if (set->img) {
        EXPECT_GT(GetImgWidth(set->img), 0) << rel << " " << element->id << " has an empty picture";
      }
    }
    auto it = asked.find(rel);
    if (it == asked.end()) continue;
    for (const std::string& name : it->second) {
      EXPECT_NE(gui->GetObject(name), nullptr) << rel << " lacks " << name;
    }
  }
}

}  // namespace
