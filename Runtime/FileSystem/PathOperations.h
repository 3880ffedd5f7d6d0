// Whole-path operations on top of the file entries: create or delete only
// when needed, move with a check of the destination, and create a directory
// with its missing ancestors. Paths are bound as given.
#pragma once

// True when the path is a directory, false when it is something else,
// otherwise whether creating the directory worked.
bool CreateDirectoryIfMissing(const char* path);
// True when the path is a file, false when it is a directory, otherwise
// whether creating an empty file worked.
bool CreateFileIfMissing(const char* path);
// False when nothing is there.
bool DeleteIfExists(const char* path, bool recursive);
// Refuses a destination whose parent is missing, and an existing directory
// as destination unless the move only changes the letter case.
bool MoveFileOrDirectoryAtPath(const char* source, const char* destination);
bool CreateDirectoryWithParents(const char* path);
