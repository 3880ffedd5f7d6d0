// Writes a built file in the player's serialized format, in its version,
// with or without type trees, its externals in file-ID order,
// each object through its own write transfer under its path ID.
#pragma once

#include <string>
#include <vector>

#include "Tools/DataBuilder/BuiltFile.h"
#include "Tools/DataBuilder/ObjectStoredForm.h"

// The stored forms written, in the order of the file's object list.
using WrittenForms = std::vector<ObjectStoredForm>;

// False, with the reason logged, when an object cannot be added or the file
// cannot be written; a failed write leaves no file at path.
bool WriteBuiltFile(const BuiltFile& file, const std::string& path, WrittenForms& written);
// The file's resource bytes, the same way.
bool WriteBuiltResourceFile(const BuiltFile& file, const std::string& path);
