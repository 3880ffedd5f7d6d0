// MaskableGraphic: the graphic that masks above it can clip. It counts the
// enabled masks enclosing it and, under at least one, draws with the shared
// stencil copy of its material for that depth, held from the first material
// query after a change until the material is marked dirty again or the
// graphic is disabled.
#pragma once

#include <cstdint>

#include "Managed/EngineUI/Graphic.h"
#include "Managed/EngineUI/MaskInterfaces.h"

namespace MoxelEngine::UI
{
class MaskableGraphic : public Graphic, public IMaskable
{
public:
    // Enclosing masks stop counting at this depth (stencil id 255).
    static constexpr int32_t kMaxMaskDepth = 8;

    bool maskable() const { return m_Maskable; }
    void set_maskable(bool value);

    // The stencil copy under an enclosing mask, else the base material.
    ostrac::Ref<Material> material() override;
    void set_material(Material* value) override { Graphic::set_material(value); }
    // Also gives the stencil copy back, even while the graphic is not active.
    void SetMaterialDirty() override;
    void ParentMaskStateChanged() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    // The number of ancestors with an enabled mask, at most one per ancestor, up to kMaxMaskDepth.
    int32_t GetStencilForGraphic();

protected:
    void ClearMaskMaterial();
    // Recounts the masks after a change that may have moved them.
    void UpdateInternalState();

private:
    OSTRAC_REGISTRATION_ACCESS;

    bool m_Maskable = true;
    ostrac::Ref<Material> m_MaskMaterial;
    bool m_IncludeForMasking = false;
    int32_t m_StencilValue = 0;
    bool m_ShouldRecalculate = true;
};
}  // namespace MoxelEngine::UI
