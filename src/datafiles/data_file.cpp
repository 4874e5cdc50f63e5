// TVKTFile: the key/value data-file tree, its reader, its writer and its listing.
#include "datafiles/data_file.h"

#include <cstdio>

#include "datafiles/text_split.h"
#include "platform/core.h"
#include "platform/files.h"
#include "platform/strings.h"

// --- Entries ---------------------------------------------------------------------------

std::string TVKTEntry::toTxt() const {
  std::string line = _id + " = ";
  for (size_t i = 0; i < _value.size(); ++i) {
    if (i > 0) line += ", ";
    const std::string& v = _value[i];
    if (_type == VKT_TYPE_NUMBER) {
      // Whole numbers lose their "%#.9g" tail; anything else is kept as held.
      int whole = StringToInt(v);
      // A value held as "12.0000000" converts to 12 both ways and is written as "12"; "0.5" gives
      // 0 against 0.5 and stays as held.
      if (static_cast<float>(whole) == StringToFloat(v)) line += IntToString(whole);
      else line += v;
    } else {
      line += "\"" + v + "\"";
    }
  }
  return line;
}

void TVKTEntry::setValue(const std::string& text, int index) {
  if (index < 0) return;
  size_t place = static_cast<size_t>(index);
  if (_value.size() <= place) {
    std::vector<std::string> grown = createArray(index + 1);
    for (size_t i = 0; i < _value.size(); ++i) grown[i] = _value[i];
    _value = std::move(grown);
  }
  _value[place] = text;
}

std::vector<std::string> TVKTEntry::createArray(int length) const {
  return std::vector<std::string>(length > 0 ? static_cast<size_t>(length) : 0);
}

// --- Groups ----------------------------------------------------------------------------

std::string TVKTGroup::save(const std::string& indent) const {
  std::string text;
  // A group without a name gets no braces, so its entries and sub-groups are read back as part of
  // the group around it.
  bool named = !_id.empty();
  if (named) text += indent + _id + " {\n";
  if (_listaWpisow.IsEmpty()) text += "\n";
  // Entries go before sub-groups, whatever order the file had them in. Each needs its line end,
  // because readBody stores an entry only when it meets one.
  for (const Ref<TVKTEntry>& e : _listaWpisow) text += indent + "\t" + e->toTxt() + "\n";
  for (const Ref<TVKTGroup>& g : _listaGrup) text += g->save(indent + "\t");
  if (named) text += indent + "}\n\n";
  return text;
}

void TVKTGroup::showGroup(const std::string& indent) const {
  PrintLine(indent + _id + "{");
  if (_listaWpisow.IsEmpty()) PrintLine("");
  for (const Ref<TVKTEntry>& e : _listaWpisow) PrintLine(indent + "\t" + e->toTxt());
  for (const Ref<TVKTGroup>& g : _listaGrup) g->showGroup(indent + "\t");
  PrintLine(indent + "}");
}

// The reader appends groups without looking for an earlier namesake, so a second group of the same
// name is kept and saved again, but no path reaches it. Null when nothing matches.
Ref<TVKTGroup> TVKTGroup::getGroup(const std::string& name) const {
  std::string wanted = UpperCaseText(name);
  for (const Ref<TVKTGroup>& g : _listaGrup)
    if (UpperCaseText(g->_id) == wanted) return g;
  return nullptr;
}

Ref<TVKTEntry> TVKTGroup::getEntry(const std::string& name) const {
  std::string wanted = UpperCaseText(name);
  for (const Ref<TVKTEntry>& e : _listaWpisow)
    if (UpperCaseText(e->_id) == wanted) return e;
  return nullptr;
}

void TVKTGroup::setStringEntry(const std::string& name, const std::string& text, int index) {
  // An existing entry keeps its kind: a number entry set with a text stays a number.
  if (Ref<TVKTEntry> e = getEntry(name)) e->setValue(text, index);
  else _addEntry(name, text, index)->_type = VKT_TYPE_STRING;
}

// The number is held as text, and toTxt shortens it on writing. An entry that already exists as a
// string stays one, so the number is then written in quotes.
void TVKTGroup::setFloatEntry(const std::string& name, float number, int index) {
  std::string text = FloatToString(number);
  if (Ref<TVKTEntry> e = getEntry(name)) e->setValue(text, index);
  else _addEntry(name, text, index)->_type = VKT_TYPE_NUMBER;
}

Ref<TVKTEntry> TVKTGroup::_addEntry(const std::string& name, const std::string& text, int index) {
  auto e = NewInstance<TVKTEntry>();
  e->_id = name;
  e->setValue(text, index);
  _listaWpisow.AddLast(e);
  return e;
}

// --- The file --------------------------------------------------------------------------

TVKTFile::TVKTFile() : _grupa(NewInstance<TVKTGroup>()) {}

bool TVKTFile::save(const std::string& path) {
  std::string why;
  if (TryWriteTextFile(path, saveText(), &why)) return true;
  std::fprintf(stderr, "%s\n", why.c_str());
  std::fflush(stderr);
  return false;
}

std::string TVKTFile::saveText() const {
  // The root's own entries are never written.
  std::string text;
  for (const Ref<TVKTGroup>& g : _grupa->_listaGrup) text += g->save("");
  return text;
}

void TVKTFile::Load(const std::string& path) {
  _path = path;
  _realPath = GetAbsolutePath(path);
  // A folder in the file's place, or a file that refuses to be read (its rights), reads
  // as missing rather than ending the program: a settings or profile file must never
  // keep the game from starting.
  std::string text;
  if (GetPathKind(path) != 1 || !TryReadTextFile(path, text)) {
    errorMsg("Nie znaleziono pliku : " + path);
    return;
  }
  LoadText(text);
}

// The tree is replaced only at the very end: an empty text, unbalanced braces or too deep a
// nesting leave _grupa as it was, though _txt already holds the new text.
void TVKTFile::LoadText(const std::string& text) {
  _txt = text;
  if (_txt.empty()) return;
  checkTxt();
  // This has to come before the reading, because readBody reports no brace errors: a group left
  // open ends with the text, and a surplus "}" would end the root early and drop the rest.
  if (!checkGroups()) return;
  Ref<TVKTGroup> root = readAll(_txt, "MAINGROUP");
  if (!root) {
    errorMsg("Zbyt gleboko zagniezdzone grupy! - " + IntToString(VKT_MAX_GROUP_DEPTH));
    return;
  }
  _grupa = root;
}

void TVKTFile::checkTxt() {
  if (!_txt.empty() && _txt.back() == '}') _txt += "\n";
}

int TVKTFile::checkGroups() {
  int opened = 0;
  int closed = 0;
  bool inQuotes = false;
  for (char c : _txt) {
    if (c == '"') inQuotes = !inQuotes;
    else if (!inQuotes && c == '{') ++opened;
    else if (!inQuotes && c == '}') ++closed;
  }
  if (opened == closed) return 1;
  errorMsg("Blad nawiasow klamrowych! \"{\" - " + IntToString(opened) + " \"}\" - " +
           IntToString(closed));
  return 0;
}

Ref<TVKTGroup> TVKTFile::readAll(const std::string& text, const std::string& groupName) {
  bool tooDeep = false;
  // The whole recursion shares one flag. Once it is set every level returns at once, and the
  // half-built tree is dropped here, so the caller gets a whole tree or Null.
  Ref<TVKTGroup> root = readBody(text, 0, groupName, 0, tooDeep);
  return tooDeep ? nullptr : root;
}

// One group's body from `start`; _pos ends up relative to `start`, as if the body had
// been handed over as its own text. Quotes mean nothing here.
Ref<TVKTGroup> TVKTFile::readBody(const std::string& text, size_t start,
                                  const std::string& name, int depth, bool& tooDeep) {
  auto group = NewInstance<TVKTGroup>();
  group->_id = name;
  // What the current line holds so far: a sub-group's name or an entry. A line
  // without "=" is not dropped and joins whatever the next line starts.
  std::string pending;
  bool sawEquals = false;
  size_t i = start;
  while (i < text.size()) {
    char c = text[i];
    if (c == '{') {
      // The depth is that of the group being read, 0 for the root. So 64 groups may stand inside
      // one another, and the brace of the 65th stops the reading.
      if (depth >= VKT_MAX_GROUP_DEPTH) {
        tooDeep = true;
        return group;
      }
      size_t bodyStart = i + 1;
      // The name may stand on a line above its brace, since a line end without "=" leaves pending
      // alone: "foo", a line end and "bar {" name the group "foobar".
      Ref<TVKTGroup> sub = readBody(text, bodyStart, TrimBlanks(pending), depth + 1, tooDeep);
      if (tooDeep) return group;
      group->_listaGrup.AddLast(sub);
      // The sub-group's _pos counts from bodyStart. With "{" at 2 and its "}" at 4, bodyStart is
      // 3, _pos is 4 + 1 - 3 = 2, and reading goes on at 5, just past the "}".
      i = bodyStart + static_cast<size_t>(sub->_pos);
      pending.clear();
      sawEquals = false;
      continue;
    }
    if (c == '}') {
      group->_pos = static_cast<int>(i + 1 - start);
      return group;
    }
    if (c == '\n') {
      // Only a line end stores an entry, so each entry has to finish its own line.
      if (sawEquals) {
        group->_listaWpisow.AddLast(readEntry(TrimBlanks(pending)));
        pending.clear();
        sawEquals = false;
      }
      ++i;
      continue;
    }
    if (c == '=') sawEquals = true;
    pending += c;
    ++i;
  }
  group->_pos = static_cast<int>(text.size() - start);
  return group;
}

Ref<TVKTEntry> TVKTFile::readEntry(const std::string& entryText) {
  auto entry = NewInstance<TVKTEntry>();
  std::vector<std::string> sides = Split(entryText, "=");
  entry->_id = sides.empty() ? "" : TrimBlanks(sides[0]);
  // Whatever follows a second "=" is lost.
  std::string valueText = sides.size() > 1 ? sides[1] : "";
  // For "id =" Split drops the empty last part, so the value text is empty: the entry becomes a
  // string with no values at all.
  std::string trimmed = TrimBlanks(valueText);
  // The first character after the blanks decides the kind of the whole entry. In 'size = 5, "x"'
  // the 5 makes it a number entry, and the second value keeps its quotes.
  bool number = !trimmed.empty() &&
                ((trimmed[0] >= '0' && trimmed[0] <= '9') || trimmed[0] == '-');
  entry->_type = number ? VKT_TYPE_NUMBER : VKT_TYPE_STRING;
  for (const std::string& raw : SplitOutsideQuotes(valueText, ",")) {
    if (number) {
      entry->_value.push_back(raw);
    } else {
      // The writer's shape is a blank, a quote, the text and a quote.
      int length = TextLength(raw);
      // A blank and "ab" in quotes make 5 characters, of which those at 2 and 3 are kept. A blank
      // and two quotes make 3 and give the empty text.
      entry->_value.push_back(length < 3 ? std::string() : SliceString(raw, 2, length - 1));
    }
  }
  return entry;
}

std::string TVKTFile::myTrim(const std::string& text) {
  return ReplaceAll(TrimBlanks(text), "*", "0");
}

Ref<TVKTGroup> TVKTFile::getGroupSet(const std::vector<std::string>& parts) {
  Ref<TVKTGroup> group = _grupa;
  // The last part names the entry, so the walk stops before it: for "a::b::c" groups a and b are
  // found or made, and b is returned.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    Ref<TVKTGroup> next = group->getGroup(parts[i]);
    if (!next) {
      next = NewInstance<TVKTGroup>();
      next->_id = parts[i];
      group->_listaGrup.AddLast(next);
    }
    group = next;
  }
  return group;
}

Ref<TVKTGroup> TVKTFile::getGroup(const std::vector<std::string>& parts) {
  Ref<TVKTGroup> group = _grupa;
  // The same walk as getGroupSet but without making groups, so reading an absent path gives Null
  // and never changes what save writes.
  for (size_t i = 0; group && i + 1 < parts.size(); ++i) group = group->getGroup(parts[i]);
  return group;
}

void TVKTFile::setString(const std::string& path, const std::string& text, int index) {
  std::vector<std::string> parts = Split(path, "::");
  // An empty path splits into no parts, and back() below needs one. A negative index is turned
  // away before getGroupSet runs, so a refused call leaves no new groups behind.
  if (parts.empty() || index < 0) return;
  Ref<TVKTGroup> group = parts.size() == 1 ? _grupa : getGroupSet(parts);
  group->setStringEntry(parts.back(), text, index);
}

void TVKTFile::setFloat(const std::string& path, float number, int index) {
  std::vector<std::string> parts = Split(path, "::");
  if (parts.empty() || index < 0) return;
  Ref<TVKTGroup> group = parts.size() == 1 ? _grupa : getGroupSet(parts);
  group->setFloatEntry(parts.back(), number, index);
}

std::string TVKTFile::getString(const std::string& path, int index) {
  std::vector<std::string> parts = Split(path, "::");
  if (parts.empty() || index < 0) return "";
  Ref<TVKTGroup> group = getGroup(parts);
  if (!group) return "";
  Ref<TVKTEntry> entry = group->getEntry(parts.back());
  // A missing group, entry or index reads just like an empty value, so callers cannot tell them
  // apart.
  if (!entry || static_cast<size_t>(index) >= entry->_value.size()) return "";
  return entry->_value[static_cast<size_t>(index)];
}

float TVKTFile::getFloat(const std::string& path, int index, int dump) {
  if (dump != 0) {
    if (Ref<TVKTGroup> group = getGroup(Split(path, "::"))) group->showGroup("");
  }
  return StringToFloat(getString(path, index));
}

void TVKTFile::printAll() { _grupa->showGroup(""); }

void TVKTFile::errorMsg(const std::string& message) {
  PrintLine("Napotkano problem : " + message);
}

Ref<TVKTFile> LoadDataFile(const std::string& path) {
  // The constructor has already made an empty root, so the getters work even when Load fails and
  // returns early.
  auto file = NewInstance<TVKTFile>();
  file->Load(path);
  return file;
}

Ref<TVKTFile> NewDataFile() { return NewInstance<TVKTFile>(); }
