// A file's exact bytes, written and read by tests without the platform's file code.
#pragma once

#include <string>

namespace test_support {

// Writes the bytes (making missing folders on the way); throws when it cannot.
void WriteBytes(const std::string& path, const std::string& bytes);
// The file's bytes; throws when it cannot be read.
std::string ReadBytes(const std::string& path);
// The names in a folder, sorted.
std::string ListFolder(const std::string& path);

}  // namespace test_support
