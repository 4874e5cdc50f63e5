// Fuzzes the text-table cut, line lookup, text references and the split helpers on
// any text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "datafiles/text_split.h"
#include "datafiles/text_table.h"

namespace {

// One small table on disk for the references to name, removed again when the run ends.
const std::string& TablePath() {
  static char pattern[] = "/tmp/qv-fuzz-table-XXXXXX";
  static const std::string path = [] {
    int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    std::ofstream(pattern, std::ios::binary) << "one\ntwo\n\nfour\n";
    std::atexit([] { unlink(pattern); });
    return std::string(pattern);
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
