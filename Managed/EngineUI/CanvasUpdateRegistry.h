// CanvasUpdateRegistry: the one place where UI elements ask to be rebuilt.
// Elements queue a layout or a graphic rebuild; when the canvases are about
// to render it runs the layout queue through its three stages (nearest the
// root first), then the graphic queue through its two, and empties both.
#pragma once

#include <cstdint>

#include "Managed/Engine/Transform.h"
#include "Managed/EngineUI/IndexedSet.h"
#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine::UI
{
// The rebuild stages, in the order they run.
enum class CanvasUpdate : int32_t
{
    Prelayout = 0,
    Layout = 1,
    PostLayout = 2,
    PreRender = 3,
    LatePreRender = 4,
    MaxUpdateValue = 5,
};

// What every registrable element implements; its script class declares it.
struct ICanvasElement
{
    virtual ~ICanvasElement() = default;
    // The stage's work; a stage without work for the element is ignored.
    virtual void Rebuild(CanvasUpdate executing) = 0;
    // For the order of the layout queue and as the context of log lines.
    virtual ostrac::Ref<Transform> transform() const = 0;
    virtual bool IsDestroyed() const = 0;
};

inline constexpr const char kGraphicRebuildRefused[] =
    "Trying to add {0} for graphic rebuild while we are already inside a graphic rebuild loop. This is not supported.";
inline constexpr const char kRebuildRemovalRefused[] =
    "Trying to remove {0} from rebuild list while we are already inside a rebuild loop. This is not supported.";

class CanvasUpdateRegistry : public ostrac::Object
{
public:
    // Made on first use, subscribed to the canvases' will-render event.
    static CanvasUpdateRegistry* instance();

    // Allowed at any time; an element already queued stays once.
    static void RegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    // Refused, logged, while the graphic stages run.
    static void RegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    // From each queue, unless that queue's stages run (refused, logged).
    static void UnRegisterCanvasElementForRebuild(ICanvasElement* element);
    static bool IsRebuildingLayout() { return instance()->m_PerformingLayoutUpdate; }
    static bool IsRebuildingGraphics() { return instance()->m_PerformingGraphicUpdate; }

    CanvasUpdateRegistry();

private:
    OSTRAC_REGISTRATION_ACCESS;
    using ElementQueue = IndexedSet<ostrac::Object>;

    void InternalRegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    void InternalRegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    void InternalUnRegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    void InternalUnRegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    // An engine object while its native object lives; any other element when set.
    static bool ObjectValidForUpdate(ICanvasElement* element, MoxelEngine::Object* engineObject);
    static int32_t ParentCount(Transform* child);
    // Runs the stages of one queue, walking it while it grows.
    static void RunStages(ElementQueue& queue, CanvasUpdate first, CanvasUpdate last);
    static void PerformUpdate();

    bool m_PerformingLayoutUpdate = false;
    bool m_PerformingGraphicUpdate = false;
    ostrac::Ref<ElementQueue> m_LayoutRebuildQueue = ostrac::New<ElementQueue>();
    ostrac::Ref<ElementQueue> m_GraphicRebuildQueue = ostrac::New<ElementQueue>();

    static inline ostrac::Ref<CanvasUpdateRegistry> s_Instance;
};
}  // namespace MoxelEngine::UI
