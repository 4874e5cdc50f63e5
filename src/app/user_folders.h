// The user-data folder shared by the player's settings and profiles:
// <common application-data folder>/dunvarle/<gameName> with "Data" and "Profiles" in it.
#pragma once

#include <string>

#include "platform/object.h"

class TVKTFile;

extern std::string userDir;
// 1 when the user folder and its two subfolders stand and can be written, 0 from start-up
// when they cannot and from the first save that failed; saves are skipped while it is 0,
// so the game goes on with what it has in memory.
extern int userDirWritable;

// Saves one of the player's files (settings, profiles, the profile list); true when it
// was written. A save that fails leaves the old file whole, is reported in one message
// box (one in the whole run, whichever file failed, and none after the start-up's own
// report of an unwritable folder) and turns userDirWritable off.
bool SaveUserFile(const Ref<TVKTFile>& file, const std::string& path);

void SetupUserFolders();
std::string GetSpecialFolder(int folderId);

// The common application-data folder's id among the special folders.
constexpr int CSIDL_COMMON_APPDATA = 0x23;
