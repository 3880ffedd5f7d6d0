// MoxelEngine.UIVertex: one vertex of a UI graphic, in the 60-byte layout
// the engine copies (position, normal, colour, two uv sets, tangent), with
// the defaults a new vertex starts from.
#pragma once

#include <type_traits>

#include "Managed/Engine/Color32.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector3.h"
#include "Managed/Engine/Vector4.h"

namespace MoxelEngine
{
struct UIVertex
{
    Vector3 position;
    Vector3 normal;
    Color32 color;
    Vector2 uv0;
    Vector2 uv1;
    Vector4 tangent;

    static const Color32 s_DefaultColor;
    static const Vector4 s_DefaultTangent;
    // Position and uvs zero, normal (0, 0, -1), white, the default tangent.
    static const UIVertex simpleVert;
};

static_assert(sizeof(UIVertex) == 60 && std::is_trivially_copyable_v<UIVertex> && std::is_standard_layout_v<UIVertex>,
              "the engine copies UI vertices as 60-byte records");
}  // namespace MoxelEngine
