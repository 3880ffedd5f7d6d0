// The shape of the hashing area's Hash128 (16 bytes in memory order), for
// these tests until that area's header is part of this tree.
#pragma once

#include <cstdint>

struct Hash128
{
    uint8_t bytes[16] = {};
};
