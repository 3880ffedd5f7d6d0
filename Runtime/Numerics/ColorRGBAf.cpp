// The byte form of a float colour.
#include "Runtime/Numerics/ColorRGBAf.h"

#include "Runtime/Numerics/ColorRGBA32.h"

namespace
{
uint8_t ComponentToByte(float component)
{
    // A NaN passes both clamp comparisons, and converting it to an integer
    // is undefined: it becomes 0 first.
    if (component != component)
        return 0;
    if (component < 0.0f)
        component = 0.0f;
    if (component > 1.0f)
        return 255;
    return static_cast<uint8_t>(component * 255.0f + 0.5f);
}
}  // namespace

ColorRGBA32 ColorRGBAf::ToRGBA32() const
{
    return ColorRGBA32(ComponentToByte(r), ComponentToByte(g), ComponentToByte(b), ComponentToByte(a));
}
