// Temporary folders for tests, made and removed with the standard library alone so that
// the platform's own file code is never checked against itself.
#include "support/temp_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace test_support {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qv-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = std::filesystem::canonical(pattern).string();
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Path(const std::string& relative) const { return path_ + "/" + relative; }

CurrentFolderGuard::CurrentFolderGuard() : saved_(std::filesystem::current_path().string()) {}

CurrentFolderGuard::~CurrentFolderGuard() {
  std::error_code ignored;
  std::filesystem::current_path(saved_, ignored);
}

}  // namespace test_support
