// System blocks that carry their own size: a 64-bit header word below each
// returned pointer (bit 0: padded, bits 1-63: requested size) and, when the
// alignment needed padding, the padding length in the 4 bytes below it. Any
// such block can be sized and returned to the system from its pointer alone.
#pragma once

#include <cstddef>

constexpr size_t kSystemBlockHeaderBytes = 8;

// Bytes taken from the system for a block (size + alignment - 1 + 8);
// 0 when the request cannot be represented.
size_t SystemBlockSystemSize(size_t size, size_t alignment);

// A block of at least size bytes at the alignment, or null (nothing printed).
void* SystemBlockAllocate(size_t size, size_t alignment);

// Resizes with the system's realloc, keeping the first min(old, new) bytes.
// On failure returns null and the old block is unchanged.
void* SystemBlockReallocate(void* pointer, size_t size, size_t alignment);

void SystemBlockFree(void* pointer);

// The requested size recorded in the header.
size_t SystemBlockSize(const void* pointer);
