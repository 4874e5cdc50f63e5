// The user-data folder shared by the player's settings and profiles:
// <common application-data folder>/dunvarle/<gameName> with "Data" and "Profiles" in it.
#pragma once

#include <string>

extern std::string userDir;
// 1 when the user folder and its two subfolders stand and can be written; writers skip
// their saves otherwise, so the game goes on with what it has in memory.
extern int userDirWritable;

void SetupUserFolders();
std::string GetSpecialFolder(int folderId);

// The common application-data folder's id among the special folders.
constexpr int CSIDL_COMMON_APPDATA = 0x23;
