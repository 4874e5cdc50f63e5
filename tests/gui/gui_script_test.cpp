// Layout scripts: what a script builds, what a faulty one reports, and how it goes on.
#include <gtest/gtest.h>

#include "gui/font_cache.h"
#include "gui_fixture.h"
#include "platform/font.h"
#include "platform/lua_host.h"
#include "platform/strings.h"

namespace gui_test {
namespace {

// Loads small layout scripts from a temporary folder and compares the elements, property sets and
// standard output that result. Most tests go through the fixture's Load, which writes the script,
// calls LoadGui and keeps the captured output in `printed`; a test that needs another path or
// expects an exception calls LoadGui itself. Pictures, text tables, Lua files and fonts have to be
// written first, because references to them are resolved while the script loads. The ids are
// joined in list order, so one string comparison shows which elements survived a fault and in what
// order.
std::string Names(const Ref<TGui>& gui) {
  std::string names;
  for (const auto& element : *gui->objects) names += (names.empty() ? "" : ",") + element->id;
  return names;
}

// Both expected strings are compared whole: an empty `printed` demands silence, and an empty
// `elements` demands that no element was built.
struct ScriptCase {
  const char* what;
  const char* script;
  const char* printed;   // standard output, exactly
  const char* elements;  // element names in order
};

class ScriptReading : public GuiTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptReading, BuildsTheElementsAndReportsEachFault) {
  const ScriptCase& c = GetParam();
  auto gui = Load("layout.gui", c.script);
  EXPECT_EQ(printed, c.printed) << c.what;
  EXPECT_EQ(Names(gui), c.elements) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptReading,
    ::testing::Values(
        ScriptCase{"an empty script", "", "", ""},
        ScriptCase{"names are upper-cased; any other word at the top is skipped",
                   "junk\nOBJECT play { TXT = Go }\nobject Quit {\nTXT = Stop\n}\n", "",
                   "PLAY,QUIT"},
        ScriptCase{"a missing '=' drops only its declaration",
                   "OBJECT a {\n TXT Hello\n}\nOBJECT b { TXT = x }\n",
                   "ERROR: Expected '=' or '{' but Hello found in line 2!\n", "B"},
        ScriptCase{"too few tokens after OBJECT", "OBJECT a {\n",
                   "ERROR: Not enough tokens in object declaration!\n", ""},
        ScriptCase{"a declaration without its closing brace",
                   "OBJECT ok { TXT = x }\nOBJECT a { TXT = x\n",
                   "ERROR: No data for object 'A'!\n", "OK"},
        ScriptCase{"a nested block without its closing brace names the line of its brace",
                   "OBJECT a {\nTXT = x\nOVER {\nALPHA = 1\n",
                   "ERROR: Not enough tokens in line 3!\n", ""},
        ScriptCase{"the last token needs a separator after it", "OBJECT a { TXT = x }",
                   "ERROR: No data for object 'A'!\n", ""},
        ScriptCase{"a state naming an unknown class loses only that set",
                   "OBJECT a { TXT = x OVER = Nope }\n",
                   "ERROR: Couldn't find properties class 'Nope'!\n", "A"},
        ScriptCase{"a class that fails is dropped without a word",
                   "PROPCLASS c { ALPHA = 1\n", "", ""},
        ScriptCase{"';' separates tokens like a blank", "OBJECT;a;{;TXT;=;x;};\n", "", "A"}));

// Quotes may open and close in the middle of a token: a"b c"d becomes "ab cd". Semicolons and line
// ends inside them vanish without leaving a blank, which joins "two;three" into "twothree".
TEST_F(GuiTest, QuotesKeepBlanksAndDropLineEndsAndSemicolons) {
  auto gui = Load("q.gui",
                  "OBJECT a { TXT = \"one two;three\nfour\" }\n"
                  "OBJECT b { TXT = a\"b c\"d }\n"
                  "OBJECT c\n{ TXT = \"x\"\n}\n");
  ASSERT_EQ(Names(gui), "A,B,C") << printed;
  EXPECT_EQ(gui->GetObject("a")->standardProps->txt, "one twothreefour");
  EXPECT_EQ(gui->GetObject("b")->standardProps->txt, "ab cd");
  // A line end inside quotes is dropped but still counted.
  Load("bad.gui", "OBJECT a { TXT = \"1\n2\" }\nOBJECT b { TXT x }\n");
  EXPECT_EQ(printed, "ERROR: Expected '=' or '{' but x found in line 3!\n");
}

TEST_F(GuiTest, ElementNamesAreCaseFree) {
  auto gui = Load("n.gui", "OBJECT play { TXT = Go }\nOBJECT Play { TXT = Again }\n");
  // Two elements of the same name are both kept, and the lookup returns the first in list order.
  // That is why "Go" is found below and not "Again".
  EXPECT_EQ(gui->GetObject("PLAY"), gui->objects->First());
  EXPECT_EQ(gui->GetObject("pLaY")->standardProps->txt, "Go");
  EXPECT_EQ(gui->GetObject("missing"), nullptr);
  // A click on the second of two same-named elements answers for the name too.
  gui->click = gui->objects->Last();
  // The click is set by hand here instead of through the mouse. GetObject("Play") would give the
  // first element, so the answer has to come from comparing names, not from comparing the clicked
  // element with the one looked up.
  EXPECT_EQ(gui->clickedItem("Play"), 1);
  EXPECT_EQ(gui->clickedItem("Stop"), 0);
}

TEST_F(GuiTest, ValuesAreReadAsTheirKeysSay) {
  // The table must exist before the load, because b's TXT reference is replaced by its line while
  // the script is read.
  Write("t.txt", "first\nsecond\n");
  auto gui = Load("v.gui",
                  "OBJECT a {\n"
                  "POSITION = \"10  20\"\n"  // two blanks: an empty number shifts the rest
                  "ADDDIM = \"3 4\"\n"
                  "RGB = 10\n"
                  "SCALE = 2\n"  // one number: no scale given
                  "ALPHA = 0.5\n"
                  "TXT = \"[a|1]\"\n"
                  "TEXTSHADOW = \"2 3 0\"\n"
                  "TEXTOUTLINE = \"1 2 3\"\n"
                  "ALIGN = right\n"
                  "STEPDELTA = 0.25\n"
                  "LUAONCLICK = never\n"
                  "}\n"
                  "OBJECT b { TXT = \"[t.txt|2]\" TEXTSHADOW = \"2 3 0.5\" TEXTSCALE = \"2 3\" }\n");
  ASSERT_EQ(Names(gui), "A,B") << printed;
  auto a = gui->GetObject("a")->standardProps;
  // Each blank splits, so "10  20" reads as "10", "" and "20". The empty item becomes y as 0, and
  // 20 is pushed to third place.
  EXPECT_EQ(a->dim->x, 10);
  EXPECT_EQ(a->dim->y, 0);
  EXPECT_EQ(a->addDim->x, 3);
  EXPECT_EQ(a->addDim->y, 4);
  // A single number sets only red; the channels left out become 255.
  EXPECT_EQ(a->rgb->r, 10);
  EXPECT_EQ(a->rgb->g, 255);
  EXPECT_EQ(a->rgb->b, 255);
  EXPECT_EQ(a->scale->sx, 1);  // completed as the standard set
  EXPECT_FLOAT_EQ(a->alpha->a, 0.5f);
  EXPECT_EQ(a->txt, "[a|1]");  // too short to be a reference
  // The third number of TEXTSHADOW is its alpha. At 0 no shadow record is left at all, while b's
  // 0.5 keeps one.
  EXPECT_EQ(a->tShadow, nullptr);
  EXPECT_EQ(a->outRgb->b, 3);
  // The side is stored as a number: right is 4 here, and down is 3 in the class test below.
  EXPECT_EQ(a->dimAlign, 4);
  // STEPDELTA is written among the properties but is kept on the element itself, not in its
  // property set.
  EXPECT_EQ(gui->GetObject("a")->stepDelta, 0.25f);
  EXPECT_EQ(a->onClick, "never");
  auto b = gui->GetObject("b")->standardProps;
  // Table lines count from 1, so [t.txt|2] picks the second line.
  EXPECT_EQ(b->txt, "second");  // read relative to the script's folder
  ASSERT_NE(b->tShadow, nullptr);
  EXPECT_EQ(b->tShadow->x, 2);
  EXPECT_FLOAT_EQ(b->tShadow->a, 0.5f);
  EXPECT_EQ(b->tScale->sy, 3);
  // The script gives b no text alpha or text colour; both are filled in, with 1 and with 255 per
  // channel.
  EXPECT_EQ(b->tAlpha->a, 1);
  EXPECT_EQ(b->tRgb->r, 255);
}

// LoadGui is called directly because Load would write the script under a folder literally named
// #LANG#. The marker becomes "en" here, and t.txt exists only beside the script, so "hello" can be
// read only relative to the script's folder.
TEST_F(GuiTest, ScriptPathsAreRelativeToTheScriptAndTheFolderComesBack) {
  Write("screens/en/t.txt", "hello\n");
  Write("screens/en/menu.gui", "OBJECT a { TXT = \"[t.txt|1]\" }\n");
  const std::string before = GetCurrentFolder();
  auto gui = LoadGui("screens/#LANG#/menu.gui");
  EXPECT_EQ(gui->myPath, "screens/en/menu.gui");
  EXPECT_EQ(gui->GetObject("A")->standardProps->txt, "hello");
  EXPECT_EQ(GetCurrentFolder(), before);
}

TEST_F(GuiTest, AMissingTextTableEndsTheGameWithTheFolderPutBack) {
  Write("screens/menu.gui", "OBJECT a { TXT = \"[none.txt|1]\" }\n");
  const std::string before = GetCurrentFolder();
  EXPECT_THROW(LoadGui("screens/menu.gui"), seam::ProgramEnded);
  EXPECT_EQ(GetCurrentFolder(), before);
  // A Lua script the layout names is part of the content in the same way.
  Write("screens/hook.gui", "LUASCRIPT none.lua\n");
  EXPECT_THROW(LoadGui("screens/hook.gui"), seam::ProgramEnded);
  EXPECT_EQ(GetCurrentFolder(), before);
}

// Class names are matched in any case: "big" finds Big. Single values are filled in one by one, so
// a class can supply the alpha while the element keeps its own scale.
TEST_F(GuiTest, PropertyClassesFillWhatASetLacks) {
  auto gui = Load("c.gui",
                  "PROPCLASS Big { SCALE = \"2 2\" ALPHA = 0.5 STEPDELTA = 0.1 }\n"
                  "PROPCLASS Red { RGB = \"255 0 0\" }\n"
                  "OBJECT a { TXT = x SCALE = \"3 3\" PROPCLASS = big }\n"
                  "OBJECT b { TXT = x OVER { ALPHA = 0.2 } OVER = Red CLICK { PROPCLASS = Red } }\n");
  ASSERT_EQ(Names(gui), "A,B") << printed;
  auto a = gui->GetObject("a");
  EXPECT_EQ(a->standardProps->scale->sx, 3);         // its own value stays
  EXPECT_FLOAT_EQ(a->standardProps->alpha->a, 0.5f);  // the class's fills the gap
  EXPECT_FLOAT_EQ(a->stepDelta, 0.1f);                // the class's blend speed wins
  auto b = gui->GetObject("b");
  // The four are the standard set, the OVER block, the set from OVER = Red and the CLICK block.
  // Sets for the same state are not merged; a lookup by action returns the first.
  ASSERT_EQ(b->properties.size(), 4u);
  // Two over sets: the block comes first in the script and is the one used.
  EXPECT_FLOAT_EQ(b->GetPropertiesByAction(ACTION_OVER)->alpha->a, 0.2f);
  EXPECT_EQ(b->properties[2]->action, ACTION_OVER);
  // Green is the channel to check: Red gives 0 there, while a channel left out becomes 255. Red's
  // own 255 in the red channel would prove nothing.
  EXPECT_EQ(b->properties[2]->rgb->g, 0);
  // A state block that names a class stays the state it is written as.
  auto click = b->GetPropertiesByAction(ACTION_CLICK);
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->rgb->g, 0);
}

// What is shared and what is copied decides how far a change reaches: altering an element's text
// colour leaves the class alone, but altering its picture record, for instance its pivot, shows in
// the class and in each element using it.
TEST_F(GuiTest, AClassSharesItsPictureAndCopiesItsValuesButNotItsPlace) {
  WritePng("box.png", 40, 20);
  auto gui = Load("k.gui",
                  "PROPCLASS Btn { GFX = box.png TXT = Label ALIGN = down TEXTRGB = \"1 2 3\"\n"
                  "  ADDDIM = \"7 7\" PINTO = b LUAONCLICK = go }\n"
                  "OBJECT a { PROPCLASS = Btn }\n"
                  "OBJECT b { TXT = Own PROPCLASS = Btn }\n");
  ASSERT_EQ(Names(gui), "A,B") << printed;
  auto cls = gui->GetPropertiesClass("btn");
  ASSERT_NE(cls, nullptr);
  auto a = gui->GetObject("a")->standardProps;
  EXPECT_EQ(a->img, cls->img);  // one picture for all its users
  EXPECT_EQ(a->txt, "Label");
  EXPECT_EQ(a->dimAlign, 3);
  ASSERT_NE(a->tRgb, nullptr);
  EXPECT_NE(a->tRgb, cls->tRgb);  // a value of its own
  EXPECT_EQ(a->tRgb->g, 2);
  // The offset, the pin and the script texts stay the element's own.
  EXPECT_EQ(a->addDim->x, 0);
  EXPECT_EQ(a->pinToString, "");
  EXPECT_EQ(a->onClick, "");
  EXPECT_EQ(gui->GetObject("b")->standardProps->txt, "Own");
}

// Placing takes two steps. Elements first get their own position plus offset, then pinned ones are
// moved against their target. Dot is declared before box and still lands correctly, so pins cannot
// be resolved in a single pass in script order. PINTO is matched in any case.
TEST_F(GuiTest, ElementsArePlacedThenPinned) {
  WritePng("box.png", 200, 100);
  WritePng("dot.png", 20, 10);
  auto gui = Load("p.gui",
                  "OBJECT dot { GFX = dot.png PINTO = box ALIGN = RIGHT ADDDIM = \"-5 0\" }\n"
                  "OBJECT box { GFX = box.png POSITION = \"100 50\" ADDDIM = \"10 0\" }\n"
                  "OBJECT tag { GFX = dot.png POSITION = \"1 2\" PINTO = BOX }\n"
                  "OBJECT lost { GFX = dot.png POSITION = \"1 2\" PINTO = nobody }\n");
  ASSERT_EQ(Names(gui), "DOT,BOX,TAG,LOST") << printed;
  auto box = gui->GetObject("box")->dim;
  EXPECT_EQ(box->x, 110);
  EXPECT_EQ(box->w, 200);
  // cx is the horizontal centre: 110 + 200 / 2 = 210.
  EXPECT_EQ(box->cx, 210);
  // Aligned inside the box's final rectangle, though the box comes later in the script.
  auto dot = gui->GetObject("dot")->dim;
  // The box's right edge is 310; less the dot's width of 20 and its offset of -5, that gives 285.
  EXPECT_EQ(dot->x, 110 + 200 - 20 - 5);
  // RIGHT also centres vertically: 50 + (100 - 10) / 2 = 95.
  EXPECT_EQ(dot->y, 50 + 50 - 5);
  EXPECT_EQ(dot->cx, dot->x + 10);
  // Without ALIGN: its own position plus the box's layout position and offset.
  auto tag = gui->GetObject("tag")->dim;
  EXPECT_EQ(tag->x, 1 + 110);
  EXPECT_EQ(tag->y, 2 + 50);
  // A pin to a name that no element has is ignored, and the element keeps its own position.
  EXPECT_EQ(gui->GetObject("lost")->dim->x, 1);
}

struct AlignCase {
  const char* align;
  float x, y;  // the 20x10 dot's corner inside the box at 110,50 of 200x100
};

class AlignInside : public GuiTest, public ::testing::WithParamInterface<AlignCase> {};

// The offset of -5,3 is added after aligning. LEFT gives x = 110 - 5 = 105 and y = 50 + (100 - 10)
// / 2 + 3 = 98; Down gives y = 50 + 100 - 10 + 3 = 143. The unknown "middle" gives x = 1 - 5 + 110
// = 106 and y = 2 + 3 + 50 = 55.
TEST_P(AlignInside, PlacesThePinnedElementAgainstThatSideOfTheBox) {
  const AlignCase& c = GetParam();
  WritePng("box.png", 200, 100);
  WritePng("dot.png", 20, 10);
  // The first piece has to be a std::string, since two plain character pointers cannot be joined
  // with +.
  auto gui = Load("a.gui", std::string("OBJECT box { GFX = box.png POSITION = \"100 50\" ADDDIM = \"10 0\" }\n"
                                       "OBJECT dot { GFX = dot.png POSITION = \"1 2\" ADDDIM = \"-5 3\" "
                                       "PINTO = box ALIGN = ") +
                                   c.align + " }\n");
  auto dot = gui->GetObject("dot")->dim;
  EXPECT_EQ(dot->x, c.x) << c.align;
  EXPECT_EQ(dot->y, c.y) << c.align;
}

// An aligned element's own position is not used; an unknown side places it by its own
// position and offset plus the box's layout position and offset.
INSTANTIATE_TEST_SUITE_P(Sides, AlignInside,
                         ::testing::Values(AlignCase{"LEFT", 105, 98}, AlignCase{"up", 195, 53},
                                           AlignCase{"Down", 195, 143}, AlignCase{"RIGHT", 285, 98},
                                           AlignCase{"middle", 106, 55}));

TEST_F(GuiTest, AnElementIsSizedByItsPictureElseItsText) {
  WritePng("b.png", 64, 32);
  auto gui = Load("s.gui",
                  "OBJECT pic { GFX = b.png TXT = \"a long label here\" }\n"
                  "OBJECT label { TXT = \"a long label here\" }\n");
  EXPECT_EQ(gui->GetObject("pic")->dim->w, 64);
  EXPECT_EQ(gui->GetObject("pic")->dim->h, 32);
  // Measured rather than written as a number, since the size depends on the font in use and the
  // script names none.
  EXPECT_EQ(gui->GetObject("label")->dim->w, MeasureTextWidth("a long label here"));
  EXPECT_EQ(gui->GetObject("label")->dim->h, MeasureTextHeight("a long label here"));
}

// A missing picture does not cost the element: all four are built, only without a size. Each
// lookup reports for itself, so c and d both complain about the same atlas, in script order.
TEST_F(GuiTest, AMissingPictureIsReportedInAMessageBoxAndDrawsNothing) {
  auto gui = Load("m.gui",
                  "OBJECT a { GFX = nope.png }\n"
                  "OBJECT b { GFX = \"nope.png|\" }\n"  // an empty sprite name: a whole picture
                  "OBJECT c { GFX = atlas.png|ok }\n"
                  "OBJECT d { GFX = atlas.png|ok }\n");
  ASSERT_EQ(Names(gui), "A,B,C,D");
  const std::vector<std::string> expected = {
      "NO KURWA NIE MA TAKIEGO PLIKU: nope.png", "NO KURWA NIE MA TAKIEGO PLIKU: nope.png|",
      "TEXTURE NOT FOUND: atlas.png", "TEXTURE NOT FOUND: atlas.png"};
  EXPECT_EQ(seam::Notifications(), expected);
  EXPECT_EQ(gui->GetObject("a")->dim->w, 0);
  EXPECT_EQ(gui->GetObject("c")->standardProps->img, nullptr);
  // The draw log is read from the last presented frame, so a whole frame has to be played before
  // the checks. Whole pictures and atlas sprites are logged as different kinds, hence the two of
  // them.
  Frame(gui);
  EXPECT_TRUE(Drawn(seam::DrawRecord::Image).empty());
  EXPECT_TRUE(Drawn(seam::DrawRecord::ImagePart).empty());
}

TEST_F(GuiTest, TheLuaScriptRunsItsStartOnce) {
  Write("hook.lua", "count = 0\nfunction start() count = count + 1 end\n");
  auto gui = Load("l.gui", "LUASCRIPT \"hook.lua\"\nOBJECT a { TXT = x }\n");
  ASSERT_NE(gui->luaObject, nullptr);
  // Running the file sets count to 0 and start raises it, so "1" means exactly one call.
  EXPECT_EQ(gui->luaObject->GetString("count"), "1");
  EXPECT_EQ(Names(gui), "A");
}

TEST_F(GuiTest, TheLuaScriptIsCompiledFromItsOwnBytes) {
  struct Case {
    const char* what;
    std::string text;
    const char* length;
  };
  const Case cases[] = {
      {"an e with an acute accent in UTF-8", "\xc3\xa9", "2"},
      {"the same letter in one Latin-1 byte", "\xe9", "1"},
      {"a byte that no text encoding reads", "a\xff\x80z", "4"},
  };
  for (const Case& c : cases) {
    Write("bytes.lua", "s = \"" + c.text + "\"\nn = #s\nfunction start() end\n");
    auto gui = Load("l.gui", "LUASCRIPT bytes.lua\n");
    ASSERT_NE(gui->luaObject, nullptr) << c.what;
    EXPECT_EQ(gui->luaObject->GetString("n"), c.length) << c.what;
    EXPECT_EQ(gui->luaObject->GetString("s"), c.text) << c.what;
  }
}

TEST_F(GuiTest, ALuaScriptThatDoesNotCompileIsLeftOut) {
  Write("bad.lua", "function start( print('x') end\n");
  // The LUASCRIPT line stands between two objects to show that the rest of the layout is still
  // read after the failure.
  auto gui = Load("l.gui", "OBJECT a { TXT = x }\nLUASCRIPT bad.lua\nOBJECT b { TXT = y }\n");
  EXPECT_EQ(gui->luaObject, nullptr);
  EXPECT_EQ(Names(gui), "A,B");
  EXPECT_FALSE(printed.empty());  // the compile error, on standard output
}

TEST_F(GuiTest, ALuaScriptThatFailsInStartIsPrintedNotFatal) {
  Write("boom.lua", "function start() error('boom') end\n");
  auto gui = Load("l.gui", "LUASCRIPT boom.lua\nOBJECT a { TXT = x }\n");
  // Unlike a script that does not compile, one that fails in start stays attached to the gui.
  EXPECT_NE(gui->luaObject, nullptr);
  EXPECT_NE(printed.find("boom"), std::string::npos);
  EXPECT_EQ(Names(gui), "A");
}

TEST_F(GuiTest, FontsNamedInScriptsAreCachedPerFileAndSize) {
  CopyDejaVu("one/f.ttf");
  CopyDejaVu("two/f.ttf");
  auto first = Load("one/a.gui", "OBJECT a { TXT = x FONT = f.ttf|20 }\nOBJECT b { TXT = x FONT = F.TTF|20 }\n");
  auto second = Load("two/a.gui", "OBJECT a { TXT = x FONT = f.ttf|20 }\nOBJECT b { TXT = x FONT = f.ttf|30 }\n");
  auto font = [](const Ref<TGui>& gui, const char* name) {
    return gui->GetObject(name)->standardProps->font;
  };
  ASSERT_NE(font(first, "a"), nullptr);
  EXPECT_EQ(font(first, "a"), font(first, "b"));   // the same file in another case
  EXPECT_NE(font(first, "a"), font(second, "a"));  // same name, another folder
  EXPECT_NE(font(second, "a"), font(second, "b"));  // another size
  EXPECT_EQ(fontCache->Count(), 3);
  EXPECT_EQ(fontCache->First()->url, "f.ttf");
  // A FONT without a size names no font, and leaves the set without the one a class or
  // an earlier FONT gave it; a class named after it fills the gap again.
  auto none = Load("one/n.gui",
                   "PROPCLASS sized { FONT = f.ttf|20 }\n"
                   "OBJECT a { TXT = x FONT = f.ttf }\n"
                   "OBJECT b { TXT = x PROPCLASS = sized FONT = f.ttf }\n"
                   "OBJECT c { TXT = x FONT = f.ttf|20 FONT = f.ttf }\n"
                   "OBJECT d { TXT = x FONT = f.ttf PROPCLASS = sized }\n");
  EXPECT_EQ(font(none, "a"), nullptr);
  EXPECT_EQ(font(none, "b"), nullptr);
  EXPECT_EQ(font(none, "c"), nullptr);
  EXPECT_EQ(font(none, "d"), font(first, "a"));
}

}  // namespace
}  // namespace gui_test
