// The Lua 5.1 host: one state for the run, each script in an environment table of its own
// that reads the standard libraries through its metatable. Nothing else touches Lua.
#include "platform/lua_host.h"

#include <lua5.1/lua.hpp>

#include "platform/core.h"

namespace {

lua_State* State() {
  static lua_State* state = [] {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    return L;
  }();
  return state;
}

// Prints the error on top of the stack and pops it.
void PrintError(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  PrintLine(message ? message : "(error object is not a string)");
  lua_pop(L, 1);
}

// Pushes the environment's own value of that name (not one read through the globals).
void PushOwnValue(lua_State* L, int envRef, const std::string& name) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, envRef);
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, -2);
  lua_remove(L, -2);
}

}  // namespace

Ref<TLuaClass> TLuaClass::Create(const std::string& source) {
  auto luaClass = NewInstance<TLuaClass>();
  luaClass->source = source;
  return luaClass;
}

Ref<TLuaObject> TLuaObject::Create(const Ref<TLuaClass>& luaClass, void* /*superObject*/) {
  if (!luaClass) return nullptr;
  lua_State* L = State();
  const std::string& source = luaClass->source;
  if (luaL_loadbuffer(L, source.data(), source.size(), "script") != 0) {
    PrintError(L);
    return nullptr;
  }
  // env = setmetatable({}, {__index = _G}): the script's globals land in env.
  lua_newtable(L);
  lua_newtable(L);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_setfenv(L, -3);

  auto object = Ref<TLuaObject>(new TLuaObject());
  object->envRef = luaL_ref(L, LUA_REGISTRYINDEX);
  if (lua_pcall(L, 0, 0, 0) != 0) PrintError(L);
  return object;
}

TLuaObject::~TLuaObject() {
  if (envRef > 0) luaL_unref(State(), LUA_REGISTRYINDEX, envRef);
}

int TLuaObject::Invoke(const std::string& function) {
  if (envRef <= 0) return 0;
  lua_State* L = State();
  PushOwnValue(L, envRef, function);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    return 0;
  }
  if (lua_pcall(L, 0, 0, 0) != 0) {
    PrintError(L);
    return 0;
  }
  return 1;
}

std::string TLuaObject::GetString(const std::string& name) {
  if (envRef <= 0) return "";
  lua_State* L = State();
  PushOwnValue(L, envRef, name);
  std::string text;
  if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
    size_t length = 0;
    const char* chars = lua_tolstring(L, -1, &length);
    text.assign(chars, length);
  }
  lua_pop(L, 1);
  return text;
}
