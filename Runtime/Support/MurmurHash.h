// MurmurHash2A (32-bit; property blocks, shader state, script names) and
// MurmurHash64A (64-bit; spatial keys). Both read the input as little-endian
// words and are pure.
#pragma once

#include <cstddef>
#include <cstdint>

// MurmurHash2A: the tail and the length go through the same mix as the blocks.
// Only the low 32 bits of count enter the hash as the length.
uint32_t MurmurHash2(const void* bytes, size_t count, uint32_t seed);

uint64_t MurmurHash64A(const void* bytes, size_t count, uint64_t seed);
