// The Random bindings over the process-wide generator state.
#include "Runtime/Player/RandomBindings.h"

#include <bit>

#include "Runtime/InternalCalls/RandomCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Player/PlayerBindings.h"
#include "Runtime/Player/ScriptingRandomState.h"

namespace
{
// Slightly above 2^-23 (float bits 0x34000001), so that the largest 23-bit
// value rounds to exactly 1 and both bounds can be drawn.
const float kUnitScale = std::bit_cast<float>(0x34000001u);
constexpr uint32_t kMantissaMask = 0x7FFFFFu;
}  // namespace

float RandomRange(ScriptingRandomState& state, float min, float max)
{
    const float f = static_cast<float>(RandomNext(state) & kMantissaMask) * kUnitScale;
    return f * min + (1.0f - f) * max;
}

int32_t RandomRangeInt(ScriptingRandomState& state, int32_t min, int32_t max)
{
    if (min == max)
        return min;
    const uint32_t low = static_cast<uint32_t>(min);
    const uint32_t high = static_cast<uint32_t>(max);
    const uint32_t w = RandomNext(state);
    // Wrapping unsigned sums and differences give the two's-complement result.
    if (min < max)
        return static_cast<int32_t>(low + w % (high - low));
    return static_cast<int32_t>(low - w % (low - high));
}

void RegisterRandomBindings()
{
    RegisterBinding(
        Calls::Random::Range, +[](float min, float max) { return RandomRange(*GetScriptingRandomState(), min, max); });
    RegisterBinding(
        Calls::Random::RandomRangeInt,
        +[](int32_t min, int32_t max) { return RandomRangeInt(*GetScriptingRandomState(), min, max); });
}
