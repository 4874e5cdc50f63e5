/*
 * Replaces the campaign's links with small functions that note what they are given in one shared
 * record, and writes the level files those functions read back. LevelText sets the file format for
 * both the test files and the save link, and the load link takes it apart again, so the two must
 * change together. UseFakeCampaign has to run before a profile takes a step, while the writers
 * need dataRoot to point at the test's folder.
 */
#include "campaign_fakes.h"

#include <filesystem>
#include <map>

#include "datafiles/content_paths.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "profiles/campaign_links.h"
#include "support/game/game_fixture.h"

namespace profiles_test {

namespace {

Recorded record;

}  // namespace

// A level handle is a FakeLevel under the game's own name for it: the profile only holds
// and passes it on.
FakeLevel& Fake(const Ref<TLevel>& level) { return *reinterpret_cast<FakeLevel*>(level.get()); }

Ref<TLevel> MakeLevel(int rows, const std::string& board) {
  auto fake = std::make_shared<FakeLevel>(FakeLevel{rows, board});
  // The pointer is only a disguise: nothing may use it as a real TLevel, and Fake casts it back
  // before reading.
  return Ref<TLevel>(fake, reinterpret_cast<TLevel*>(fake.get()));
}

std::string LevelText(int rows, const std::string& board) {
  return "rows " + IntToString(rows) + "\n" + board + "\n";
}

Recorded& UseFakeCampaign() {
  record = Recorded{};
  campaignLinks.loadLevel = [](const std::string& path) -> Ref<TLevel> {
    record.levelsRead.push_back(path);
    std::string text;
    // An unreadable path gives a level of zero rows, not a null handle.
    if (GetPathKind(path) != 1 || !TryReadTextFile(path, text)) return MakeLevel(0, "");
    if (!StartsWith(text, "rows ")) return MakeLevel(0, "");
    const size_t end = text.find('\n');
    // For "rows 9\nlevel 3\n" the first newline is at 6 and the second at 14, so 7 characters from
    // 7 on are taken: "level 3". Without a second newline the count is huge and substr stops at
    // the end of the text.
    const std::string board = end == std::string::npos ? "" : text.substr(end + 1, text.find('\n', end + 1) - end - 1);
    return MakeLevel(StringToInt(text.substr(5)), board);
  };
  campaignLinks.levelRows = [](const Ref<TLevel>& level) { return Fake(level).rows; };
  campaignLinks.saveLevel = [](const Ref<TLevel>& level, const std::string& path) {
    WriteTextFile(path, LevelText(Fake(level).rows, Fake(level).board));
  };
  campaignLinks.setGameLevel = [](const Ref<TLevel>& level) { record.gameLevels.push_back(level); };
  campaignLinks.loadStory = [](int n) { record.stories.push_back(n); };
  campaignLinks.setGnomeLevel = [](const std::string& path) { record.gnomeLevels.push_back(path); };
  campaignLinks.clearResourcePanels = [] { ++record.panelClears; };
  campaignLinks.saveAll = [] { ++record.saves; };
  return record;
}

namespace {

// A test on the assembled content sees it through a link: its level files go into a
// levels folder of its own, so the shipped levels are never overwritten.
void OwnLevelsFolder() {
  namespace fs = std::filesystem;
  const fs::path game = fs::path(dataRoot).parent_path();
  // A real folder is left as it is, so a second call does nothing.
  if (!fs::is_symlink(game)) return;
  // The target has to be read before the link is removed; removing the link leaves the content
  // behind it untouched.
  const fs::path content = fs::read_symlink(game);
  fs::remove(game);
  fs::create_directories(game / "data" / "levels");
  for (const fs::directory_entry& e : fs::directory_iterator(content))
    if (e.path().filename() != "data") fs::create_symlink(e.path(), game / e.path().filename());
  for (const fs::directory_entry& e : fs::directory_iterator(content / "data"))
    if (e.path().filename() != "levels") fs::create_symlink(e.path(), game / "data" / e.path().filename());
}

}  // namespace

void WriteCampaignLevels(int last) {
  OwnLevelsFolder();
  for (int id = 1; id <= last; ++id)
    test::writeFile(dataRoot + "data/levels/level-" + IntToString(id) + ".txt",
                    LevelText(9, "level " + IntToString(id)));
}

void WriteGnomeLevel(int n) {
  test::writeFile(dataRoot + "data/gnomeLevels/level-" + IntToString(n) + ".gnl", "gnome {\n}\n");
}

}  // namespace profiles_test
