// The rename registry of the converting read: the old names under which a
// field of a type may still be stored. Filled while classes register at
// start-up (the engine's own renames are entered when the registry is
// created) and read-only while objects are read.
#pragma once

#include <cstdint>
#include <cstring>
#include <set>

#include "Runtime/Memory/StlAllocator.h"

struct FieldNameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// The names are kept as the pointers registered: pass literals.
using FieldNameSet = std::set<const char*, FieldNameLess, stl_allocator<const char*, kMemSerializationId>>;

// Adds oldName to the set for (typeName, currentName); duplicates are ignored.
void RegisterFieldRename(const char* typeName, const char* oldName, const char* currentName);
// The old names of the field, or null when it has none.
const FieldNameSet* FindFieldRenames(const char* typeName, const char* currentName);
// Changes whenever the registry does; what remembers lookups compares it.
uint32_t GetFieldRenameGeneration();
