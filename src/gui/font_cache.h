// The font cache through which every text is drawn: one loaded font per file and size,
// kept for the whole run.
#pragma once

#include <string>

#include "platform/list.h"
#include "platform/object.h"

class TImageFont;

class TMyFont : public TObject {
 public:
  std::string url;         // the path as first asked for
  int size = 0;            // pixel size
  Ref<TImageFont> font;    // Null when loading failed
  std::string key;         // the file the path named, for lookups
};

extern Ref<TList<TMyFont>> fontCache;

// The cached font of that file and size, loaded on first use. A font that failed to
// load stays Null. Paths name the same entry when they name the same file, whatever
// their letter case or the folder they were written relative to.
Ref<TImageFont> GetFont(const std::string& path, int size);

// The key two cached paths share when they name the same file: the absolute, resolved
// path, upper-cased.
std::string ContentCacheKey(const std::string& path);
