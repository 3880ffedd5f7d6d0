// The engine's 32-bit string hash for name lookups (axis and button names):
// FNV-1a over the text's bytes followed by an avalanche step.
#pragma once

#include <cstdint>

// Bytes are taken as signed chars, so bytes 0x80-0xFF hash differently from
// the textbook FNV-1a; every user of these hashes expects this form.
uint32_t StringHashFNV1a(const char* text);
