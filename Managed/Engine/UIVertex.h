// MoxelEngine.UIVertex: one vertex of a UI element's mesh, laid out as the
// engine copies it (60 bytes), with the defaults UI code starts from.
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

    static Color32 s_DefaultColor;
    static Vector4 s_DefaultTangent;
    // At the origin, facing -z, white, with the default tangent.
    static UIVertex simpleVert;
};

static_assert(sizeof(UIVertex) == 60 && std::is_trivially_copyable_v<UIVertex>,
              "the engine copies UI vertices as 60-byte records");
}  // namespace MoxelEngine
