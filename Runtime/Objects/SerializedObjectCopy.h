// Serialized copies of objects: an object's binary state written into and
// read back from a byte array, copied between two objects of one class, and
// the set of objects an object keeps alive through its followed references.
#pragma once
#include <cstdint>
#include <set>
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Memory/DynamicArray.h"

class Object;

using InstanceIDSet = std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t>>;

// The array is emptied (its storage freed) and then filled.
void WriteObjectToBuffer(Object& object, DynamicArray<uint8_t>& buffer, uint32_t flags);
// A read that runs past the end is logged; the object keeps what was read.
void ReadObjectFromBuffer(Object& object, const DynamicArray<uint8_t>& buffer, uint32_t flags);
// Refused with a logged error, the destination unchanged, when the classes
// (or a script instance's serialized layouts) differ; else the destination
// is woken with awake mode 4.
void CopySerializedObject(Object& source, Object& destination);
// Adds the object and, transitively, every object reached through a
// reference marked kMetaFollowedReference.
void CollectReferencedObjects(Object& object, InstanceIDSet& collected);
