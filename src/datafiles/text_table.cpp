// TTxtFile: a language text table, and the text references that layout scripts use.
#include "datafiles/text_table.h"

#include "datafiles/content_paths.h"
#include "datafiles/text_split.h"
#include "platform/files.h"
#include "platform/strings.h"

// Holds a language table in memory and answers lines by their 1-based number; a reference such as
// "[menu.txt|3]" loses its brackets, is cut into "menu.txt" and 3, and is answered from a table
// read for that one call.
int TTxtFile::lines() const { return static_cast<int>(txt.size()); }

Ref<TTxtFile> LoadTxtFile(const std::string& path) {
  auto table = NewInstance<TTxtFile>();
  table->txt = SplitLines(ReadTextFile(ReplaceAll(path, "#LANG#", langCode)));
  return table;
}

std::string GetLine(const Ref<TTxtFile>& table, int n) {
  // This test also covers n = 0, for which the index n - 1 below would wrap round to a huge value.
  if (!table || n < 1 || n > table->lines()) return "(BEYOND TEXT ARRAY LENGTH!)";
  return table->txt[static_cast<size_t>(n - 1)];
}

std::string TextRef(const std::string& reference) {
  int length = TextLength(reference);
  std::vector<std::string> parts = Split(SliceString(reference, 1, length - 1), "|");
  if (parts.size() < 2) return reference;
  return GetLine(LoadTxtFile(parts[0]), StringToInt(parts[1]));
}
