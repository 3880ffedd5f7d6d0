// Object cloning: deep copies of a game object with its subtree and all
// their components, of a component (through its game object), or of a
// standalone object. References into the cloned set are redirected to the
// clones; references to anything else keep their targets.
#pragma once
#include <cstdint>
#include "Runtime/Memory/DynamicArray.h"

class Object;
struct Quaternionf;
struct Vector3f;

struct CloneRemapPair
{
    int32_t source;
    int32_t clone;
};
// Filled in production order, then sorted by source instance ID.
using CloneRemapTable = DynamicArray<CloneRemapPair>;

// The source is never null. Each returns null when the source yields no clone.
// Clones, names the clone "<name>(Clone)" and wakes all clones.
Object* CloneObject(Object& source);
// CloneAndPlace, then wakes the clones.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation);
// Clones, names and places the clone's transform at the world pose; the
// caller wakes the clones with AwakeClonedObjects on the same table.
Object* CloneAndPlace(Object& source, const Vector3f& position, const Quaternionf& rotation, CloneRemapTable& table);
// Produces and fills the clones without waking them.
Object* CloneObjectSet(Object& source, CloneRemapTable& table);
// Clears every clone's hide flags and wakes them all with awake mode 4.
void AwakeClonedObjects(const CloneRemapTable& table);
// A script component's clone gets its source's script, and so a managed
// instance of its own, before the source's data is copied into it. The
// scripting glue installs the step; null removes it.
using ScriptCloneSetUp = void (*)(Object& clone, Object& source);
void SetScriptCloneSetUp(ScriptCloneSetUp setUp);

// The object when its class derives from Component, else null.
Object* DynamicCastComponent(Object* object);
