// GraphicRaycaster: finds the graphics of its canvas under a pointer. Each
// graphic drawn under the point that its own filters let through is a hit;
// hits are ordered by drawing depth, top-most first, and those facing away
// from the camera or lying behind a blocking 3D or 2D collider are dropped.
#pragma once

#include <cstdint>

#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/LayerMask.h"
#include "Managed/EngineUI/EventSystems/BaseRaycaster.h"
#include "Managed/EngineUI/Graphic.h"

namespace MoxelEngine::UI
{
class GraphicRaycaster : public EventSystems::BaseRaycaster
{
public:
    enum class BlockingObjects : int32_t
    {
        None = 0,
        TwoD = 1,
        ThreeD = 2,
        All = 3,
    };
    using GraphicList = ostrac::List<ostrac::Ref<Graphic>>;

    bool ignoreReversedGraphics() const { return m_IgnoreReversedGraphics; }
    void set_ignoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }
    BlockingObjects blockingObjects() const { return m_BlockingObjects; }
    void set_blockingObjects(BlockingObjects value) { m_BlockingObjects = value; }
    LayerMask blockingMask() const { return m_BlockingMask; }
    void set_blockingMask(LayerMask value) { m_BlockingMask = value; }

    // The canvas on the raycaster's object, found when first asked.
    ostrac::Ref<Canvas> canvas();
    // An overlay canvas's sorting order and render order; the lowest otherwise.
    int32_t sortOrderPriority() override;
    int32_t renderOrderPriority() override;
    // None for an overlay canvas or a camera canvas without a camera; a
    // world-space canvas without one uses the main camera.
    ostrac::Ref<Camera> eventCamera() override;

    void Raycast(EventSystems::PointerEventData* eventData, RaycastResultList* resultAppendList) override;
    // The canvas's drawn graphics under the point that their filters let
    // through, appended top-most first.
    static void Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition, GraphicList* results);

private:
    OSTRAC_REGISTRATION_ACCESS;

    // How far along the ray the nearest blocking collider lies; the largest float without one.
    float BlockingDistance(const Ray& ray, Camera* camera);

    bool m_IgnoreReversedGraphics = true;
    BlockingObjects m_BlockingObjects = BlockingObjects::None;
    LayerMask m_BlockingMask{-1};
    ostrac::Ref<Canvas> m_Canvas;
    ostrac::Ref<GraphicList> m_RaycastResults = GraphicList::Create();

    static inline ostrac::Ref<GraphicList> s_SortedGraphics;
};
}  // namespace MoxelEngine::UI
