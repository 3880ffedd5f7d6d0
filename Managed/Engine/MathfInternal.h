// The smallest float values from which Mathf.Epsilon is chosen.
#pragma once

namespace MoxelEngineInternal
{
struct MathfInternal
{
    // Bit pattern 0x00800000, the smallest normal float.
    static constexpr float FloatMinNormal = 1.17549435e-38f;
    // Bit pattern 1, the smallest denormal float.
    static constexpr float FloatMinDenormal = 1.401298e-45f;
    static constexpr bool IsFlushToZeroEnabled = false;
};
}  // namespace MoxelEngineInternal
