// Scene files for tests and benchmarks: live objects written by the data
// builder's own writer, with the references between them kept within the
// file, and then destroyed so that the scene exists only on disk.
#pragma once

#include <string>
#include <vector>

class Object;

// Each object under path ID 1, 2, ... in list order. The root game objects
// are destroyed afterwards with their hierarchies; other objects stay.
bool WriteSceneFile(const std::string& path, const std::vector<Object*>& objects);
// As above; references to the absent objects name the path IDs after the
// written ones, which no object of the file has. The absent objects stay.
bool WriteSceneFile(const std::string& path, const std::vector<Object*>& objects, const std::vector<Object*>& absent);
