// MoxelEngine.Renderer: the base of the components that draw; its
// materials and sorting values.
#pragma once

#include <cstdint>

#include "Managed/Engine/Component.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Runtime/InternalCalls/RendererCalls.h"

namespace MoxelEngine
{
class Renderer : public Component
{
public:
    // The renderer's own first material: made from the shared one (named
    // "<name> (Instance)") on first use, the same one afterwards.
    ostrac::Ref<Material> material() const;
    // Null when the renderer has no material.
    ostrac::Ref<Material> sharedMaterial() const;
    ostrac::Array<ostrac::Ref<Material>> sharedMaterials() const;
    // A null array raises NullReferenceException.
    void set_sharedMaterials(const ostrac::Array<ostrac::Ref<Material>>& value);
    MOXEL_RENDERER_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
};
}  // namespace MoxelEngine
