// The graphic raycaster's cast, its blocking test and its registration.
#include "Managed/EngineUI/GraphicRaycaster.h"

#include <algorithm>
#include <limits>

#include "Managed/Engine/Collider.h"
#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/Physics.h"
#include "Managed/Engine/Physics2D.h"
#include "Managed/Engine/RectTransformUtility.h"
#include "Managed/Engine/Screen.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/EventSystems/BaseEventData.h"
#include "Managed/EngineUI/EventSystems/RaycastResult.h"
#include "Managed/EngineUI/GraphicRegistry.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"

namespace MoxelEngine::UI
{
// Casts a pointer against the graphics registered for one canvas and appends a result for each one
// that survives. The pointer overload picks the camera, rejects points outside the viewport and
// measures how far the ray gets before a collider; the static overload then gathers the candidates
// and sorts them by depth, and the first drops reversed and blocked ones. The canvas is looked up
// again whenever the cached one equals null, so the other methods have to cope with getting none.
// The scratch list is shared by all raycasters, the result list is per raycaster, and both are
// emptied before they are filled.
ostrac::Ref<Canvas> GraphicRaycaster::canvas()
{
    if (MoxelEngine::Object::EqualsNull(m_Canvas.Get()))
        m_Canvas = GetComponent<Canvas>();
    return m_Canvas;
}

int32_t GraphicRaycaster::sortOrderPriority()
{
    // Only an overlay canvas competes by its own order; without a canvas, or in another render
    // mode, the raycaster reports the lowest priority.
    ostrac::Ref<Canvas> drawnOn = canvas();
    return drawnOn && drawnOn->renderMode() == RenderMode::ScreenSpaceOverlay ? drawnOn->sortingOrder()
                                                                              : kLowestPriority;
}

int32_t GraphicRaycaster::renderOrderPriority()
{
    ostrac::Ref<Canvas> drawnOn = canvas();
    return drawnOn && drawnOn->renderMode() == RenderMode::ScreenSpaceOverlay ? drawnOn->renderOrder()
                                                                              : kLowestPriority;
}

ostrac::Ref<Camera> GraphicRaycaster::eventCamera()
{
    ostrac::Ref<Canvas> drawnOn = canvas();
    if (!drawnOn || drawnOn->renderMode() == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    // A camera that equals null is handed back as a plain null, so callers can test the reference
    // alone. Only a world-space canvas gets past the condition below to the main camera; a
    // camera-mode canvas without a camera returns null.
    ostrac::Ref<Camera> camera = drawnOn->worldCamera();
    if (drawnOn->renderMode() == RenderMode::ScreenSpaceCamera || !MoxelEngine::Object::EqualsNull(camera.Get()))
        return MoxelEngine::Object::EqualsNull(camera.Get()) ? nullptr : camera;
    return Camera::main();
}

void GraphicRaycaster::Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition, GraphicList* results)
{
    // One static list serves every cast, so it is cleared first, and a cast must not start while
    // another is still filling it.
    if (!s_SortedGraphics)
        s_SortedGraphics = GraphicList::Create();
    GraphicList& sorted = *s_SortedGraphics;
    sorted.Clear();
    GraphicRegistry::GraphicSet* graphics = GraphicRegistry::GetGraphicsForCanvas(canvas);
    // The tests run in order: depth, then rectangle, then the graphic's own filters, so a filter
    // is asked only about points inside the rectangle of a drawn graphic.
    for (int32_t i = 0; i < graphics->Count(); ++i)
    {
        Graphic* graphic = graphics->Get(i);
        // Not drawn (no renderer, or not yet batched): never hit.
        if (graphic->depth() == -1)
            continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(graphic->rectTransform().Get(), pointerPosition,
                                                                eventCamera))
            continue;
        if (graphic->Raycast(pointerPosition, eventCamera))
            sorted.Add(ostrac::Ref<Graphic>(graphic));
    }
    // Sorted aside by depths read once each, highest first.
    ostrac::ScriptVector<std::pair<int32_t, Graphic*>> byDepth;
    // The pairs hold raw pointers, which stay valid because the shared list keeps a reference to
    // each graphic while they are sorted and copied out.
    byDepth.reserve(static_cast<size_t>(sorted.Count()));
    for (int32_t i = 0; i < sorted.Count(); ++i)
        byDepth.emplace_back(sorted[i]->depth(), sorted[i].Get());
    // Depths 2, 7 and 5 come out as 7, 5, 2. The sort is not stable, so graphics of equal depth
    // have no guaranteed order.
    std::sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, graphic] : byDepth)
        results->Add(ostrac::Ref<Graphic>(graphic));
}

float GraphicRaycaster::BlockingDistance(const Ray& ray, Camera* camera)
{
    // The largest float stands for no blocker, so a cast that hits nothing leaves the graphics
    // unblocked.
    float distance = std::numeric_limits<float>::max();
    // The cast reaches as far as the camera's clip range is deep: planes at 1 and 101 give 100. A
    // 2D hit at fraction 0.25 then becomes a distance of 25.
    const float length = camera->farClipPlane() - camera->nearClipPlane();
    if (m_BlockingObjects == BlockingObjects::ThreeD || m_BlockingObjects == BlockingObjects::All)
    {
        RaycastHit hit;
        if (Physics::Raycast(ray, hit, length, m_BlockingMask))
            distance = hit.distance();
    }
    if (m_BlockingObjects == BlockingObjects::TwoD || m_BlockingObjects == BlockingObjects::All)
    {
        const RaycastHit2D hit =
            Physics2D::Raycast(Vector2(ray.origin()), Vector2(ray.direction()), length, m_BlockingMask);
        // The 2D hit replaces a 3D one.
        if (hit.collider())
            distance = hit.fraction() * length;
    }
    return distance;
}

void GraphicRaycaster::Raycast(EventSystems::PointerEventData* eventData, RaycastResultList* resultAppendList)
{
    ostrac::Ref<Canvas> drawnOn = canvas();
    if (!drawnOn)
        return;
    // Null is a normal answer here; from this point on the code uses screen size, a zero distance
    // and the world's forward axis in place of the camera.
    ostrac::Ref<Camera> camera = eventCamera();
    const Vector2 position = eventData->position;
    // The viewport's edges 0 and 1 count as inside.
    const Vector2 viewport = camera ? Vector2(camera->ScreenToViewportPoint(Vector3(position.x, position.y, 0.0f)))
                                    : Vector2(position.x / static_cast<float>(Screen::width()),
                                              position.y / static_cast<float>(Screen::height()));
    // Written as a negated range so that an undefined coordinate, which fails every comparison, is
    // also turned away. On a screen 1000 wide, x = 500 gives 0.5 and passes, while x = 1200 gives
    // 1.2 and returns.
    if (!(viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f))
        return;
    const bool overlay = drawnOn->renderMode() == RenderMode::ScreenSpaceOverlay;
    const Ray ray = camera ? camera->ScreenPointToRay(Vector3(position.x, position.y, 0.0f)) : Ray();
    // Colliders are queried only when something is set to block, the canvas is not an overlay and
    // there is a camera to give a ray. Otherwise the limit is the largest float, which a hit at
    // distance 0 passes.
    const float blockingDistance = !overlay && m_BlockingObjects != BlockingObjects::None && camera
                                       ? BlockingDistance(ray, camera.Get())
                                       : std::numeric_limits<float>::max();

    // The static overload appends, so hits of the previous cast have to go first.
    m_RaycastResults->Clear();
    Raycast(drawnOn.Get(), camera.Get(), position, m_RaycastResults.Get());
    const Vector3 forward(0.0f, 0.0f, 1.0f);
    for (int32_t i = 0; i < m_RaycastResults->Count(); ++i)
    {
        Graphic* graphic = (*m_RaycastResults)[i].Get();
        ostrac::Ref<Transform> graphicTransform = graphic->transform();
        const Vector3 facing = graphicTransform->rotation() * forward;
        if (m_IgnoreReversedGraphics)
        {
            // A graphic counts as facing the viewer when its forward axis points the same way as
            // the view. Turned half round, (0, 0, -1) against (0, 0, 1) gives -1 and is dropped;
            // edge-on, a product of exactly 0 is dropped too.
            const Vector3 viewing = camera ? camera->transform()->rotation() * forward : forward;
            if (!(Vector3::Dot(viewing, facing) > 0.0f))
                continue;
        }
        float distance = 0.0f;
        // The facing vector is in both dividend and divisor, so its sign cancels. With the ray
        // starting at the origin along z and the graphic at z = 10, the distance is 10 whichever
        // way it faces.
        if (camera && !overlay)
        {
            // Along the ray to the graphic's plane; a plane behind the camera is no hit.
            distance = Vector3::Dot(facing, graphicTransform->position() - ray.origin()) /
                       Vector3::Dot(facing, ray.direction());
            if (distance < 0.0f)
                continue;
        }
        // A graphic at 10 behind a blocker at 8 is dropped, and so is one at exactly 8. The
        // negated form also drops an undefined distance, which a ray lying within the graphic's
        // plane can produce.
        if (!(distance < blockingDistance))
            continue;
        EventSystems::RaycastResult result;
        result.m_GameObject = graphic->gameObject();
        result.module = ostrac::Ref<BaseRaycaster>(this);
        result.distance = distance;
        // Taken before the hit is added, so indices go on from results already in the list: with
        // two present, this hit gets 2.
        result.index = static_cast<float>(resultAppendList->Count());
        result.depth = graphic->depth();
        result.sortingLayer = drawnOn->cachedSortingLayerValue();
        result.sortingOrder = drawnOn->sortingOrder();
        resultAppendList->Add(std::move(result));
    }
}
}  // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::GraphicRaycaster::BlockingObjects, "GraphicRaycaster/BlockingObjects");
MOXEL_UI_CLASS(MoxelEngine::UI::GraphicRaycaster, MoxelEngine::EventSystems::BaseRaycaster)
{
    // Pairs with canvas(), which looks for the canvas on this same object.
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::Canvas>();
    // The former name lets data stored under it still load into the renamed field.
    OSTRAC_FIELDS(m_IgnoreReversedGraphics)
        .Private()
        .Attribute<MoxelEngine::SerializeField>()
        .Attribute<MoxelEngine::Serialization::FormerlySerializedAsAttribute>("ignoreReversedGraphics");
    OSTRAC_FIELDS(m_BlockingObjects)
        .Private()
        .Attribute<MoxelEngine::SerializeField>()
        .Attribute<MoxelEngine::Serialization::FormerlySerializedAsAttribute>("blockingObjects");
    OSTRAC_FIELDS(m_BlockingMask).Private().Attribute<MoxelEngine::SerializeField>();
    // Both are working state: the canvas is looked up again on demand and the results are refilled
    // by each cast.
    OSTRAC_FIELDS(m_Canvas, m_RaycastResults).Private().NotSerialized();
    OSTRAC_STATIC_FIELD(s_SortedGraphics).Private();
}
