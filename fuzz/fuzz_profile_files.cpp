// Fuzzes the profile readers: any "profiles.dat" and "profile.dat" must give a list with
// a current profile that saves and reads back, without a crash, a hang on a huge count, or
// a file written outside the profiles folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/user_folders.h"
#include "platform/files.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test_support::TempFolder folder;
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The first half is a profile's own file, the whole input the list.
  std::filesystem::remove_all(folder.Path("Profiles"));
  std::filesystem::create_directories(folder.Path("Profiles/65-"));
  WriteFileAtomic(folder.Path("Profiles/65-/profile.dat"), input.substr(0, size / 2));
  WriteFileAtomic(folder.Path("Profiles/profiles.dat"), input);
  userDir = folder.path();
  userDirWritable = 1;
  ResetProfileGlobals();
  profileManager = NewInstance<TProfileManager>();
  profileManager->txtPlayer = "P";
  profileManager->loadBasicProfiles();
  profileManager->loadProfiles();
  for (const Ref<TProfile>& p : *profileManager->profiles) {
    p->CanContinue();
    p->GetMyStageId();
    p->CountMultiplier();
    for (int i = -1; i <= 14; ++i) p->isPowerUpUnlocked(i);
  }
  profileManager->saveProfiles();
  profileManager->loadBasicProfiles();
  profileManager->loadProfiles();
  // Nothing but the list and profile folders.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    if (entry.path().filename() != "Profiles") __builtin_trap();
  profileManager = nullptr;
  ResetProfileGlobals();
  return 0;
}
