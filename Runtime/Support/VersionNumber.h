// The packed engine version number: one decimal digit per 4-bit field,
// major (2 digits), minor, fix, release stage code, build (3 digits).
#pragma once

#include <cstdint>

// Texts such as "5.1.1f1" (0x05118001). Never fails: malformed texts give
// whatever the digit arithmetic yields; an empty text gives 0.
uint32_t ParseVersionToNumber(const char* text);
