// BuiltFile: one serialized file of the data folder as the builder makes
// it: its name in the folder and its objects, each under the path ID it is
// stored with. The builder owns the objects until the file is written and
// verified.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
};

// Destroys the file's objects and empties its list.
void DestroyBuiltObjects(BuiltFile& file);
