// Layout scripts: the tokenizer, the declaration reader, the property keys, the Lua
// hook, and the layout's per-frame update and drawing.
#include "gui/gui.h"

#include "app/global_snd.h"
#include "app/globals.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_split.h"
#include "datafiles/text_table.h"
#include "gui/font_cache.h"
#include "platform/core.h"
#include "platform/files.h"
#include "platform/lua_host.h"
#include "platform/strings.h"

// Turns a layout script into elements that can be updated, drawn and asked for clicks. LoadMe
// reads the file, parseTokens cuts it into the tokens list, and readObjects consumes that list
// from the front, handing each declaration to its own reader. Entries become property sets, the
// first being the standard one, and the sets become an element. Places and pins are settled once
// the declarations are read. After that update comes first and clickedItem, overItem and draw
// follow; the answers hold until the next visible update.
void GuiError(const std::string& message) { PrintLine("ERROR: " + message); }

Ref<TGuiEntry> NewGuiEntry(const std::string& name, const std::string& value) {
  auto entry = NewInstance<TGuiEntry>();
  entry->name = name;
  entry->value = value;
  return entry;
}

Ref<TGui> LoadGui(const std::string& path) {
  auto gui = NewInstance<TGui>();
  gui->LoadMe(path);
  return gui;
}

TGui::~TGui() {
  // An element pinned to itself holds itself in its own list.
  for (const auto& element : *objects) element->objects->Clear();
}

// --- Small operations ----------------------------------------------------------------

void TGui::setGuiAlpha(float a) {
  for (const auto& element : *objects) element->alpha = a;
}

void TGui::setLuaUpdate(int on) { mustUpdateLua = on; }

void TGui::printObjects() {
  for (const auto& element : *objects) PrintLine("ob.id = " + element->id);
}

void TGui::show() { visible = 1; }
void TGui::hide() { visible = 0; }
void TGui::clear() {}
void TGui::GetTextRGBData() {}

Ref<TGuiObject> TGui::GetObject(const std::string& name) {
  const std::string wanted = UpperCaseText(name);
  for (const auto& element : *objects)
    if (UpperCaseText(element->id) == wanted) return element;
  return nullptr;
}

// The first class of a name wins, so a later one with the same name has no effect. Only classes
// declared earlier in the script are found, since the lookup runs while the script is read.
Ref<TProperties> TGui::GetPropertiesClass(const std::string& name) {
  const std::string wanted = UpperCaseText(name);
  for (const auto& set : *propClasses)
    if (UpperCaseText(set->id) == wanted) return set;
  return nullptr;
}

// --- Tokens --------------------------------------------------------------------------

void TGui::AddToken() {
  const std::string text = TrimBlanks(txt);
  // A blank-only text is kept and trimmed away with the next token; inside quotes the
  // separator is simply dropped.
  if (text.empty() || quote) return;
  auto token = NewInstance<TGuiTOken>();
  token->line = line;
  token->txt = text;
  tokens->AddLast(token);
  txt.clear();
}

// Blanks, line ends and ';' end a token only outside quotes, and the quotes themselves are left
// out: GFX = "a b.png"; gives GFX, = and a b.png. Since '=' and '{' are ordinary characters here,
// they need a separator on both sides; GFX=a.png would be one token. An empty pair of quotes gives
// no token at all.
void TGui::parseTokens(const std::string& text) {
  tokens = NewList<TGuiTOken>();
  txt.clear();
  line = 1;
  quote = 0;
  for (const char c : text) {
    switch (c) {
      case ' ':
        if (quote) txt += c;
        else AddToken();
        break;
      case '\n':
        AddToken();
        line++;
        break;
      case ';':
        AddToken();
        break;
      case '"':
        quote = !quote;
        break;
      default:
        txt += c;
    }
  }
}

// --- Declarations --------------------------------------------------------------------

namespace {

// RanOut means the tokens ended and nothing has been reported yet; Failed means a message is
// already out. Callers need the difference to avoid a second message for the same declaration.
enum class ReadResult { Ok, RanOut, Failed };

}  // namespace

// Reads entries up to the block's "}". Running out inside a nested block is reported
// once, for the innermost block; the declaration says what it says about its own.
static ReadResult ReadBlock(TGui& gui, const Ref<TList<TGuiEntry>>& entries) {
  auto& tokens = *gui.tokens;
  while (true) {
    auto token = tokens.RemoveFirst();
    if (!token) return ReadResult::RanOut;
    if (token->txt == "}") return ReadResult::Ok;
    // Keys are upper-cased here because ReadPropertiesOnly and ActionCode compare them exactly;
    // values keep their case.
    const std::string name = UpperCaseText(token->txt);
    auto op = tokens.RemoveFirst();
    if (!op) return ReadResult::RanOut;
    if (op->txt == "=") {
      auto value = tokens.RemoveFirst();
      if (!value) return ReadResult::RanOut;
      entries->AddLast(NewGuiEntry(name, value->txt));
    } else if (op->txt == "{") {
      // OVER { RGB = "255 0 0" } arrives here with the name OVER. The inner call reads RGB, = and
      // the value, then takes the "}", so this loop goes on behind the block. The value needs its
      // quotes, or it would be three tokens.
      auto block = NewInstance<TGuiBlock>();
      block->name = name;
      const ReadResult inner = ReadBlock(gui, block->entrys);
      if (inner == ReadResult::RanOut) {
        GuiError("Not enough tokens in line " + IntToString(op->line) + "!");
        return ReadResult::Failed;
      }
      if (inner == ReadResult::Failed) return ReadResult::Failed;
      entries->AddLast(block);
    } else {
      GuiError("Expected '=' or '{' but " + op->txt + " found in line " + IntToString(op->line) +
               "!");
      return ReadResult::Failed;
    }
  }
}

Ref<TList<TGuiEntry>> TGui::readEntrys() {
  auto entries = NewList<TGuiEntry>();
  return ReadBlock(*this, entries) == ReadResult::Ok ? entries : nullptr;
}

// A word that starts no declaration is skipped. That is also how reading recovers from a broken
// one: the tokens it took stay taken, and the rest is passed over until the next keyword.
void TGui::readObjects() {
  while (tokens && !tokens->IsEmpty()) {
    const std::string word = UpperCaseText(tokens->RemoveFirst()->txt);
    if (word == "OBJECT") addObject();
    else if (word == "PROPCLASS") addPropClass();
    else if (word == "LUASCRIPT") addScript();
  }
  // Both wait for the whole script, so that an element can be pinned to one declared after it.
  // Places come first, because an aligned element reads the rectangle of its target.
  CheckObjectsDims();
  CheckObjectsPins();
}

void TGui::addObject() {
  if (tokens->Count() <= 2) {
    GuiError("Not enough tokens in object declaration!");
    return;
  }
  const std::string name = UpperCaseText(tokens->RemoveFirst()->txt);
  tokens->RemoveFirst();  // the opening "{", taken on trust
  auto entries = NewList<TGuiEntry>();
  const ReadResult result = ReadBlock(*this, entries);
  if (result == ReadResult::RanOut) {
    GuiError("No data for object '" + name + "'!");
    return;
  }
  if (result != ReadResult::Ok) return;
  auto sets = ReadProperties(entries);
  // Only the standard set gets defaults. The other sets keep their gaps, which drawing fills from
  // the standard set.
  CheckStandardData(sets.front());
  GiveObjectData(name, sets);
}

void TGui::addPropClass() {
  if (tokens->Count() <= 2) return;
  const std::string name = tokens->RemoveFirst()->txt;
  tokens->RemoveFirst();
  auto entries = readEntrys();
  if (!entries) return;
  auto sets = ReadProperties(entries);
  // Only the standard set is kept: an OVER or CLICK inside a class is read and dropped. No
  // defaults are filled in, so a value the class lacks stays missing in the sets that copy it.
  sets.front()->id = name;
  addPropertiesClassToList(sets.front());
}

void TGui::addPropertiesClassToList(const Ref<TProperties>& set) { propClasses->AddLast(set); }

void TGui::addScript() {
  if (tokens->IsEmpty()) return;
  const std::string path = StripQuotes(tokens->RemoveFirst()->txt);
  // Compiled from its own bytes: a text in it keeps the length it has in the file.
  auto luaClass = TLuaClass::Create(ReadFileBytes(path));
  luaObject = TLuaObject::Create(luaClass, nullptr);
  // Runs in the middle of reading: elements declared below the script do not exist yet, and those
  // above it have not been placed. A later LUASCRIPT replaces luaObject.
  if (luaObject) luaObject->Invoke("start");
}

// --- Property sets -------------------------------------------------------------------

std::vector<Ref<TProperties>> TGui::ReadProperties(const Ref<TList<TGuiEntry>>& entries) {
  // The standard set comes first, and callers rely on sets.front(). A state can be a block or the
  // name of a class: GFX = a.png, OVER { ... } and CLICK = BIG, with BIG a known class, give three
  // sets: standard, OVER and CLICK.
  std::vector<Ref<TProperties>> sets;
  auto standard = NewInstance<TProperties>();
  ReadPropertiesOnly(standard, entries);
  sets.push_back(standard);
  for (const auto& entry : *entries) {
    if (auto block = DowncastObject<TGuiBlock>(entry)) {
      auto set = NewInstance<TProperties>();
      ReadPropertiesOnly(set, block->entrys);
      // After the keys, so that a class the block names cannot change which state it is.
      set->action = ActionCode(block->name);
      sets.push_back(set);
      continue;
    }
    const int action = ActionCode(entry->name);
    if (action == ACTION_STANDARD) continue;
    auto cls = GetPropertiesClass(entry->value);
    if (!cls) {
      GuiError("Couldn't find properties class '" + entry->value + "'!");
      continue;
    }
    // A copy, since setting the action on the class itself would change it for its other users.
    auto set = CopyProperties(cls);
    set->action = action;
    sets.push_back(set);
  }
  return sets;
}

namespace {

float Part(const std::vector<std::string>& parts, size_t i) {
  return i < parts.size() ? StringToFloat(parts[i]) : 0.0f;
}

}  // namespace

int TGui::GetObjectAlign(const std::string& value) {
  const std::string v = UpperCaseText(value);
  if (v == "LEFT") return 1;
  if (v == "UP") return 2;
  if (v == "DOWN") return 3;
  if (v == "RIGHT") return 4;
  return 0;
}

Ref<TImg> TGui::GetObjectGFX(const std::string& value) {
  auto img = GetGfx(value, -1);
  CentreImgPivot(img);
  return img;
}

Ref<TDim> TGui::GetObjectDim(const std::string& value) {
  const auto parts = Split(value, " ");
  return NewDimRect(Part(parts, 0), Part(parts, 1), Part(parts, 2), Part(parts, 3));
}

Ref<TRGB> TGui::GetObjectRGB(const std::string& value) {
  const auto parts = Split(value, " ");
  auto channel = [&parts](size_t i) {
    // A missing channel counts as full: "200 100" gives 200, 100, 255.
    return i < parts.size() ? static_cast<float>(StringToInt(parts[i])) : 255.0f;
  };
  return NewRGB(channel(0), channel(1), channel(2));
}

Ref<TShadow> TGui::GetObjectShadowData(const std::string& value) {
  const auto parts = Split(value, " ");
  const float a = Part(parts, 2);
  // "2 3 0.5" is an offset of (2, 3) at half strength. A missing third number reads as 0, so "2 3"
  // means no shadow.
  if (a == 0) return nullptr;
  auto shadow = NewInstance<TShadow>();
  shadow->x = parts.size() > 0 ? static_cast<float>(StringToInt(parts[0])) : 0;
  shadow->y = parts.size() > 1 ? static_cast<float>(StringToInt(parts[1])) : 0;
  shadow->a = a;
  return shadow;
}

Ref<TScale> TGui::GetObjectScaleData(const std::string& value, const Ref<TScale>& current) {
  const auto parts = Split(value, " ");
  if (parts.size() < 2) return current;
  return NewScale(StringToFloat(parts[0]), StringToFloat(parts[1]));
}

Ref<TScale> TGui::GetTextScaleData(const std::string& value, const Ref<TScale>& current) {
  return GetObjectScaleData(value, current);
}

std::string TGui::GetObjectTextData(const std::string& value) {
  // A reference needs at least four characters between the brackets: "[abcd]" has length 6 and
  // goes to TextRef, "[abc]" has 5 and stays plain text.
  if (TextLength(value) > 5 && StartsWith(value, "[") && EndsWith(value, "]")) return TextRef(value);
  return value;
}

Ref<TImageFont> TGui::GetObjectFontData(const std::string& value) {
  const auto parts = Split(value, "|");
  if (parts.size() < 2) return nullptr;
  return GetFont(parts[0], StringToInt(parts[1]));
}

// Keys apply in the order written. For colours, scales and the like PROPCLASS fills only gaps and
// a later key replaces the class's value, so the set's own RGB wins on either side of it.
// STEPDELTA must come after PROPCLASS, because copyFromProperties overwrites stepP.
void TGui::ReadPropertiesOnly(const Ref<TProperties>& set, const Ref<TList<TGuiEntry>>& entries) {
  for (const auto& entry : *entries) {
    if (DowncastObject<TGuiBlock>(entry)) continue;
    const std::string& key = entry->name;
    const std::string& value = entry->value;
    if (key == "PROPCLASS") {
      if (auto cls = GetPropertiesClass(value)) set->copyFromProperties(cls);
    } else if (key == "GFX") {
      set->img = GetObjectGFX(value);
    } else if (key == "POSITION") {
      set->dim = GetObjectDim(value);
    } else if (key == "ADDDIM") {
      set->addDim = GetObjectDim(value);
    } else if (key == "ALIGN") {
      set->dimAlign = GetObjectAlign(value);
    } else if (key == "PINTO") {
      set->pinToString = value;
    } else if (key == "RGB") {
      set->rgb = GetObjectRGB(value);
    } else if (key == "SCALE") {
      set->scale = GetObjectScaleData(value, set->scale);
    } else if (key == "ALPHA") {
      set->alpha = NewAlpha(StringToFloat(value));
    } else if (key == "TXT") {
      set->txt = GetObjectTextData(value);
    } else if (key == "FONT") {
      // Without "|" and a size the set has no font, whatever a class gave it before.
      set->font = GetObjectFontData(value);
    } else if (key == "TEXTRGB") {
      set->tRgb = GetObjectRGB(value);
    } else if (key == "TEXTALPHA") {
      set->tAlpha = NewAlpha(StringToFloat(value));
    } else if (key == "TEXTSCALE") {
      set->tScale = GetTextScaleData(value, set->tScale);
    } else if (key == "TEXTSHADOW") {
      set->tShadow = GetObjectShadowData(value);
    } else if (key == "TEXTOUTLINE") {
      set->outRgb = GetObjectRGB(value);
    } else if (key == "TEXTADDDIM") {
      set->textAddDim = GetObjectDim(value);
    } else if (key == "STEPDELTA") {
      set->stepP = StringToFloat(value);
    } else if (key == "LUAONCLICK") {
      set->onClick = value;
    } else if (key == "LUAONOVER") {
      set->onOver = value;
    }
  }
}

void TGui::CheckStandardData(const Ref<TProperties>& set) {
  if (!set->rgb) set->rgb = NewRGB(255, 255, 255);
  if (!set->scale) set->scale = NewScale(1, 1);
  if (!set->alpha) set->alpha = NewAlpha(1);
  if (!set->addDim) set->addDim = NewDim(0, 0);
  // An element without text gets no text defaults, so a state that brings its own text may find
  // none in the standard set either. The text drawing therefore has to test for Null.
  if (set->txt.empty()) return;
  if (!set->tScale) set->tScale = NewScale(1, 1);
  if (!set->tAlpha) set->tAlpha = NewAlpha(1);
  if (!set->tRgb) set->tRgb = NewRGB(255, 255, 255);
}

void TGui::CheckPropertiesArray(const Ref<TGuiObject>& element,
                                const std::vector<Ref<TProperties>>& sets) {
  element->properties = sets;
}

void TGui::GiveObjectData(const std::string& name, const std::vector<Ref<TProperties>>& sets) {
  auto element = NewInstance<TGuiObject>();
  element->standardProps = sets.front();
  element->actProps = sets.front();
  CheckPropertiesArray(element, sets);
  element->id = name;
  // The blend speed comes from the standard set alone; a STEPDELTA inside a state block does not
  // change it.
  element->stepDelta = sets.front()->stepP;
  element->InitDim();
  objects->AddLast(element);
}

void TGui::CheckObjectsDims() {
  for (const auto& element : *objects) element->InitObject();
}

void TGui::CheckObjectsPins() {
  for (const auto& element : *objects) {
    const std::string& target = element->standardProps->pinToString;
    // Pins are settled in declaration order. An aligned element takes its target's rectangle as it
    // stands now, so a target that is itself pinned has to be declared first for its final place
    // to count.
    if (!target.empty()) element->PinMeTo(GetObject(UpperCaseText(target)));
  }
}

// --- Every frame ---------------------------------------------------------------------

void TGui::update() {
  // A hidden layout keeps over and click as its last visible update left them.
  if (!visible) return;
  over = click = holded = nullptr;
  for (const auto& element : *objects) {
    element->update();
    // Where elements overlap, the last one in the list is reported; it is also the one drawn on
    // top.
    if (element->over) over = element;
    if (element->clicked) click = element;
  }
  if (click && clickSound && globalSnd) globalSnd->click();
}

void TGui::VectorMe(float dx, float dy, float t) {
  for (const auto& element : *objects) element->VectorMe(dx, dy, t);
}

int TGui::clickedItem(const std::string& name) {
  return click && UpperCaseText(click->id) == UpperCaseText(name) ? 1 : 0;
}

int TGui::overItem(const std::string& name) {
  return over && UpperCaseText(over->id) == UpperCaseText(name) ? 1 : 0;
}

void TGui::draw() {
  if (!visible) return;
  for (const auto& element : *objects) element->draw();
}

// --- Loading -------------------------------------------------------------------------

namespace {

// The script's folder is the current folder while it is read; the caller's comes back
// however the reading ends.
class ScriptFolder {
 public:
  ScriptFolder(TGui& gui, const std::string& scriptPath) : gui_(gui) {
    gui_.remPath = GetAbsolutePath(GetCurrentFolder());
    const std::string folder = GetPathFolder(scriptPath);
    if (!folder.empty()) SetCurrentFolder(folder);
  }
  ~ScriptFolder() { SetCurrentFolder(gui_.remPath); }
  ScriptFolder(const ScriptFolder&) = delete;
  ScriptFolder& operator=(const ScriptFolder&) = delete;

 private:
  TGui& gui_;
};

}  // namespace

void TGui::LoadMe(const std::string& path) {
  // The file is read before the folder changes, as a relative path is meant from the caller's
  // folder. With langCode "en", "menu_#LANG#.txt" reads menu_en.txt.
  LoadMeFromText(path, ReadByteTextFile(ReplaceAll(path, "#LANG#", langCode)));
}

void TGui::LoadMeFromText(const std::string& path, const std::string& text) {
  myPath = ReplaceAll(path, "#LANG#", langCode);
  // Must live until readObjects is done: pictures, fonts and the Lua script are loaded there, by
  // names relative to this folder.
  ScriptFolder folder(*this, myPath);
  parseTokens(text);
  readObjects();
}
