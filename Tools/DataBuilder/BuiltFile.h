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
    // The streamed bytes of its objects (clips' sounds), written beside it
    // under BuiltResourceFileName(name) when there are any.
    std::vector<uint8_t> resource;
};

// The name in the data folder of a file's resource file: the file's name
// with its extension, if any, replaced ("sharedassets0.assets" has
// "sharedassets0.resource").
std::string BuiltResourceFileName(const std::string& fileName);

// The positions of the file's objects in path ID order. The file's objects
// are filled and written in it, whatever order the text lists them in, so
// that the externals, entered at their first reference, and the objects
// come out the same when a dump of the file, which lists them in that
// order, is built again.
std::vector<size_t> PathIDOrder(const BuiltFile& file);

// Destroys the file's objects and empties its list.
void DestroyBuiltObjects(BuiltFile& file);
