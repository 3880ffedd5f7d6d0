// UIVertex: one vertex of a UI element's geometry, in the 60-byte layout the
// scripting API's vertex record has, so vertices cross as plain bytes.
#pragma once

#include <type_traits>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Numerics/Vector4.h"

namespace UI
{
struct UIVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv0;
    Vector2f uv1;
    Vector4f tangent;
};

static_assert(sizeof(UIVertex) == 60 && std::is_trivially_copyable_v<UIVertex> && std::is_standard_layout_v<UIVertex>,
              "a UI vertex is position, normal, colour, two uv sets and a tangent");
}  // namespace UI
