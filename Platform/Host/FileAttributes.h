// File attributes the engine sets through the shell: the mark that keeps a
// file out of the user's backups, kept as an extended attribute.
#pragma once

#include <cstdint>

// The attribute's name; its value is the single byte 1.
extern const char* const kExcludeFromBackupAttributeName;

// Sets (exclude) or removes the attribute. False where the system refuses,
// including a file system without user attributes and removing an attribute
// the file does not have.
bool SetExcludeFromBackupAttribute(const char* path, bool exclude);

// Mask bits 0 and 3 select the backup mark (set when flags has bit 0 or 3);
// any other mask changes nothing and succeeds.
bool SetFileNoBackup(const char* path, uint32_t mask, uint32_t flags);
