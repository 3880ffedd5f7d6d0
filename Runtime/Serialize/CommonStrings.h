// The common string table: 99 type and field names shared by all type trees
// (and part of the stored format: trees refer to them by byte offset with
// bit 31 set), and the lookup that decides whether a name is one of them.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kCommonStringTableSize = 1042;
constexpr uint32_t kCommonStringFlag = 0x80000000u;

const char* GetCommonStringTable();

// The equal entry of the table, or null; a pointer into the table is
// returned unchanged.
const char* FindCommonString(const char* text);
