// MoxelEngine.Renderer: the base of the components that draw; its
// materials and sorting values.
#pragma once

#include <cstdint>

#include "Managed/Engine/Component.h"
#include "Managed/Engine/Material.h"
#include "Platform/ScriptRuntime/Array.h"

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
    int32_t sortingLayerID() const;
    int32_t sortingOrder() const;
};
}  // namespace MoxelEngine
