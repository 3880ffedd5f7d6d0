// Walks of local directory trees that never follow a symbolic link below the
// starting path: each level is opened relative to its parent's descriptor
// with O_NOFOLLOW, and a directory already open higher up the walk (same
// device and inode) is not entered again. A link, or a directory swapped for
// one mid-walk, therefore never leads outside the tree or into a cycle.
#pragma once

#include <cstdint>

#include "Runtime/FileSystem/FileEntryInfo.h"

// Appends a record per item the filter keeps; records of links carry the
// linked item's kind and date (a dangling link has cleared fields) and are
// never descended into. Items whose path would not fit a record are skipped
// with a warning. False when the starting directory or a directory below it
// cannot be listed.
bool ListLocalDirectory(const char* path, FileEntryInfoList& list, bool recursive, uint32_t flags);

// Removes a file, a link (never what it points to) or a directory; with
// recursive, a directory's content first. True when the final removal
// succeeded.
bool DeleteLocalPath(const char* path, bool recursive);

// A regular file is locked when it cannot be opened for reading or another
// holder has an exclusive lock on it; a directory when any regular file
// below it is. Links below the starting path are not followed.
bool IsLocalPathLocked(const char* path);
