// Fuzzes the data-file reader: any text must read without a crash, and the tree it
// gives must save and read back without one too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "datafiles/data_file.h"

namespace {

// Looks every entry up again by its full path, as the game's readers do.
void LookUpAll(TVKTFile& file, const Ref<TVKTGroup>& group, const std::string& prefix) {
  for (const Ref<TVKTEntry>& e : group->_listaWpisow) {
    std::string path = prefix + e->_id;
    for (int i = -1; i <= static_cast<int>(e->_value.size()); ++i) {
      file.getString(path, i);
      file.getFloat(path, i);
    }
  }
  for (const Ref<TVKTGroup>& g : group->_listaGrup) LookUpAll(file, g, prefix + g->_id + "::");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  TVKTFile file;
  file.LoadText(text);
  LookUpAll(file, file._grupa, "");

  TVKTFile again;
  again.LoadText(file.saveText());
  LookUpAll(again, again._grupa, "");

  // Writing through paths made of the input, as a profile writer would with a name.
  Ref<TVKTFile> built = NewDataFile();
  built->setString(text.substr(0, 64), text, 1);
  built->setFloat(text.substr(0, 32) + "::n", static_cast<float>(size), 0);
  TVKTFile reread;
  reread.LoadText(built->saveText());
  return 0;
}
