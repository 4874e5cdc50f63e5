// How the profiles join the application frame.
#include "profiles/joins.h"

#include "app/joins.h"
#include "profiles/campaign_links.h"
#include "profiles/enter_text.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/tutorial_tip.h"

namespace {

// A campaign step of the current profile; without one the main menu comes.
void JoinStep(int code, const std::string& name, int (TProfile::*step)()) {
  // The lambda looks up currentProfile when the step runs, not when it is joined, so a later
  // change of player needs no new joining. The member pointer still calls virtually, so an
  // override of a step is honoured.
  JoinCode(code, name, [step] { return currentProfile ? ((*currentProfile).*step)() : 1; });
}

}  // namespace

void JoinProfiles() {
  JoinSharedList(SharedList::TipTemplates, [] { tipTemplates = NewList<TTutorialTip>(); });
  JoinScreenObject(ScreenObject::ProfileManager, [] {
    profileManager = NewInstance<TProfileManager>();
    return static_cast<TEkran*>(profileManager.get());
  });
  JoinScreenObject(ScreenObject::EnterText, [] {
    enterText = NewInstance<TEnterText>();
    return static_cast<TEkran*>(enterText.get());
  });
  JoinStartUp(StartUpStep::ReadProfileList, [] {
    if (profileManager) profileManager->loadBasicProfiles();
  });
  JoinLoadingRow(LoadingRow::TutorialTips, [] { LoadTutorialTips(); });
  JoinLoadingRow(LoadingRow::ProfileManager, [] {
    if (profileManager) profileManager->setup();
  });
  JoinLoadingRow(LoadingRow::EnterText, [] {
    if (enterText) enterText->setup();
  });
  // Read again once the tip templates exist, so every pending tip is found.
  JoinLoadingRow(LoadingRow::LoadProfiles, [] {
    // The order matters: loadBasicProfiles replaces the profile objects of a readable list with
    // new ones, and only then can loadProfiles settle which is current and restore the boards into
    // those new objects.
    if (!profileManager) return;
    profileManager->loadBasicProfiles();
    profileManager->loadProfiles();
  });
  JoinStep(101, "StartNewGame", &TProfile::QUEST_StartNew);
  JoinStep(102, "QuestNextLevel", &TProfile::QUEST_NextLevel);
  JoinStep(104, "Continueing game", &TProfile::QUEST_Continue);
  JoinStep(105, "Restart level", &TProfile::QUEST_RestartLevel);
  JoinSave([] {
    if (profileManager) profileManager->saveProfiles();
  });
  // The joined steps above test profileManager, enterText and currentProfile each time they run,
  // so a step that comes after this reset and before the screen objects are made again does
  // nothing or gives the menu code.
  JoinReset([] {
    ResetProfileGlobals();
    ResetProfileManager();
    ResetEnterText();
    ResetTutorial();
  });
}
