// The graphic registry's per-canvas sets and its registration.
#include "Managed/EngineUI/GraphicRegistry.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/Graphic.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Keeps one set of graphics per canvas in a single registry object that is created on first use.
// Registering makes a canvas's set when it is missing, unregistering only takes the graphic out of
// it, and the raycaster reads the set through the lookup.
GraphicRegistry* GraphicRegistry::instance()
{
    if (!s_Instance)
        s_Instance = ostrac::New<GraphicRegistry>();
    return s_Instance.Get();
}

void GraphicRegistry::RegisterGraphicForCanvas(Canvas* c, Graphic* graphic)
{
    if (c == nullptr || graphic == nullptr)
        return;
    CanvasSets& sets = *instance()->m_Graphics;
    ostrac::Ref<GraphicSet> graphics;
    if (!sets.TryGetValue(ostrac::Ref<Canvas>(c), graphics))
    {
        // Stored before the graphic is added, so the next registration for this canvas finds the
        // same set.
        graphics = ostrac::New<GraphicSet>();
        sets.set_Item(ostrac::Ref<Canvas>(c), graphics);
    }
    graphics->Add(graphic);
}

void GraphicRegistry::UnregisterGraphicForCanvas(Canvas* c, Graphic* graphic)
{
    if (c == nullptr)
        return;
    ostrac::Ref<GraphicSet> graphics;
    // A canvas that never had a set is left without one.
    if (instance()->m_Graphics->TryGetValue(ostrac::Ref<Canvas>(c), graphics))
        graphics->Remove(graphic);
}

GraphicRegistry::GraphicSet* GraphicRegistry::GetGraphicsForCanvas(Canvas* canvas)
{
    ostrac::Ref<GraphicSet> graphics;
    if (instance()->m_Graphics->TryGetValue(ostrac::Ref<Canvas>(canvas), graphics))
        return graphics.Get();
    // Callers must only read this set: a graphic added to it would show up for every canvas
    // without a set.
    if (!s_EmptyList)
        s_EmptyList = ostrac::New<GraphicSet>();
    return s_EmptyList.Get();
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::GraphicRegistry, ostrac::Object)
{
    OSTRAC_FIELDS(m_Graphics).Private();
    OSTRAC_STATIC_FIELD(s_Instance).Private();
    OSTRAC_STATIC_FIELD(s_EmptyList).Private();
}
