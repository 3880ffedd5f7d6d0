// UIVertex's defaults and its script type.
#include "Managed/Engine/UIVertex.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Defines the default colour, tangent and starting vertex, and registers the struct's six fields.
// The order matters: simpleVert copies the colour and tangent, so they stand above it.
const Color32 UIVertex::s_DefaultColor(255, 255, 255, 255);
const Vector4 UIVertex::s_DefaultTangent(1.0f, 0.0f, 0.0f, -1.0f);
const UIVertex UIVertex::simpleVert{Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -1.0f), s_DefaultColor,
                                    Vector2(0.0f, 0.0f),       Vector2(0.0f, 0.0f),         s_DefaultTangent};
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::UIVertex) { OSTRAC_FIELDS(position, normal, color, uv0, uv1, tangent); }
