// The colour space the engine renders in: 0 gamma, 1 linear, -1 while there
// are no player settings.
#pragma once

#include <cstdint>

int32_t GetActiveColorSpace();
