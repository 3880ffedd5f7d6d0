// MoxelEngine.Random: uniform random numbers from the engine's one
// generator, which scripts cannot reseed.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine
{
class Random : public ostrac::Object
{
public:
    // In [min, max], both ends included; the generator always advances.
    static float Range(float min, float max);
    // RandomRangeInt.
    static int32_t Range(int32_t min, int32_t max);
    // [min, max) or, for reversed bounds, (max, min]; equal bounds give min
    // and leave the generator as it was.
    static int32_t RandomRangeInt(int32_t min, int32_t max);
};
}  // namespace MoxelEngine
