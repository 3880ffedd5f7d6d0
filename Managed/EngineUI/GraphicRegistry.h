// GraphicRegistry: the graphics each canvas holds, for the raycasters. A
// canvas keeps its set when its last graphic leaves, so a canvas that
// empties and fills again makes no new set.
#pragma once

#include "Managed/Engine/Canvas.h"
#include "Managed/EngineUI/IndexedSet.h"
#include "Platform/ScriptRuntime/Dictionary.h"

namespace MoxelEngine::UI
{
class Graphic;

class GraphicRegistry : public ostrac::Object
{
public:
    using GraphicSet = IndexedSet<Graphic>;

    static GraphicRegistry* instance();

    // A graphic already in the canvas's set stays once; a missing canvas is ignored.
    static void RegisterGraphicForCanvas(Canvas* c, Graphic* graphic);
    static void UnregisterGraphicForCanvas(Canvas* c, Graphic* graphic);
    // The canvas's set; one shared empty set for a canvas without graphics.
    static GraphicSet* GetGraphicsForCanvas(Canvas* canvas);

private:
    OSTRAC_REGISTRATION_ACCESS;
    using CanvasSets = ostrac::Dictionary<ostrac::Ref<Canvas>, ostrac::Ref<GraphicSet>>;

    ostrac::Ref<CanvasSets> m_Graphics = ostrac::New<CanvasSets>();

    static inline ostrac::Ref<GraphicRegistry> s_Instance;
    static inline ostrac::Ref<GraphicSet> s_EmptyList;
};
}  // namespace MoxelEngine::UI
