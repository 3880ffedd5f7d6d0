// The data folder's file set: each file is filled, written, read back and
// compared. A content front-end adds files to the set; the writing, the
// path IDs and the verification stay as they are.
#pragma once

#include <string>

#include "Tools/DataBuilder/BuiltFile.h"

// One file of the data folder and what fills it.
struct DataFileRecipe
{
    const char* name;
    bool (*fill)(BuiltFile& file);
};

// Builds one file into the folder: fill, write, verify. False, logged,
// on the first failing step.
bool BuildDataFile(const DataFileRecipe& recipe, const std::string& folder);
// Creates the folder when missing and builds every file of the set; false
// when any file fails.
bool BuildDataFolder(const std::string& folder);
