// BuiltFile: one serialized file of the data folder as the builder makes
// it: its name in the folder and its objects, each under the path ID it is
// stored with, its serialized-file version, whether it stores type trees
// and how its references map. The builder owns the objects until the file is written and
// verified.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Tools/DataBuilder/BuiltFileReferences.h"

class Object;

struct BuiltObject
{
    int64_t pathID;
    Object* object;
};

struct BuiltFile
{
    std::string name;
    std::vector<BuiltObject> objects;
    int version = kNewestSerializedFileVersion;
    bool typeTrees = true;
    // Installed while the file is filled, written and verified.
    BuiltFileReferences references;
};

// Destroys the file's objects and empties its list.
void DestroyBuiltObjects(BuiltFile& file);
