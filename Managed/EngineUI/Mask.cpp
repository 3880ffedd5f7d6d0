// The mask's state notices, material copy, hit filter and registration.
#include "Managed/EngineUI/Mask.h"

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/HideFlags.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/RectTransformUtility.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/ComponentListPool.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/Misc.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Keeps a mask's graphic, its material copy and the graphics below in step with the mask's state.
// Enabling, disabling and a notice from a sibling graphic all lead to NotifyMaskStateChanged,
// which flags the renderer, marks the material dirty and passes the news down. GetModifiedMaterial
// supplies the mask's own material copy, of which at most one is held at a time. The graphic is
// looked up again when the cached one is missing or destroyed.
ostrac::Ref<Graphic> Mask::graphic()
{
    if (MoxelEngine::Object::EqualsNull(m_Graphic.Get()))
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

ostrac::Ref<RectTransform> Mask::rectTransform()
{
    // Looked up once and then kept; the registration below requires a RectTransform on the object.
    if (!m_RectTransform)
        m_RectTransform = GetComponent<RectTransform>();
    return m_RectTransform;
}

void Mask::set_showMaskGraphic(bool value)
{
    if (value == m_ShowMaskGraphic)
        return;
    m_ShowMaskGraphic = value;
    // The flag is stored first, so without a graphic the new value still holds for the next
    // GetModifiedMaterial.
    if (ostrac::Ref<Graphic> target = graphic(); !MoxelEngine::Object::EqualsNull(target.Get()))
        target->SetMaterialDirty();
}

// m_ShowMaskGraphic plays no part here: a mask that hides its own graphic still counts as enabled.
bool Mask::MaskEnabled() { return IsActive() && !MoxelEngine::Object::EqualsNull(graphic().Get()); }

bool Mask::IsRaycastLocationValid(Vector2 sp, Camera* eventCamera)
{
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform().Get(), sp, eventCamera);
}

ostrac::Ref<Material> Mask::GetModifiedMaterial(Material* baseMaterial)
{
    // Dropping the old copy before any return means that an inactive mask or a missing base
    // material leaves no copy behind. It also ends the life of the material the previous call
    // handed out.
    ClearCachedMaterial();
    if (!IsActive() || MoxelEngine::Object::EqualsNull(baseMaterial))
        return ostrac::Ref<Material>(baseMaterial);
    // The colour mask is set on a copy because the base material may be in use by other graphics.
    m_RenderMaterial = Material::Create(baseMaterial);
    m_RenderMaterial->set_name(MoxelString::Format("Mask  ({0})", baseMaterial->name()));
    m_RenderMaterial->set_hideFlags(HideFlags::HideAndDontSave);
    const ostrac::Ref<ostrac::String> colorMask = ostrac::String::Create("_ColorMask");
    // A material without the property is still copied and returned, but m_ShowMaskGraphic then has
    // no effect on it.
    if (m_RenderMaterial->HasProperty(colorMask))
        m_RenderMaterial->SetInt(colorMask, m_ShowMaskGraphic ? kColorMaskAll : kColorMaskNone);
    else
        Debug::LogWarning(MoxelString::Format(kMaterialWithoutColorMask, baseMaterial->ToString()).Get(), baseMaterial);
    return m_RenderMaterial;
}

void Mask::OnEnable()
{
    UIBehaviour::OnEnable();
    NotifyMaskStateChanged();
}

void Mask::OnDisable()
{
    UIBehaviour::OnDisable();
    ClearCachedMaterial();
    NotifyMaskStateChanged();
}

void Mask::ClearCachedMaterial()
{
    // The reference is dropped even if the copy was already destroyed elsewhere, which
    // Misc::DestroyImmediate tolerates.
    if (m_RenderMaterial)
        Misc::DestroyImmediate(m_RenderMaterial.Get());
    m_RenderMaterial = nullptr;
}

void Mask::NotifyMaskStateChanged()
{
    if (ostrac::Ref<Graphic> target = graphic(); !MoxelEngine::Object::EqualsNull(target.Get()))
    {
        // The state is read from IsActive() rather than passed in, so one routine serves both
        // enabling and disabling.
        if (ostrac::Ref<CanvasRenderer> renderer = target->canvasRenderer())
            renderer->set_isMask(IsActive());
        target->SetMaterialDirty();
    }
    PooledObject<ComponentListPool::List> components(ComponentListPool::Pool());
    ostrac::Ref<GameObject> own = gameObject();
    own->GetComponentsInChildren<Component>(false, ostrac::Ref<ComponentListPool::List>(components.Get()));
    for (int32_t i = 0; i < components->Count(); ++i)
    {
        Component* component = (*components)[i].Get();
        // A graphic beside the mask is not under it: MaskableGraphic counts masks from its parent
        // upwards, so its depth does not depend on this one.
        if (MoxelEngine::Object::EqualsNull(component) || component->gameObject().Get() == own.Get())
            continue;
        if (auto* maskable = dynamic_cast<IMaskable*>(component))
            maskable->ParentMaskStateChanged();
    }
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::Mask, MoxelEngine::EventSystems::UIBehaviour)
{
    klass.Implements<MoxelEngine::UI::IGraphicEnabledDisabled>();
    klass.Implements<MoxelEngine::UI::IMask>();
    klass.Implements<MoxelEngine::UI::ICanvasRaycastFilter>();
    klass.Implements<MoxelEngine::UI::IMaterialModifier>();
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::RectTransform>();
    OSTRAC_FIELDS(m_ShowMaskGraphic).Private().Attribute<MoxelEngine::SerializeField>();
    OSTRAC_FIELDS(m_RenderMaterial, m_Graphic, m_RectTransform).Private().NotSerialized();
}
