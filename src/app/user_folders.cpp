// The user-data folder tree, made at every start.
#include "app/user_folders.h"

#include "app/globals.h"
#include "datafiles/data_file.h"
#include "platform/core.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/strings.h"

std::string userDir;
int userDirWritable = 0;

std::string GetSpecialFolder(int folderId) {
  if (folderId != CSIDL_COMMON_APPDATA) return "";
  return GetCommonAppDataFolder();
}

namespace {

// One level at a time, so the parents are made first.
void MakeFolderWhenMissing(const std::string& path) {
  if (GetPathKind(path) == 0) MakeFolder(path, 0);
}

}  // namespace

void SetupUserFolders() {
  const std::string common = GetSpecialFolder(CSIDL_COMMON_APPDATA);
  MakeFolderWhenMissing(common + "/dunvarle");
  userDir = common + "/dunvarle/" + gameName;
  MakeFolderWhenMissing(userDir);
  // Made with the default permissions: the tree belongs to the player, never to everyone.
  MakeFolderWhenMissing(userDir + "/Data");
  MakeFolderWhenMissing(userDir + "/Profiles");
  userDir = ReplaceAll(userDir, "\\", "/");
  PrintLine("MY: " + userDir);

  userDirWritable = IsWritableFolder(userDir + "/Data") && IsWritableFolder(userDir + "/Profiles");
  if (!userDirWritable)
    ShowNotification("The folder " + userDir +
                     " cannot be written. The game goes on, but settings and profiles will "
                     "not be saved.");
}

bool SaveUserFile(const Ref<TVKTFile>& file, const std::string& path) {
  if (!userDirWritable || !file) return false;
  if (file->save(path)) return true;
  // Like a folder that cannot be written: said once, and the game plays on without
  // saving, rather than meeting the same full disk at every save.
  userDirWritable = 0;
  // The name as it stands on the disk ("Data", not "data"), for the player to look for.
  ShowNotification("The file " + ResolvePath(path) +
                   " cannot be written. The game goes on, but settings and profiles will not "
                   "be saved.");
  return false;
}
