// UIVertex's defaults and registration.
#include "Managed/Engine/UIVertex.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
Color32 UIVertex::s_DefaultColor = Color32(255, 255, 255, 255);
Vector4 UIVertex::s_DefaultTangent = Vector4(1.0f, 0.0f, 0.0f, -1.0f);
UIVertex UIVertex::simpleVert = UIVertex{Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -1.0f),
                                         Color32(255, 255, 255, 255), Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f),
                                         Vector4(1.0f, 0.0f, 0.0f, -1.0f)};
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::UIVertex, "UIVertex")
{
    OSTRAC_FIELD(position);
    OSTRAC_FIELD(normal);
    OSTRAC_FIELD(color);
    OSTRAC_FIELD(uv0);
    OSTRAC_FIELD(uv1);
    OSTRAC_FIELD(tangent);
    OSTRAC_STATIC_FIELD(s_DefaultColor).Private();
    OSTRAC_STATIC_FIELD(s_DefaultTangent).Private();
    OSTRAC_STATIC_FIELD(simpleVert);
}
