// Reverses the byte order of an object's stored bytes in place, guided by
// its type tree: every basic value of 2, 4 or 8 bytes and every container
// count is reversed; single bytes and alignment padding stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>

class TypeTreeIterator;

// The bytes must be in the machine's byte order and laid out as the tree
// says, starting at a multiple of 4. False, with the bytes partly reversed,
// when they do not match the tree. With end, gives the position where the
// tree's description of the bytes ends.
bool ReverseStoredByteOrder(const TypeTreeIterator& root, uint8_t* bytes, size_t size, size_t* end = nullptr);
