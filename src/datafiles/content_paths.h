// Where the content lies and which language it speaks: fixed for the whole run.
#pragma once

#include <string>

// Prefix of every content path.
extern const std::string dataRoot;  // "game/"
// Put in place of "#LANG#" in content paths, and used in "txt/" + code.
extern const std::string langCode;  // "en"
