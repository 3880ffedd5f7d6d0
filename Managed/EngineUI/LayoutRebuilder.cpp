// The climb to a layout root, its queued rebuilder and the four passes.
#include "Managed/EngineUI/LayoutRebuilder.h"

#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/LayoutInterfaces.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Core/Assert.h"

namespace MoxelEngine::UI
{
// Turns a change on one rectangle into a single queued rebuild of its whole layout tree.
// MarkLayoutForRebuild climbs to the root, and MarkLayoutRootForRebuild reuses the rebuilder found
// in s_Queued or makes one, whose constructor enters itself there under the root's instance ID.
// When the canvas registry calls Rebuild at the Layout stage, the calculation and control passes
// walk the tree recursively, each picking the enabled components by interface.
LayoutRebuilder::LayoutRebuilder(RectTransform* controller)
    : m_ToRebuild(controller), m_CachedHashFromTransform(controller->GetInstanceID())
{
    MOXEL_ASSERT(!s_Queued.contains(m_CachedHashFromTransform));
    // A plain pointer that does not keep the rebuilder alive; the destructor has to remove it.
    s_Queued.emplace(m_CachedHashFromTransform, this);
}

// Uses the stored ID, so the entry can be removed without touching the root, which may be
// destroyed by then.
LayoutRebuilder::~LayoutRebuilder() { s_Queued.erase(m_CachedHashFromTransform); }

ostrac::Ref<ostrac::String> LayoutRebuilder::ToString() const
{
    return MoxelString::Format("(Layout Rebuilder for) {0}", m_ToRebuild->ToString());
}

namespace
{
// Removes the components the test refuses, keeping the others' order.
template <class Keep>
void KeepWhere(ComponentListPool::List* list, Keep&& keep)
{
    // Kept entries move forward over refused ones, and the tail is then cut off. Keeping A and C
    // of [A, B, C] gives [A, C, C] and then [A, C].
    int32_t kept = 0;
    for (int32_t i = 0; i < list->Count(); ++i)
        if (keep((*list)[i].Get()))
            (*list)[kept++] = (*list)[i];
    while (list->Count() > kept)
        list->RemoveAt(list->Count() - 1);
}
}  // namespace

void LayoutRebuilder::KeepImplementers(ComponentListPool::List* list, ostrac::Class* interfaceClass)
{
    // Tests the script class rather than the C++ type, so an interface counts only if it was
    // declared at registration. Null entries are dropped here, before later steps use the
    // components.
    KeepWhere(list, [&](Component* c) { return c != nullptr && c->GetClass()->IsSubclassOf(interfaceClass); });
}

void LayoutRebuilder::StripDisabledBehavioursFromList(ComponentListPool::List* list)
{
    KeepWhere(list, [](Component* c) {
        Behaviour* behaviour = ostrac::As<Behaviour>(c).Get();
        return behaviour == nullptr || (behaviour->enabled() && behaviour->isActiveAndEnabled());
    });
}

bool LayoutRebuilder::ValidLayoutGroup(RectTransform* parent) { return HasEnabled<ILayoutGroup>(parent); }

// Accepts groups and self controllers alike, since both interfaces are registered as controllers.
bool LayoutRebuilder::ValidController(RectTransform* rect) { return HasEnabled<ILayoutController>(rect); }

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect)
{
    // Comes before the null test, so even a call without a rectangle sets up the subscription.
    SubscribeToDrivenProperties();
    if (MoxelEngine::Object::EqualsNull(rect))
        return;
    ostrac::Ref<RectTransform> root(rect);
    for (;;)
    {
        // The climb stops at the first parent without an enabled group. If A and B have groups in
        // A > B > C, marking C reaches A; if B has none, it stays at C even though A has one.
        ostrac::Ref<RectTransform> parent = ostrac::As<RectTransform>(root->parent().Get());
        if (!ValidLayoutGroup(parent.Get()))
            break;
        root = parent;
    }
    // Neither inside a layout group nor controlled itself: nothing to lay out.
    if (root.Get() == rect && !ValidController(rect))
        return;
    MarkLayoutRootForRebuild(root.Get());
}

void LayoutRebuilder::MarkLayoutRootForRebuild(RectTransform* controller)
{
    if (MoxelEngine::Object::EqualsNull(controller))
        return;
    auto queued = s_Queued.find(controller->GetInstanceID());
    if (queued != s_Queued.end())
    {
        // Registers the existing rebuilder again; constructing a second one for this root would
        // break the constructor's assertion.
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(queued->second);
        return;
    }
    // This reference lasts only until the function returns, after which the registry's queue has
    // to hold the rebuilder.
    ostrac::Ref<LayoutRebuilder> rebuilder = ostrac::New<LayoutRebuilder>(controller);
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(rebuilder.Get());
}

void LayoutRebuilder::ReapplyDrivenProperties(RectTransform* driven) { MarkLayoutForRebuild(driven); }

void LayoutRebuilder::SubscribeToDrivenProperties()
{
    if (s_Subscribed)
        return;
    s_Subscribed = true;
    RectTransform::add_reapplyDrivenProperties(
        RectTransform::ReapplyDrivenProperties::Create(&LayoutRebuilder::ReapplyDrivenProperties).Get());
}

void LayoutRebuilder::Rebuild(CanvasUpdate executing)
{
    if (executing != CanvasUpdate::Layout)
        return;
    RectTransform* root = m_ToRebuild.Get();
    // The passes gather by interface before calling the action, which is why these casts are used
    // without a null test. The order matters: heights are calculated only after the widths have
    // been set.
    PerformLayoutCalculation(root,
                             [](Component* c) { dynamic_cast<ILayoutElement*>(c)->CalculateLayoutInputHorizontal(); });
    PerformLayoutControl(root, [](Component* c) { dynamic_cast<ILayoutController*>(c)->SetLayoutHorizontal(); });
    PerformLayoutCalculation(root,
                             [](Component* c) { dynamic_cast<ILayoutElement*>(c)->CalculateLayoutInputVertical(); });
    PerformLayoutControl(root, [](Component* c) { dynamic_cast<ILayoutController*>(c)->SetLayoutVertical(); });
}

void LayoutRebuilder::PerformLayoutCalculation(RectTransform* rect, Pass action)
{
    // Also ends the recursion for children that are not RectTransforms, as their cast gives null.
    if (MoxelEngine::Object::EqualsNull(rect))
        return;
    // Each level needs a list of its own, because it is filled before the children are visited and
    // read after them.
    PooledObject<ComponentListPool::List> elements(ComponentListPool::Pool());
    GatherEnabled<ILayoutElement>(rect, elements.Get());
    // A subtree without elements is skipped: a rectangle below it that
    // needs layout is a root of its own.
    if (elements->Count() == 0)
        return;
    // Children first; the count is read again after each child's pass.
    for (int32_t i = 0; i < rect->childCount(); ++i)
        PerformLayoutCalculation(ostrac::As<RectTransform>(rect->GetChild(i).Get()).Get(), action);
    // Runs after the children so that a group can total up sizes they have already calculated.
    for (int32_t i = 0; i < elements->Count(); ++i)
        action((*elements)[i].Get());
}

void LayoutRebuilder::PerformLayoutControl(RectTransform* rect, Pass action)
{
    if (MoxelEngine::Object::EqualsNull(rect))
        return;
    PooledObject<ComponentListPool::List> controllers(ComponentListPool::Pool());
    GatherEnabled<ILayoutController>(rect, controllers.Get());
    // Ends the descent here, so controllers further down are not reached from this root.
    if (controllers->Count() == 0)
        return;
    // A rectangle fits itself before its groups place its children, and the
    // children are visited with their sizes already set.
    ostrac::Class* selfController = ostrac::ClassOf<ILayoutSelfController>();
    for (int32_t i = 0; i < controllers->Count(); ++i)
        if ((*controllers)[i]->GetClass()->IsSubclassOf(selfController))
            action((*controllers)[i].Get());
    // The same list is walked a second time for the rest, keeping component order within each of
    // the two kinds.
    for (int32_t i = 0; i < controllers->Count(); ++i)
        if (!(*controllers)[i]->GetClass()->IsSubclassOf(selfController))
            action((*controllers)[i].Get());
    // Parents act before their children, the reverse of the calculation pass, since a child's own
    // layout depends on the size it was given.
    for (int32_t i = 0; i < rect->childCount(); ++i)
        PerformLayoutControl(ostrac::As<RectTransform>(rect->GetChild(i).Get()).Get(), action);
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::LayoutRebuilder, ostrac::Object)
{
    // The interface through which the canvas registry holds the rebuilder and calls Rebuild.
    klass.Implements<MoxelEngine::UI::ICanvasElement>();
    OSTRAC_FIELDS(m_ToRebuild, m_CachedHashFromTransform).Private();
}
