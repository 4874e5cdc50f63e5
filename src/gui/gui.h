// A screen's GUI read from its layout script: elements, reusable property classes and
// the small Lua script a layout may name.
#pragma once

#include <string>

#include "gui/gui_object.h"
#include "platform/list.h"
#include "platform/object.h"

class TLuaObject;

class TGuiTOken : public TObject {
 public:
  int line = 0;  // the line the token ended on, from 1
  std::string txt;
};

// NAME = value.
class TGuiEntry : public TObject {
 public:
  std::string name;  // upper-cased
  std::string value;
};

// NAME { ... }.
class TGuiBlock : public TGuiEntry {
 public:
  Ref<TList<TGuiEntry>> entrys = NewList<TGuiEntry>();
};

Ref<TGuiEntry> NewGuiEntry(const std::string& name, const std::string& value);

class TGui : public TObject {
 public:
  ~TGui() override;
  Ref<TList<TGuiObject>> objects = NewList<TGuiObject>();
  Ref<TList<TProperties>> propClasses = NewList<TProperties>();
  Ref<TGuiObject> over;   // under the pointer after the last update
  Ref<TGuiObject> click;  // clicked in the last update
  Ref<TGuiObject> holded;
  int visible = 1;
  std::string id;
  Ref<TList<TGuiTOken>> tokens;  // still to be read
  std::string txt;               // the token being built
  int line = 0;
  int quote = 0;
  std::string myPath;
  int mustUpdateLua = 0;
  Ref<TLuaObject> luaObject;
  std::string remPath;
  // A reported click plays the click sound; the map screen's layout sets 0, as its
  // clicks make sounds of their own.
  int clickSound = 1;

  virtual void setGuiAlpha(float a);
  virtual void setLuaUpdate(int on);
  virtual void printObjects();
  virtual void show();
  virtual void hide();
  virtual void parseTokens(const std::string& text);
  // The entries of a block up to its "}"; Null when the block is dropped.
  virtual Ref<TList<TGuiEntry>> readEntrys();
  virtual Ref<TGuiObject> GetObject(const std::string& name);
  virtual Ref<TProperties> GetPropertiesClass(const std::string& name);
  virtual int GetObjectAlign(const std::string& value);
  virtual Ref<TImg> GetObjectGFX(const std::string& value);
  virtual Ref<TDim> GetObjectDim(const std::string& value);
  virtual Ref<TRGB> GetObjectRGB(const std::string& value);
  virtual Ref<TShadow> GetObjectShadowData(const std::string& value);
  virtual Ref<TScale> GetObjectScaleData(const std::string& value, const Ref<TScale>& current);
  virtual std::string GetObjectTextData(const std::string& value);
  virtual Ref<TImageFont> GetObjectFontData(const std::string& value);
  virtual Ref<TScale> GetTextScaleData(const std::string& value, const Ref<TScale>& current);
  virtual void GetTextRGBData();
  virtual void ReadPropertiesOnly(const Ref<TProperties>& set, const Ref<TList<TGuiEntry>>& entries);
  virtual std::vector<Ref<TProperties>> ReadProperties(const Ref<TList<TGuiEntry>>& entries);
  virtual void CheckObjectsPins();
  virtual void CheckObjectsDims();
  virtual void CheckPropertiesArray(const Ref<TGuiObject>& element,
                                    const std::vector<Ref<TProperties>>& sets);
  virtual void CheckStandardData(const Ref<TProperties>& set);
  virtual void addPropertiesClassToList(const Ref<TProperties>& set);
  virtual void addObject();
  virtual void addPropClass();
  virtual void addScript();
  virtual void AddToken();
  virtual void GiveObjectData(const std::string& name, const std::vector<Ref<TProperties>>& sets);
  virtual void readObjects();
  virtual void update();
  virtual void VectorMe(float dx, float dy, float t);
  virtual int clickedItem(const std::string& name);
  virtual int overItem(const std::string& name);
  virtual void draw();
  virtual void clear();
  virtual void LoadMe(const std::string& path);

  // Reads a script's text as if it were the file at path: the folder of path is the
  // current folder while it is read. LoadMe gives it the file's text; tests and the
  // fuzzer give their own.
  void LoadMeFromText(const std::string& path, const std::string& text);
};

// Never Null: a script that holds nothing usable gives a layout without elements.
Ref<TGui> LoadGui(const std::string& path);

// "ERROR: " and the message on standard output.
void GuiError(const std::string& message);
