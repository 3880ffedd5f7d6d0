// The two stored forms of a type tree in a serialized file's metadata: the
// blob (node array and string buffer in one piece; file versions 10 and 12
// on) and the nested form (one record per node, children after their
// parent; versions up to 9, and 11). Integers follow the file's byte order.
//
// Stored trees come from outside and are checked before use: a tree that
// does not fit, has no root, jumps levels, nests deeper than 50 levels,
// gives a node more than 5,000 children or names a string outside its
// buffer fails cleanly, leaving a new tree behind.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"

class TypeTree;

constexpr int kTypeTreeMaxDepth = 49;  // below the root: 50 levels in all
constexpr int32_t kTypeTreeMaxChildren = 5000;

bool IsBlobTypeTreeFormat(int fileVersion);

// Reads the tree at the cursor and advances the cursor past it.
bool ReadTypeTree(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, int fileVersion, bool swapped);
// Appends the tree in the form of the file version.
void WriteTypeTree(const TypeTree& tree, DynamicArray<uint8_t>& out, int fileVersion, bool swapped);
