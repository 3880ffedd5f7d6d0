// Fuzz target: the keys a script hands a curve, as the curve's Init binding
// orders them, read from the input as 16-byte keys (time, value and slopes,
// NaN and infinities included; each value is then replaced by the key's
// position). Whatever the times, every key whose time is a number is kept,
// in time order, keys of equal time in their given order, and a curve takes
// them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Animation/AnimationBindings.h"
#include "Runtime/Numerics/AnimationCurve.h"

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    constexpr size_t kKeySize = sizeof(Keyframe);
    std::vector<Keyframe> given(input.size / kKeySize);
    size_t orderable = 0;
    for (size_t i = 0; i < given.size(); ++i)
    {
        given[i] = FuzzRead<Keyframe>(input.bytes + i * kKeySize);
        given[i].value = static_cast<float>(i);
        orderable += std::isnan(given[i].time) ? 0 : 1;
    }
    const std::vector<Keyframe> sorted = SortScriptCurveKeys(given);
    FuzzCheck(sorted.size() == orderable);
    for (size_t i = 1; i < sorted.size(); ++i)
    {
        FuzzCheck(sorted[i - 1].time <= sorted[i].time);
        if (sorted[i - 1].time == sorted[i].time)
            FuzzCheck(sorted[i - 1].value < sorted[i].value);
    }
    AnimationCurve curve;
    curve.Assign(sorted.data(), sorted.data() + sorted.size());
    FuzzCheck(static_cast<size_t>(curve.GetKeyCount()) == sorted.size());
}
