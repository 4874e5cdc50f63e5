// Fuzzes the text-table cut, line lookup, text references and the split helpers on
// any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "datafiles/text_split.h"
#include "datafiles/text_table.h"
#include "support/temp_folder.h"

namespace {

// One small table on disk for the references to name, removed again when the run ends.
const std::string& TablePath() {
  static const test_support::TempFolder folder;
  static const std::string path = [] {
    std::string table = folder.Path("table.txt");
    std::ofstream(table, std::ios::binary) << "one\ntwo\n\nfour\n";
    return table;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);

  auto table = NewInstance<TTxtFile>();
  table->txt = SplitLines(text);
  int n = table->lines();
  for (int line : {-1, 0, 1, 2, n, n + 1}) GetLine(table, line);

  // A reference without a bar is returned as written; with one, the line part is
  // whatever the input says.
  if (text.find('|') == std::string::npos) TextRef(text);
  TextRef("[" + TablePath() + "|" + text + "]");

  Split(text, "::");
  Split(text, "|");
  Split(text, "#ENTER#");
  Split(text, ",", "(", ")");
  SplitOutsideQuotes(text, ",");
  SplitWords(text);
  DropBlankStrings(SplitWordsToArray(text));
  IsDigitsOnly(text);
  ExtractDelimited(text, '[', ']', static_cast<int>(size % 3));
  RemoveDelimited(text, '{', '}', static_cast<int>(size % 3));
  return 0;
}
