// The font cache: one loaded font per file and pixel size, for the whole run.
#include "gui/font_cache.h"

#include "platform/files.h"
#include "platform/font.h"
#include "platform/strings.h"

Ref<TList<TMyFont>> fontCache = NewList<TMyFont>();

std::string ContentCacheKey(const std::string& path) {
  // Layout scripts name files relative to their own folder, so the text as written
  // does not say which file is meant.
  return UpperCaseText(ResolvePath(GetAbsolutePath(path)));
}

Ref<TImageFont> GetFont(const std::string& path, int size) {
  const std::string key = ContentCacheKey(path);
  for (const auto& entry : *fontCache)
    if (entry->key == key && entry->size == size) return entry->font;
  auto entry = NewInstance<TMyFont>();
  entry->url = path;
  entry->size = size;
  entry->key = key;
  entry->font = LoadTrueTypeFont(path, size, FONT_SMOOTH);
  fontCache->AddLast(entry);
  return entry->font;
}
