// The data folder's file set: each file is filled, written, read back and
// compared, with its reference mapping installed throughout. The files and
// their objects come from the content text; the writing, the path IDs and
// the verification stay the same for every source.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "Tools/DataBuilder/BuiltFile.h"
#include "Tools/DataBuilder/ContentFile.h"

// One file of the data folder and what fills it.
struct DataFileRecipe
{
    std::string name;
    std::function<bool(BuiltFile& file)> fill;
};

// Builds one file into the folder: fill, write, verify. False, logged,
// on the first failing step; a failed file is removed.
bool BuildDataFile(const DataFileRecipe& recipe, const std::string& folder);
// Creates the folder when missing and builds every file of the content;
// false when any file fails.
bool BuildContentFiles(const std::map<std::string, ContentFile>& content, const std::string& folder);
// The same for every file the content folder's text describes; false when
// the text is refused or any file fails.
bool BuildDataFolder(const std::string& folder, const std::string& contentFolder);
