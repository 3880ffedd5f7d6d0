// The common string table: 100 type and field names (the last one empty) in
// one block of read-only data. A text inside the block is a common string;
// serialized type trees refer to entries by byte offset. CommonStringSet
// finds the entry equal to a text.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kCommonStringTableSize = 1043;
constexpr int kCommonStringCount = 100;

const char* GetCommonStringTableBegin();
const char* GetCommonStringTableEnd();

inline bool IsCommonString(const char* text)
{
    return text >= GetCommonStringTableBegin() && text < GetCommonStringTableEnd();
}

// The empty common string (the block's last byte).
const char* GetCommonEmptyString();

// The ELF (PJW) hash over the bytes, each taken as a signed 8-bit value.
uint32_t CommonStringHash(const char* text);

namespace CommonStringSet
{
// Null for null; a pointer into the block unchanged; otherwise the entry with
// the same bytes, or null. Before the set is built only block pointers are found.
const char* Find(const char* text);
} // namespace CommonStringSet
