// The content folder and the language, fixed for the whole run.
#include "datafiles/content_paths.h"

const std::string dataRoot = "game/";
const std::string langCode = "en";
