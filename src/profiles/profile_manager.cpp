// The profile list, its file and the profile screen.
#include "profiles/profile_manager.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/delta_time.h"
#include "app/draw_state.h"
#include "app/frame_loop.h"
#include "app/globals.h"
#include "app/main_routine.h"
#include "app/mouse.h"
#include "app/popup.h"
#include "app/user_folders.h"
#include "datafiles/content_paths.h"
#include "datafiles/data_file.h"
#include "datafiles/text_table.h"
#include "gui/font_cache.h"
#include "gui/gui.h"
#include "platform/core.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/strings.h"
#include "profiles/enter_text.h"
#include "profiles/profile.h"

// Keeps the ordered list of profiles, stores it, and runs the screen where the player picks, adds,
// renames or deletes one. loadBasicProfiles reads the list and each profile's data, loadProfiles
// then makes sure that currentProfile is one of them and restores the boards, and saveProfiles
// writes everything back but refuses until a first read was tried. On the screen, the update finds
// the row under the mouse in over, and drawing uses it for the highlight, so both must place the
// rows alike. The button handlers change the list and currentProfile in memory; of them only goOk
// asks for a save.
Ref<TProfileManager> profileManager;

namespace {

// Limits only the "NEW" button. A stored or rebuilt list that is longer is still loaded whole.
constexpr int kMaxProfiles = 5;
constexpr float kRowX = 310, kRowW = 410;
constexpr float kRowsY = 172;

void ShowElement(const Ref<TGui>& gui, const std::string& name, bool shown) {
  if (!gui) return;
  if (Ref<TGuiObject> element = gui->GetObject(name)) element->SetState(shown, shown);
}

int Clicked(const Ref<TGui>& gui, const std::string& name) { return gui ? gui->clickedItem(name) : 0; }

// The profile folders that hold a profile file, in the order of their names.
std::vector<std::string> ProfileFoldersOnDisk() {
  std::vector<std::string> ids;
  std::error_code err;
  // With an error code given, a folder that cannot be opened yields an empty range instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(ResolvePath(ProfilesFolder()), err)) {
    const std::string id = entry.path().filename().string();
    // A profile whose own file was found damaged (and kept aside) still counts.
    const std::string file = ProfileFolder(id) + "/profile.dat";
    if (IsProfileId(id) && entry.is_directory(err) &&
        (GetPathKind(file) == 1 || GetPathKind(file + ".damaged") == 1))
      ids.push_back(id);
  }
  // The file system promises no order, so sorting keeps a rebuilt list the same from run to run.
  // The ids compare as text, which puts "100-" before "65-".
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

std::string ProfileListPath() { return ProfilesFolder() + "/profiles.dat"; }

void ResetProfileManager() { profileManager = nullptr; }

// --- The list --------------------------------------------------------------------------

void TProfileManager::loadBasicProfiles() {
  // Set before any early return, so a first run without a list file may still save. Until then
  // saveProfiles refuses, and an empty list cannot replace the stored one.
  loadedOnce = 1;
  const std::string path = ProfileListPath();
  if (GetPathKind(path) == 0) return;
  Ref<TVKTFile> file = LoadDataFile(path);
  Ref<TVKTGroup> group = file->getGroup({"profiles", ""});
  if (!group || !group->getEntry("i")) {
    // Damaged or unreadable: keep it aside and list every profile that is on disk, so
    // the next save never writes a shorter list over it.
    std::string bytes;
    // This is a copy: the damaged list itself stays in place until the next save replaces it.
    if (ReadBinaryFile(path, bytes)) WriteFileAtomic(path + ".damaged", bytes);
    PrintLine("DAMAGED PROFILE LIST, MADE AGAIN FROM THE PROFILE FOLDERS");
    RebuildFromFolders();
    return;
  }
  const int act = TruncateToInt(file->getFloat("profiles::actProfile", 0, 0));
  // Never more rows than the group has entries, so a huge count in the file cannot make a huge
  // loop.
  const int count = std::min(TruncateToInt(file->getFloat("profiles::i", 0, 0)), group->_listaWpisow.Count());
  // currentProfile is not cleared with the list and may for a while point to an object no longer
  // in it; loadProfiles finds this out and takes the first profile instead.
  profiles->Clear();
  std::vector<std::string> seen;
  for (int n = 1; n <= count; ++n) {
    const std::string id = file->getString("profiles::profile" + IntToString(n), 0);
    // An id is a folder name: anything else could lead outside the profiles folder.
    if (!IsProfileId(id) || std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(id);
    Ref<TProfile> profile = LoadProfile(id);
    profiles->AddLast(profile);
    // n is the row number in the file and also counts skipped rows. If row 1 is refused and act is
    // 2, the profile of row 2 is chosen although it is now first in the list.
    if (n == act) currentProfile = profile;
  }
}

void TProfileManager::RebuildFromFolders() {
  // Remembered before the list is cleared, because every object is replaced and only the folder id
  // can tell which new one was current.
  const std::string currentId = currentProfile ? currentProfile->loadedId : "";
  profiles->Clear();
  currentProfile = nullptr;
  for (const std::string& id : ProfileFoldersOnDisk()) {
    Ref<TProfile> profile = LoadProfile(id);
    profiles->AddLast(profile);
    if (id == currentId) currentProfile = profile;
  }
}

void TProfileManager::loadProfiles() {
  if (!currentProfile || !profiles->Contains(currentProfile)) {
    if (profiles->IsEmpty()) {
      // Nothing was listed, so the new profile has no saved board to restore and the loop below is
      // not needed.
      currentProfile = CreateStartProfile();
      return;
    }
    currentProfile = profiles->First();
  }
  // Every profile gets its board back, not only the current one, since the player can switch on
  // the screen without another load.
  for (const Ref<TProfile>& profile : *profiles) profile->Load();
}

void TProfileManager::GiveNamesToNameless() {
  const std::string base = TrimBlanks(txtPlayer).empty() ? "PLAYER" : UpperCaseText(TrimBlanks(txtPlayer));
  for (const Ref<TProfile>& profile : *profiles) {
    if (IsProfileId(profile->GetMyId())) continue;
    // Tries the plain name first, then adds 2, 3 and so on: with PLAYER in use the next is
    // PLAYER2. The comparison is by id, which is upper-cased, so "Player" also blocks PLAYER. The
    // search ends because the list is finite.
    for (int k = 1;; ++k) {
      const std::string name = k == 1 ? base : base + IntToString(k);
      bool taken = false;
      for (const Ref<TProfile>& other : *profiles)
        if (other != profile && other->GetMyId() == GetProfileId(name)) taken = true;
      if (!taken) {
        profile->name = name;
        break;
      }
    }
  }
}

void TProfileManager::saveProfiles() {
  if (!loadedOnce || !userDirWritable) return;
  // Must come before the loop: a profile without a usable id would not be saved, and its row in
  // the list would be empty.
  GiveNamesToNameless();
  Ref<TVKTFile> file = NewDataFile();
  int act = 0;
  int n = 0;
  for (const Ref<TProfile>& profile : *profiles) {
    profile->save();
    ++n;
    // Rows count from 1, so act stays 0 when the current profile is not in the list, and 0 matches
    // no row on loading.
    if (profile == currentProfile) act = n;
    file->setString("profiles::profile" + IntToString(n), profile->GetMyId(), 0);
  }
  file->setFloat("profiles::actProfile", static_cast<float>(act), 0);
  file->setFloat("profiles::i", static_cast<float>(n), 0);
  // The list is written after every profile has had its own save, so the ids it names are those of
  // the names just used.
  file->save(ProfileListPath());
}

Ref<TProfile> TProfileManager::CreateStartProfile() {
  auto profile = NewInstance<TProfile>();
  profile->name = txtPlayer;
  // Only adds to the list; unlike CreateNewProfile, it leaves currentProfile to the caller.
  profiles->AddLast(profile);
  return profile;
}

void TProfileManager::CreateNewProfile(const std::string& name) {
  // The level id of a new profile is 0, so QUEST_Continue begins the campaign for it. Nothing
  // reaches the disk before the next save.
  auto profile = NewInstance<TProfile>();
  profile->name = name;
  profiles->AddLast(profile);
  currentProfile = profile;
}

// --- The screen ------------------------------------------------------------------------

void TProfileManager::setup() {
  Ref<TTxtFile> texts = LoadTxtFile(dataRoot + "txt/#LANG#/profileManager.txt");
  // loadProfiles names the start profile with this text, so setup has to run before it.
  txtPlayer = TrimBlanks(GetLine(texts, 1));
  txtPlayers = GetLine(texts, 9);
  txtAreYouSureToDelete = GetLine(texts, 10);
  panel = LoadImageFile(dataRoot + "gfx/gui/profileManager/panel.png", IMAGE_DEFAULT);
  SetImagePivot(panel, static_cast<float>(GetImageWidth(panel) / 2), 680);
  gui = LoadGui(dataRoot + "gfx/gui/profileManager/#LANG#/profileManager.gui");
  font1 = GetFont(dataRoot + "gfx/fonts/font1.ttf", 36);
  font2 = GetFont(dataRoot + "gfx/fonts/font1.ttf", 32);
}

int TProfileManager::RowHeight() {
  // Measuring needs font2 and leaves it as the drawing font, so a caller that wants another must
  // set it afterwards.
  SetDrawFont(font2);
  return MeasureTextHeight("A") - 5;
}

void TProfileManager::_updateShow() {
  TSlidingPanel::_updateShow();
  SlideGui();
}

void TProfileManager::_updateProfiles() {
  ShowElement(gui, "NEW", profiles->Count() < kMaxProfiles);
  ShowElement(gui, "DELETE", profiles->Count() > 1);
  // Cleared before the early return, so no row can be lit or picked while the panel is still
  // sliding.
  over = nullptr;
  if (showPer < 1) return;
  const int h = RowHeight();
  // The same row formula as in _drawProfiles: with a row height of 35 and no slide, the third row
  // starts at 172 + 70 = 242. A change in only one place would make clicks hit the wrong row.
  const float y0 = kRowsY + CountY();
  int i = 0;
  for (const Ref<TProfile>& profile : *profiles) {
    if (mouse && mouse->inRect(kRowX, y0 + static_cast<float>(i * h), kRowW, static_cast<float>(h))) over = profile;
    ++i;
  }
  // The choice takes effect at once and does not wait for "OK".
  if (mouse && mouse->leftPressed && over) currentProfile = over;
}

void TProfileManager::update() {
  FrameHousekeeping(this);
  _updateAlpha();
  // Runs before the rows are tested, so the hit areas use this frame's slide position.
  _updateShow();
  _updateGui();
  _updateProfiles();
}

void TProfileManager::_drawBack() {
  if (mainMenuScreen) mainMenuScreen->draw();
  PlainDrawState(alpha);
}

void TProfileManager::_drawMyText(const std::string& text, float x, float y, int r, int g, int b) {
  // The shadow goes first, two pixels down and right at half strength, so that the text itself
  // covers it.
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.5f * alpha);
  DrawTextAt(text, x + 2, y + 2);
  SetDrawColor(r, g, b);
  SetDrawAlpha(alpha);
  DrawTextAt(text, x, y);
}

void TProfileManager::_drawPanel() {
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(alpha);
  DrawImageAt(panel, 512, 768 + CountY());
}

void TProfileManager::_drawProfiles() {
  const float dy = CountY();
  SetDrawFont(font1);
  // Half the text width is taken from 512 to centre it: a text 200 wide starts at 412.
  _drawMyText(txtPlayers, static_cast<float>(512 - MeasureTextWidth(txtPlayers) / 2), 110 + dy, 255, 255, 255);
  const int h = RowHeight();
  int i = 0;
  for (const Ref<TProfile>& profile : *profiles) {
    const float y = kRowsY + static_cast<float>(i * h) + dy;
    ++i;
    const bool current = profile == currentProfile;
    const bool hovered = profile == over;
    if (hovered) {
      SetDrawColor(0, 0, 0);
      SetDrawAlpha(0.25f * alpha);
      DrawFilledRect(kRowX, y, kRowW, static_cast<float>(h));
    }
    int r = 255, g = 255, b = 255;
    if (current && hovered) r = 250, g = 250, b = 60;
    else if (current) r = 255, g = 255, b = 0;
    else if (hovered) r = 0, g = 255, b = 255;
    SetDrawFont(font2);
    _drawMyText(profile->name, static_cast<float>(512 - MeasureTextWidth(profile->name) / 2), y, r, g, b);
  }
}

void TProfileManager::draw() {
  _drawBack();
  _drawPanel();
  _drawProfiles();
  _drawGui();
}

void TProfileManager::prepare() {
  alpha = 0;
  dAlpha = 1;
  fade = 0;
  dFade = 0;
  SlideIn();
  over = nullptr;
}

int TProfileManager::mainloop() {
  prepare();
  RunFrameLoop(*this, [this] {
    if (Clicked(gui, "OK")) goOk();
    if (Clicked(gui, "NEW")) goNew();
    if (Clicked(gui, "DELETE")) goDelete();
    if (Clicked(gui, "RENAME")) goRename();
    // The "OK" handler only starts the slide, so the loop goes on until the panel has left the
    // screen.
    return IsSlidOut();
  });
  if (prepareProfileText) prepareProfileText();
  return 0;
}

void TProfileManager::goOk() {
  SlideOut();
  dAlpha = 0;
  // Reaches saveProfiles through the part that JoinProfiles adds to the common save.
  SaveAll();
}

void TProfileManager::goNew() {
  if (!enterText) return;
  // An empty text means that the dialog was cancelled, and the list stays as it is.
  const std::string name = enterText->mainloop(this, "", "", 0);
  if (!name.empty()) CreateNewProfile(name);
}

void TProfileManager::goDelete() {
  if (AskPopUp(this, txtAreYouSureToDelete) != 1) return;
  // The list never becomes empty through the screen.
  if (profiles->Count() <= 1) return;
  // Takes the profile off the list only; its files are not touched here. At least two were listed,
  // so First has one to give as the new current profile.
  profiles->Remove(currentProfile);
  currentProfile = profiles->First();
}

void TProfileManager::goRename() {
  if (!enterText || !currentProfile) return;
  const std::string name = enterText->mainloop(this, currentProfile->name, "", 0);
  // Only the name changes here. The folder id is made from it, so the next save writes to the
  // folder of the new name.
  if (!name.empty()) currentProfile->name = name;
}
