// Content parts built into a scratch folder, and the built files read back
// as bytes or as the builder's dump text, for the builder's tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Tools/DataBuilder/ContentObjects.h"
#include "Tools/DataBuilder/DataFileDump.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

// Content parts as (part name, text).
using ContentParts = std::vector<std::pair<std::string, std::string>>;

// Reads every part, then builds them all into the folder: false when a part
// is refused or the build fails.
inline bool BuildParts(const ContentParts& parts, const std::string& folder)
{
    std::map<std::string, ContentFile> files;
    bool read = true;
    for (const auto& [name, text] : parts)
        read = AddContentPart(name, text, files) && read;
    return read && BuildContentFiles(files, folder);
}

inline std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The dump text of the built file name in folder.
inline std::string Dump(const std::string& folder, const std::string& name)
{
    std::string text;
    EXPECT_TRUE(DumpDataFile(folder + "/" + name, name, text)) << name;
    return text;
}
