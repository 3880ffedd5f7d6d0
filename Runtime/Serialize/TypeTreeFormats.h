// The readers and writers of each stored type-tree form, and the error they
// report for a malformed tree (see TypeTreeStorage.h).
#pragma once

#include "Runtime/Serialize/StoredBytes.h"

class TypeTree;

void ReportInvalidTypeTree();

bool ReadTypeTreeBlob(TypeTree& tree, StoredByteReader& reader);
void WriteTypeTreeBlob(const TypeTree& tree, DynamicArray<uint8_t>& out, bool swapped);

bool ReadTypeTreeNested(TypeTree& tree, StoredByteReader& reader, int fileVersion);
void WriteTypeTreeNested(const TypeTree& tree, DynamicArray<uint8_t>& out, int fileVersion, bool swapped);
