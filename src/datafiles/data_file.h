// Key/value data files: nested groups in braces holding "id = value, value" entries,
// the one text format of every data, settings and profile file, read into a tree.
#pragma once

#include <string>
#include <vector>

#include "platform/list.h"
#include "platform/object.h"

inline constexpr int VKT_TYPE_STRING = 0;
inline constexpr int VKT_TYPE_NUMBER = 1;

// Deeper nesting than this makes a file read as empty: the reader recurses once per
// group, and a crafted file must not overflow the stack.
inline constexpr int VKT_MAX_GROUP_DEPTH = 64;

class TVKTEntry : public TObject {
 public:
  std::string _id;
  std::vector<std::string> _value;
  int _type = VKT_TYPE_STRING;

  // "id = v1, v2": strings quoted, numbers by the whole-number rule.
  virtual std::string toTxt() const;
  // Grows the values to index + 1 places ("" between) when needed; a negative index
  // does nothing.
  virtual void setValue(const std::string& text, int index);
  virtual std::vector<std::string> createArray(int length) const;
};

class TVKTGroup : public TObject {
 public:
  std::string _id;
  // Reader bookkeeping: just past this group's "}" in the text handed to it.
  int _pos = 0;
  TList<TVKTGroup> _listaGrup;
  TList<TVKTEntry> _listaWpisow;

  // The written form, every line prefixed by the indentation.
  virtual std::string save(const std::string& indent) const;
  // The diagnostic listing on standard output.
  virtual void showGroup(const std::string& indent) const;
  // Names compared without regard to letter case; the first match wins.
  virtual Ref<TVKTGroup> getGroup(const std::string& name) const;
  virtual Ref<TVKTEntry> getEntry(const std::string& name) const;
  virtual void setStringEntry(const std::string& name, const std::string& text, int index);
  virtual void setFloatEntry(const std::string& name, float number, int index);
  virtual Ref<TVKTEntry> _addEntry(const std::string& name, const std::string& text, int index);
};

class TVKTFile : public TObject {
 public:
  TVKTFile();

  Ref<TVKTGroup> _grupa;  // the root; "MAINGROUP" once text has been read
  std::string _path;
  std::string _realPath;
  std::string _txt;

  // Writes the tree to the path, replacing the file atomically. A save that fails (a
  // full disk, a folder in the file's place) leaves the old file whole, puts the reason
  // on standard error and gives false; the game goes on. The player's files are saved
  // through SaveUserFile (app/user_folders.h), which reports a failure to the player.
  virtual bool save(const std::string& path);
  virtual void Load(const std::string& path);
  // 1 when "{" and "}" outside double quotes balance in _txt, else the brace message.
  virtual int checkGroups();
  // A text ending in "}" gets a line end, so that nothing after it is lost.
  virtual void checkTxt();
  virtual Ref<TVKTGroup> readAll(const std::string& text, const std::string& groupName);
  virtual std::string myTrim(const std::string& text);
  virtual Ref<TVKTEntry> readEntry(const std::string& entryText);
  virtual Ref<TVKTGroup> getGroupSet(const std::vector<std::string>& parts);
  virtual void setString(const std::string& path, const std::string& text, int index = 0);
  virtual void setFloat(const std::string& path, float number, int index = 0);
  virtual std::string getString(const std::string& path, int index = 0);
  virtual float getFloat(const std::string& path, int index = 0, int dump = 0);
  virtual Ref<TVKTGroup> getGroup(const std::vector<std::string>& parts);
  virtual void printAll();
  // "Napotkano problem : " and the message on standard output.
  virtual void errorMsg(const std::string& message);

  // What Load does once the text is read: the same reader on a text held in memory.
  void LoadText(const std::string& text);
  // The text that save writes.
  std::string saveText() const;

 private:
  Ref<TVKTGroup> readBody(const std::string& text, size_t start, const std::string& name,
                          int depth, bool& tooDeep);
};

// Never Null: a missing or unreadable file gives an empty tree.
Ref<TVKTFile> LoadDataFile(const std::string& path);
Ref<TVKTFile> NewDataFile();
