// The Lua 5.1 host: one state for the run; each script runs in an environment table of
// its own, with the standard libraries and no game object visible. Compile and run
// errors go to standard output.
#pragma once

#include <string>

#include "platform/object.h"

class TLuaClass {
 public:
  static Ref<TLuaClass> Create(const std::string& source);
  std::string source;
};

class TLuaObject {
 public:
  // Runs the class's source once in a new environment. Null when it does not compile.
  static Ref<TLuaObject> Create(const Ref<TLuaClass>& luaClass, void* superObject = nullptr);
  ~TLuaObject();
  // Calls the environment's function of that name with no arguments; 1 when it ran
  // without error, 0 when it is missing or failed.
  int Invoke(const std::string& function);
  // A global of the environment read as text ("" when missing), for tests and tools.
  std::string GetString(const std::string& name);

  int envRef = 0;
};
