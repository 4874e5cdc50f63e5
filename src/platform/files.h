// Files and folders. Every path is resolved without regard to letter case when the exact
// name is missing ("/data" finds "Data"); a new file or folder keeps the spelling of the
// folders that exist. Every whole-file write is atomic: the old file stays whole until the
// new one is complete, the new one keeps the old one's permissions, and the temporary
// files that a killed save left beside it are removed by the next save of that file.
// Whole-file reads take regular files only: a FIFO, a device or a folder in the file's
// place is refused without waiting on it.
#pragma once

#include <cstddef>
#include <string>

// 0 missing, 1 file, 2 folder.
int GetPathKind(const std::string& path);
// True for an existing folder this process may make and remove files in.
bool IsWritableFolder(const std::string& path);
// One level; an existing folder in another letter case counts as made. 1 on success.
// The folder gets the default permissions (0777 less the umask); mode is not used.
int MakeFolder(const std::string& path, int mode = 0);
int SetCurrentFolder(const std::string& path);
std::string GetCurrentFolder();
// The current folder joined with the path, "." and ".." folded; need not exist.
std::string GetAbsolutePath(const std::string& path);
// The part before the last "/" ("" when there is none).
std::string GetPathFolder(const std::string& path);
// The path without the extension of its last component.
std::string StripPathExtension(const std::string& path);
std::string GetPathExtension(const std::string& path);
// The existing path that the given one names, or the path itself when none exists. For a
// missing file in an existing folder, the folder's spelling and the file's own name.
std::string ResolvePath(const std::string& path);

// Larger than any text file the game writes or ships: a longer one is refused as damaged.
inline constexpr size_t kMaxTextFileBytes = size_t(64) << 20;

// Whole-file text. Reading honours byte-order marks (UTF-16 LE/BE, UTF-8), else one
// byte per character; the text comes back as UTF-8. Writing uses one byte per character,
// or FF FE and UTF-16 LE when a character is above 255 (or when one-byte text would
// begin like a byte-order mark). A read or write that fails ends the program with the
// error on standard error; a failed write leaves the old file whole.
std::string ReadTextFile(const std::string& path);
// ReadTextFile for a file that may be refused (unreadable, not a regular file, longer
// than kMaxTextFileBytes): false instead of the end of the program.
bool TryReadTextFile(const std::string& path, std::string& text);
// One character per byte, no decoding (bytes above 127 become Latin-1 characters).
std::string ReadByteTextFile(const std::string& path);
// The bytes as they stand, for a source that its own library reads (a layout's Lua
// script); a read that fails ends the program like ReadTextFile.
std::string ReadFileBytes(const std::string& path);
void WriteTextFile(const std::string& path, const std::string& text);
// WriteTextFile for the player's own files: false instead of the end of the program (the
// old file stays whole), with "Cannot write file <path>: <reason>" in `why` when given.
bool TryWriteTextFile(const std::string& path, const std::string& text,
                      std::string* why = nullptr);

// Raw bytes, for the loaders; false instead of ending the program.
bool ReadBinaryFile(const std::string& path, std::string& bytes);
bool WriteFileAtomic(const std::string& path, const std::string& bytes);

// The user's data folder: $XDG_DATA_HOME when absolute, else ~/.local/share, made
// (private to the user) when missing; tests point it elsewhere.
std::string GetCommonAppDataFolder();
