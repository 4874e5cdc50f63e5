// Restores an environment variable after a test changed it.
#include "support/environment_guard.h"

#include <cstdlib>
#include <utility>

namespace test_support {

EnvironmentGuard::EnvironmentGuard(std::string name) : name_(std::move(name)) {
  if (const char* value = std::getenv(name_.c_str())) saved_ = value;
}

EnvironmentGuard::~EnvironmentGuard() {
  if (saved_) setenv(name_.c_str(), saved_->c_str(), 1);
  else unsetenv(name_.c_str());
}

}  // namespace test_support
