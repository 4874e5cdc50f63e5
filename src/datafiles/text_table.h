// Language text tables: one text per line, addressed by 1-based line number, and the
// "[table|line]" text references of layout scripts.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"

class TTxtFile : public TObject {
 public:
  std::vector<std::string> txt;  // index 0 holds line 1

  virtual int lines() const;
};

// "#LANG#" in the path becomes the language code; the file must exist (a missing
// table ends the program). Lines are cut at "\n" and keep any "\r".
Ref<TTxtFile> LoadTxtFile(const std::string& path);
// Line n counted from 1, or "(BEYOND TEXT ARRAY LENGTH!)" outside the table.
std::string GetLine(const Ref<TTxtFile>& table, int n);
// "[path|n]" (first and last character dropped whatever they are): line n of that
// table, loaded anew from the current folder. Without a "|" the reference comes back
// as written.
std::string TextRef(const std::string& reference);
