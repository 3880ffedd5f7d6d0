// The stored form of an engine object, made with its own virtual transfers:
// its type tree and its bytes as a serialized file holds them (machine byte
// order, references as file-relative pairs).
#pragma once

#include <cstdint>

#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Memory/DynamicArray.h"

class Object;

struct ObjectStoredForm
{
    TypeTree tree;
    DynamicArray<uint8_t> bytes;
};

void MakeObjectStoredForm(Object& object, ObjectStoredForm& form);
// Only the bytes.
void WriteObjectStoredBytes(Object& object, DynamicArray<uint8_t>& bytes);
// Reads bytes laid out as tree into the object with the converting read, so
// that fields the tree leaves out keep their values; false when the bytes
// end before the tree does.
bool ReadObjectStoredForm(Object& object, const TypeTree& tree, const DynamicArray<uint8_t>& bytes);
