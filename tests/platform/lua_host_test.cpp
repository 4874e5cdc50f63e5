// The Lua host: scripts run in environments of their own, and their errors are printed
// instead of ending anything.
#include <gtest/gtest.h>

#include <string>

#include "platform/lua_host.h"

namespace {

// Script text is compiled, run and then questioned from C++. RunScript makes a class from the
// source and one object from the class, and by the time it returns the script's top level has run.
// The tests then call functions with Invoke, which gives 1 for a call that went through and 0
// otherwise, and read globals back as text with GetString. Where errors are expected, stdout
// capture has to start before the step that prints them.
Ref<TLuaObject> RunScript(const std::string& source) {
  return TLuaObject::Create(TLuaClass::Create(source));
}

TEST(LuaHost, SourceThatDoesNotCompileGivesNullAndPrintsTheError) {
  testing::internal::CaptureStdout();
  auto object = RunScript("function start(\n  x = \n");
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(object, nullptr);
  EXPECT_NE(printed.find(":2:"), std::string::npos) << printed;  // says where
  EXPECT_EQ(TLuaObject::Create(nullptr), nullptr);
}

TEST(LuaHost, ScriptGlobalsStayInTheirOwnEnvironment) {
  auto first = RunScript("name = 'first'\nfunction start() shown = name end\n");
  auto second = RunScript("name = 'second'\nfunction start() shown = name end\n");
  // This script never sets name, so a value leaking from either of the other two would show here
  // instead of "nil".
  auto third = RunScript("function start() seen = tostring(name) end\n");
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(first->Invoke("start"), 1);
  EXPECT_EQ(second->Invoke("start"), 1);
  EXPECT_EQ(third->Invoke("start"), 1);
  EXPECT_EQ(first->GetString("shown"), "first");
  EXPECT_EQ(second->GetString("shown"), "second");
  EXPECT_EQ(third->GetString("seen"), "nil");
}

TEST(LuaHost, StandardLibrariesAreVisibleButNotAnEnvironmentsOwnFunctions) {
  // "#" binds tighter than "..", so the last part is the length of "xy": "AB", 2 and 2 join to
  // "AB22".
  auto object = RunScript("text = string.upper('ab') .. math.floor(2.5) .. #table.concat({'x','y'})\n");
  ASSERT_TRUE(object);
  EXPECT_EQ(object->GetString("text"), "AB22");
  // "print" is a library function, not one the script defined.
  EXPECT_EQ(object->Invoke("print"), 0);
  EXPECT_EQ(object->GetString("missing"), "");
}

TEST(LuaHost, InvokeOfAMissingOrNonFunctionNameGivesZero) {
  auto object = RunScript("count = 3\nfunction start() count = count + 1 end\n");
  ASSERT_TRUE(object);
  EXPECT_EQ(object->Invoke("stop"), 0);
  EXPECT_EQ(object->Invoke("count"), 0);
  EXPECT_EQ(object->Invoke("start"), 1);
  EXPECT_EQ(object->GetString("count"), "4");
}

TEST(LuaHost, RuntimeErrorsArePrintedAndTheHostGoesOn) {
  testing::internal::CaptureStdout();
  // The error stops the top level halfway: ready is already set and stays readable, while later is
  // never reached and reads as "".
  auto failsWhileRunning = RunScript("ready = 'yes'\nerror('broken at load')\nlater = 'no'\n");
  const std::string atLoad = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(failsWhileRunning) << "a run error still gives the object";
  EXPECT_NE(atLoad.find("broken at load"), std::string::npos) << atLoad;
  EXPECT_EQ(failsWhileRunning->GetString("ready"), "yes");
  EXPECT_EQ(failsWhileRunning->GetString("later"), "");

  auto object = RunScript("function start() local t = nil; return t.field end\n"
                    "function other() done = 'yes' end\n");
  ASSERT_TRUE(object);
  testing::internal::CaptureStdout();
  EXPECT_EQ(object->Invoke("start"), 0);
  const std::string atCall = testing::internal::GetCapturedStdout();
  EXPECT_NE(atCall.find("a nil value"), std::string::npos) << atCall;
  EXPECT_EQ(object->Invoke("other"), 1);
  EXPECT_EQ(object->GetString("done"), "yes");

  testing::internal::CaptureStdout();
  // The error value is a table, not a string, so there is no message text to print, yet something
  // must still come out.
  EXPECT_EQ(RunScript("function start() error({}) end\n")->Invoke("start"), 0);
  EXPECT_FALSE(testing::internal::GetCapturedStdout().empty());
}

TEST(LuaHost, AnObjectLetGoOfReleasesItsEnvironment) {
  // The proxy's finaliser runs only once nothing holds the environment any more.
  auto object = RunScript(
      "keep = newproxy(true)\n"
      "getmetatable(keep).__gc = function() rawset(_G, 'releasedMarker', 'yes') end\n");
  ASSERT_TRUE(object);
  // The finaliser writes with rawset into _G because a plain assignment would land in its script's
  // own environment, where this probe could not see it.
  auto probe = RunScript("function start() collectgarbage('collect'); seen = tostring(releasedMarker) end\n");
  ASSERT_EQ(probe->Invoke("start"), 1);
  EXPECT_EQ(probe->GetString("seen"), "nil");
  // The first collection ran while the object still held its environment. With the last reference
  // gone, the collection inside start finalises the proxy before releasedMarker is read.
  object.reset();
  ASSERT_EQ(probe->Invoke("start"), 1);
  EXPECT_EQ(probe->GetString("seen"), "yes");
}

}  // namespace
