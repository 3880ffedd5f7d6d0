// LayoutRebuilder: the queued rebuild of one layout tree. Marking a
// rectangle climbs to the top of the tree that holds it (through parents
// with an enabled layout group) and queues one rebuilder for that root with
// the canvas update registry; at the Layout stage the rebuilder lays out
// the whole tree in four passes: horizontal inputs bottom-up, horizontal
// control top-down, then the same vertically, so vertical inputs may depend
// on final widths.
//
// One root has at most one rebuilder at a time, so a root is queued once
// per frame: the rebuilder lives as long as the registry's queue holds it,
// and marking the root again meanwhile finds that same rebuilder.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "Managed/Engine/Component.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/EngineUI/CanvasUpdateRegistry.h"
#include "Managed/EngineUI/ComponentListPool.h"
#include "Platform/ScriptRuntime/ClassOf.h"

namespace MoxelEngine::UI
{
class LayoutRebuilder : public ostrac::Object, public ICanvasElement
{
public:
    explicit LayoutRebuilder(RectTransform* controller);
    ~LayoutRebuilder() override;
    LayoutRebuilder(const LayoutRebuilder&) = delete;
    LayoutRebuilder& operator=(const LayoutRebuilder&) = delete;

    // Queues the root of the rectangle's layout tree; nothing for a missing
    // rectangle, or one that is in no tree and controls nothing itself.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // The engine asks this of a rectangle after loading it and when it is deactivated.
    static void ReapplyDrivenProperties(RectTransform* driven);

    // The four passes at the Layout stage; every other stage does nothing.
    void Rebuild(CanvasUpdate executing) override;
    ostrac::Ref<Transform> transform() const override { return ostrac::Ref<Transform>(m_ToRebuild.Get()); }
    bool IsDestroyed() const override { return MoxelEngine::Object::EqualsNull(m_ToRebuild.Get()); }

    // The root's hash, kept when the root is destroyed so the queue still finds it.
    int32_t GetHashCode() const { return m_CachedHashFromTransform; }
    bool Equals(const LayoutRebuilder* other) const
    {
        return other != nullptr && other->m_ToRebuild.Get() == m_ToRebuild.Get();
    }
    // "(Layout Rebuilder for) " and the root's text.
    ostrac::Ref<ostrac::String> ToString() const;

    // Fills the list with the rectangle's components that implement I, in
    // component order, leaving out behaviours that are disabled or on an
    // inactive object.
    template <class I>
    static void GatherEnabled(RectTransform* rect, ComponentListPool::List* list)
    {
        rect->GetComponents<Component>(ostrac::Ref<ComponentListPool::List>(list));
        KeepImplementers(list, ostrac::ClassOf<I>());
        StripDisabledBehavioursFromList(list);
    }
    // Leaves out behaviours that are disabled or on an inactive object; other components stay.
    static void StripDisabledBehavioursFromList(ComponentListPool::List* list);
    // Whether the rectangle has an enabled layout group, so that it lays out
    // the rectangles below it: where the climb to a tree's root goes on.
    static bool ValidLayoutGroup(RectTransform* parent);

private:
    OSTRAC_REGISTRATION_ACCESS;
    using Pass = void (*)(Component* component);

    static void KeepImplementers(ComponentListPool::List* list, ostrac::Class* interfaceClass);
    // Whether the rectangle has an enabled component implementing I; false for none.
    template <class I>
    static bool HasEnabled(RectTransform* rect)
    {
        if (MoxelEngine::Object::EqualsNull(rect))
            return false;
        PooledObject<ComponentListPool::List> found(ComponentListPool::Pool());
        GatherEnabled<I>(rect, found.Get());
        return found->Count() > 0;
    }
    static bool ValidController(RectTransform* rect);
    static void MarkLayoutRootForRebuild(RectTransform* controller);
    static void PerformLayoutCalculation(RectTransform* rect, Pass action);
    static void PerformLayoutControl(RectTransform* rect, Pass action);
    // Subscribes to the engine's driven-properties event once.
    static void SubscribeToDrivenProperties();

    ostrac::Ref<RectTransform> m_ToRebuild;
    int32_t m_CachedHashFromTransform = 0;

    // The queued rebuilder of each root, by the root's hash; a rebuilder
    // leaves it when the queue lets go of it.
    static inline std::unordered_map<int32_t, LayoutRebuilder*> s_Queued;
    static inline bool s_Subscribed = false;
};
}  // namespace MoxelEngine::UI
