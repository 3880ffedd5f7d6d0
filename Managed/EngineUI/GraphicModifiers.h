// The interfaces through which components beside a graphic change what it
// draws and where it can be hit: vertex modifiers rewrite its vertex list
// after the fill, material modifiers replace the material it draws with,
// in component order, the components notified when the graphic beside them
// is enabled or disabled, and raycast filters refuse hits at points their
// shape leaves out. A component derives from them in C++ and declares them
// on its script class.
#pragma once

#include "Managed/Engine/Material.h"
#include "Managed/Engine/UIVertex.h"
#include "Managed/Engine/Vector2.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine
{
class Camera;
}  // namespace MoxelEngine

namespace MoxelEngine::UI
{
struct IVertexModifier
{
    virtual ~IVertexModifier() = default;
    virtual void ModifyVertices(ostrac::List<UIVertex>* verts) = 0;
};

struct IMaterialModifier
{
    virtual ~IMaterialModifier() = default;
    // The material to draw with in place of the one so far.
    virtual ostrac::Ref<Material> GetModifiedMaterial(Material* baseMaterial) = 0;
};

struct IGraphicEnabledDisabled
{
    virtual ~IGraphicEnabledDisabled() = default;
    virtual void OnSiblingGraphicEnabledDisabled() = 0;
};

struct ICanvasRaycastFilter
{
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera) = 0;
};
}  // namespace MoxelEngine::UI
