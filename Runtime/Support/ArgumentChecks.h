// Guards for the pure byte and text functions: a null pointer where data is
// required is reported once per call and the caller falls back to a safe result.
#pragma once

#include <cstddef>

// True (after logging) when bytes is null although count bytes are expected.
bool IsMissingBytes(const void* bytes, size_t count, const char* function);

// True (after logging) when a required pointer is null.
bool IsMissingPointer(const void* pointer, const char* function);
