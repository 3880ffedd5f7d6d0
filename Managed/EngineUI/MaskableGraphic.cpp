// The maskable graphic's mask count, its stencil copy and its registration.
#include "Managed/EngineUI/MaskableGraphic.h"

#include <algorithm>

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/ComponentListPool.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/StencilMaterial.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
namespace
{
// Calls visit with each ancestor's components (the graphic's own object is
// not one), nearest first, while visit answers true.
template <class Visit>
void VisitAncestorsOfMaskable(Transform* start, Visit&& visit)
{
    // One pooled list serves the whole walk and is refilled for each ancestor, so visit must not
    // keep it after returning.
    PooledObject<ComponentListPool::List> components(ComponentListPool::Pool());
    for (ostrac::Ref<Transform> t = start->parent(); !MoxelEngine::Object::EqualsNull(t.Get()); t = t->parent())
    {
        components->Clear();
        t->GetComponents<Component>(ostrac::Ref<ComponentListPool::List>(components.Get()));
        if (!visit(*components))
            return;
    }
}
}  // namespace

void MaskableGraphic::set_maskable(bool value)
{
    if (value == m_Maskable)
        return;
    m_Maskable = value;
    // The enclosing masks count for a maskable graphic only.
    m_ShouldRecalculate = true;
    SetMaterialDirty();
}

ostrac::Ref<Material> MaskableGraphic::material()
{
    // This must come first: it settles m_IncludeForMasking and m_StencilValue, which the choices
    // below read.
    UpdateInternalState();
    ostrac::Ref<Material> baseMaterial = Graphic::material();
    if (!m_IncludeForMasking)
        return baseMaterial;
    // The stencil id has one low bit set per enclosing mask: depth 1 gives 1, depth 2 gives 3,
    // depth 3 gives 7 and depth 8 gives 255. A copy already held is reused until ClearMaskMaterial
    // drops it.
    if (MoxelEngine::Object::EqualsNull(m_MaskMaterial.Get()))
        m_MaskMaterial = StencilMaterial::Add(baseMaterial.Get(), (1 << m_StencilValue) - 1);
    return m_MaskMaterial ? m_MaskMaterial : baseMaterial;
}

void MaskableGraphic::SetMaterialDirty()
{
    Graphic::SetMaterialDirty();
    // m_ShouldRecalculate is left as it is, so a plain material change gets a new copy at the
    // known depth without another walk up the hierarchy.
    ClearMaskMaterial();
}

void MaskableGraphic::ParentMaskStateChanged()
{
    // The recount waits for the next material() call, so several mask changes in between cost one
    // walk.
    m_ShouldRecalculate = true;
    SetMaterialDirty();
}

void MaskableGraphic::ClearMaskMaterial()
{
    // The copy is shared, so it goes back to StencilMaterial rather than being destroyed here;
    // clearing the reference keeps it from being given back twice.
    StencilMaterial::Remove(m_MaskMaterial.Get());
    m_MaskMaterial = nullptr;
}

void MaskableGraphic::OnEnable()
{
    Graphic::OnEnable();
    // The masks above may have changed while this graphic was disabled, so the old count is not
    // relied on.
    m_ShouldRecalculate = true;
}

void MaskableGraphic::OnDisable()
{
    Graphic::OnDisable();
    ClearMaskMaterial();
}

void MaskableGraphic::OnTransformParentChanged()
{
    Graphic::OnTransformParentChanged();
    m_ShouldRecalculate = true;
}

int32_t MaskableGraphic::GetStencilForGraphic()
{
    int32_t depth = 0;
    VisitAncestorsOfMaskable(transform().Get(), [&](ComponentListPool::List& components) {
        for (int32_t i = 0; i < components.Count(); ++i)
        {
            auto* mask = dynamic_cast<IMask*>(components[i].Get());
            if (mask != nullptr && mask->MaskEnabled())
            {
                // The break counts an object with two enabled masks once. Enabled masks on the
                // parent and grandparent give 2, and ten such ancestors give 8.
                depth = std::clamp(depth + 1, 0, kMaxMaskDepth);
                break;
            }
        }
        // The walk goes on to the root, since masks further up add to the depth too.
        return true;
    });
    return depth;
}

void MaskableGraphic::UpdateInternalState()
{
    if (!m_ShouldRecalculate)
        return;
    // The depth is counted even for a graphic that is not maskable; only m_IncludeForMasking
    // depends on m_Maskable.
    m_StencilValue = GetStencilForGraphic();
    m_IncludeForMasking = false;
    // Any mask above counts here, enabled or not: a disabled one gives depth 0.
    if (m_Maskable)
    {
        VisitAncestorsOfMaskable(transform().Get(), [&](ComponentListPool::List& components) {
            for (int32_t i = 0; i < components.Count() && !m_IncludeForMasking; ++i)
                m_IncludeForMasking = dynamic_cast<IMask*>(components[i].Get()) != nullptr;
            return !m_IncludeForMasking;
        });
    }
    m_ShouldRecalculate = false;
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::MaskableGraphic, MoxelEngine::UI::Graphic)
{
    klass.Implements<MoxelEngine::UI::IMaskable>();
    OSTRAC_FIELDS(m_Maskable).Private().Attribute<MoxelEngine::SerializeField>();
    OSTRAC_FIELDS(m_MaskMaterial, m_IncludeForMasking, m_StencilValue, m_ShouldRecalculate).Private().NotSerialized();
}
