// Loading an asset of the resources container by path, as the scripting
// API's resource calls do: the entries under the lower-cased path are tried
// in file order, each loaded with its dependencies before its type is tested.
#pragma once

#include <string_view>

class Object;

// The caller's type test: the candidate itself or one of its components of
// the wanted type, or null when it has none.
using ResourceTypeMatch = Object* (*)(Object& candidate, const void* wanted);

// The first entry that loads and passes the test; null when none does.
Object* LoadResourceAtPath(std::string_view path, ResourceTypeMatch match, const void* wanted);
// The engine-class test: an object of the class or a class deriving from it,
// or, for a game object, its first component that is.
Object* LoadResourceOfClass(std::string_view path, int classID);
