// Mask: turns the graphic on its object into a stencil mask. Its canvas
// renderer is flagged as a mask, it draws through a copy of its material
// with colour writes on or off, the maskable graphics below it recount
// their mask depth when its state changes, and it refuses pointer hits
// outside its rectangle for every graphic under it, enabled or not.
#pragma once

#include "Managed/Engine/Material.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/EngineUI/EventSystems/UIBehaviour.h"
#include "Managed/EngineUI/Graphic.h"
#include "Managed/EngineUI/GraphicModifiers.h"
#include "Managed/EngineUI/MaskInterfaces.h"

namespace MoxelEngine::UI
{
inline constexpr const char kMaterialWithoutColorMask[] = "Material {0} doesn't have color mask";
// The "_ColorMask" values: every channel written, or none.
inline constexpr int32_t kColorMaskAll = 15;
inline constexpr int32_t kColorMaskNone = 0;

class Mask : public EventSystems::UIBehaviour,
             public IGraphicEnabledDisabled,
             public IMask,
             public ICanvasRaycastFilter,
             public IMaterialModifier
{
public:
    // Found when first asked.
    ostrac::Ref<Graphic> graphic();
    ostrac::Ref<RectTransform> rectTransform();
    bool showMaskGraphic() const { return m_ShowMaskGraphic; }
    // A new value rebuilds the mask graphic's material.
    void set_showMaskGraphic(bool value);

    // Active, and with a graphic to draw the mask's shape.
    bool MaskEnabled() override;
    void OnSiblingGraphicEnabledDisabled() override { NotifyMaskStateChanged(); }
    bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera) override;
    // A new copy of the material with colour writes on or off, the last copy destroyed.
    ostrac::Ref<Material> GetModifiedMaterial(Material* baseMaterial) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    OSTRAC_REGISTRATION_ACCESS;

    void ClearCachedMaterial();
    // Flags the renderer, rebuilds the mask graphic's material and tells
    // the maskable graphics below (not those on this object).
    void NotifyMaskStateChanged();

    bool m_ShowMaskGraphic = true;
    ostrac::Ref<Material> m_RenderMaterial;
    ostrac::Ref<Graphic> m_Graphic;
    ostrac::Ref<RectTransform> m_RectTransform;
};
}  // namespace MoxelEngine::UI
