// The vertex effects' base, the position-as-UV1 effect and their registration.
#include "Managed/EngineUI/BaseVertexEffect.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Keeps a graphic's vertices in step with the effect beside it: switching the effect on or off
// marks them for rebuilding, and an active position effect rewrites the list handed to it in
// place. The graphic is looked up again while the cached reference is null or its object is gone.
ostrac::Ref<Graphic> BaseVertexEffect::graphic()
{
    if (MoxelEngine::Object::EqualsNull(m_Graphic.Get()))
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

void BaseVertexEffect::SetGraphicVerticesDirty()
{
    if (ostrac::Ref<Graphic> target = graphic(); !MoxelEngine::Object::EqualsNull(target.Get()))
        target->SetVerticesDirty();
}

void BaseVertexEffect::OnEnable()
{
    UIBehaviour::OnEnable();
    SetGraphicVerticesDirty();
}

void BaseVertexEffect::OnDisable()
{
    SetGraphicVerticesDirty();
    UIBehaviour::OnDisable();
}

void PositionAsUV1::ModifyVertices(ostrac::List<UIVertex>* verts)
{
    if (!IsActive())
        return;
    for (int32_t i = 0; i < verts->Count(); ++i)
    {
        // Taken by reference, so the write lands in the list: a vertex at (10, 20, 5) gets uv1
        // (10, 20).
        UIVertex& vertex = (*verts)[i];
        vertex.uv1 = Vector2(vertex.position.x, vertex.position.y);
    }
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::BaseVertexEffect, MoxelEngine::EventSystems::UIBehaviour)
{
    klass.Implements<MoxelEngine::UI::IVertexModifier>();
    OSTRAC_FIELDS(m_Graphic).Private().NotSerialized();
}
MOXEL_UI_CLASS(MoxelEngine::UI::PositionAsUV1, MoxelEngine::UI::BaseVertexEffect) {}
