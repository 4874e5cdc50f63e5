// Restores an environment variable (or its absence) when it goes out of scope.
#pragma once

#include <optional>
#include <string>

namespace test_support {

class EnvironmentGuard {
 public:
  explicit EnvironmentGuard(std::string name);
  ~EnvironmentGuard();
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace test_support
