// BaseVertexEffect: the base of the components that rewrite the vertices
// of the graphic beside them after its fill. Enabling or disabling one
// rebuilds the graphic's vertices; a disabled effect leaves them alone.
#pragma once

#include "Managed/EngineUI/EventSystems/UIBehaviour.h"
#include "Managed/EngineUI/Graphic.h"
#include "Managed/EngineUI/GraphicModifiers.h"

namespace MoxelEngine::UI
{
class BaseVertexEffect : public EventSystems::UIBehaviour, public IVertexModifier
{
public:
    // The graphic on the same object, found when first asked; null without one.
    ostrac::Ref<Graphic> graphic();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Marks the graphic's vertices when there is a graphic.
    void SetGraphicVerticesDirty();

private:
    OSTRAC_REGISTRATION_ACCESS;
    ostrac::Ref<Graphic> m_Graphic;
};

// Writes each vertex's position into its second texture coordinates, for
// shaders that need it.
class PositionAsUV1 : public BaseVertexEffect
{
public:
    void ModifyVertices(ostrac::List<UIVertex>* verts) override;
};
}  // namespace MoxelEngine::UI
