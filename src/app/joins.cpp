// The joins of the folders above the application frame.
#include "app/joins.h"

#include <array>
#include <map>
#include <vector>

namespace {

using Steps = std::vector<std::function<void()>>;

// Enumerators here carry no explicit values, so they count from 0 and serve directly as array
// slots.
template <typename E>
constexpr size_t Index(E e) {
  return static_cast<size_t>(e);
}

// Each array is sized from the last enumerator of its enum: StoryTextList is 12, which gives 13
// slots. An enumerator added after the last one needs the size here changed as well, or its index
// falls outside the array.
std::array<std::function<void()>, Index(SharedList::StoryTextList) + 1> listMakers;
std::array<std::function<TEkran*()>, Index(ScreenObject::Story) + 1> screenMakers;
std::array<Steps, Index(StartUpStep::PrepareMainMenu) + 1> startUpSteps;
std::array<Steps, Index(LoadingRow::LoadProfiles) + 1> loadingRows;
std::map<int, JoinedCode> codes;
Steps saveParts;
Steps resets;
std::function<void(TEkran*)> creditsRun;

void RunAll(const Steps& steps) {
  // A copy: a step may join more while it runs.
  const Steps now = steps;
  // A step joined during this run is not in the copy, so it first runs the next time the same list
  // is run.
  for (const auto& step : now) step();
}

}  // namespace

void JoinSharedList(SharedList list, std::function<void()> make) { listMakers[Index(list)] = std::move(make); }

void JoinScreenObject(ScreenObject screen, std::function<TEkran*()> make) {
  screenMakers[Index(screen)] = std::move(make);
}

void JoinStartUp(StartUpStep step, std::function<void()> run) {
  startUpSteps[Index(step)].push_back(std::move(run));
}

void JoinLoadingRow(LoadingRow row, std::function<void()> setUp) {
  loadingRows[Index(row)].push_back(std::move(setUp));
}

void JoinCode(int code, const std::string& name, std::function<int()> run) {
  // An empty function is dropped here, so whatever FindJoinedCode returns has a run that can be
  // called.
  if (code == 0 || !run) return;
  codes[code] = JoinedCode{name, std::move(run)};
}

void JoinCredits(std::function<void(TEkran* caller)> run) { creditsRun = std::move(run); }

void RunCredits(TEkran* caller) {
  if (creditsRun) creditsRun(caller);
}

void JoinSave(std::function<void()> save) { saveParts.push_back(std::move(save)); }

void JoinReset(std::function<void()> reset) { resets.push_back(std::move(reset)); }

void MakeSharedLists() {
  // Array order is enum order, so the order of joining has no effect on the order of making.
  for (const auto& make : listMakers)
    if (make) make();
}

TEkran* MakeScreenObject(ScreenObject screen) {
  const auto& make = screenMakers[Index(screen)];
  return make ? make() : nullptr;
}

void RunStartUpStep(StartUpStep step) { RunAll(startUpSteps[Index(step)]); }

void RunLoadingRow(LoadingRow row) { RunAll(loadingRows[Index(row)]); }

// The pointer leads into the map: joining other codes leaves it valid, joining the same code
// overwrites what it points to, and ResetJoins leaves it dangling.
const JoinedCode* FindJoinedCode(int code) {
  const auto it = codes.find(code);
  return it == codes.end() ? nullptr : &it->second;
}

void RunSaveParts() { RunAll(saveParts); }

void RunJoinedResets() { RunAll(resets); }

void ResetJoins() {
  for (auto& make : listMakers) make = nullptr;
  for (auto& make : screenMakers) make = nullptr;
  for (auto& steps : startUpSteps) steps.clear();
  for (auto& steps : loadingRows) steps.clear();
  codes.clear();
  saveParts.clear();
  resets.clear();
  creditsRun = nullptr;
}
