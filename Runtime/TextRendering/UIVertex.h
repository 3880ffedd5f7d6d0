// The records a text layout hands to the UI: one vertex of a UI quad, the
// cursor place and advance of one character, and where a line starts and
// how tall it is. Script code receives them byte for byte, so their layouts
// are fixed (60, 12 and 8 bytes).
#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Numerics/Vector4.h"

struct UIVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv0;
    Vector2f uv1;
    Vector4f tangent;
};

struct UICharInfo
{
    // The left of the character on the top of its line.
    Vector2f cursorPos;
    float charWidth;
};

struct UILineInfo
{
    int32_t startCharIdx;
    int32_t height;
};

static_assert(sizeof(UIVertex) == 60 && std::is_trivially_copyable_v<UIVertex>);
static_assert(sizeof(UICharInfo) == 12 && std::is_trivially_copyable_v<UICharInfo>);
static_assert(sizeof(UILineInfo) == 8 && std::is_trivially_copyable_v<UILineInfo>);
