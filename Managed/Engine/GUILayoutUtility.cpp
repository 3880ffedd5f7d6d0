// GUILayoutUtility: selecting and starting layout caches, recording and
// walking entries and groups, and the passes that size and place a
// recorded tree (always widths first, so wrapped text knows its width
// before its height is measured).
#include "Managed/Engine/GUILayoutUtility.h"

#include <functional>
#include <string>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Event.h"
#include "Managed/Engine/GUIUtility.h"
#include "Managed/Engine/GUIWordWrapSizer.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/Screen.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/TypeObject.h"
#include "Runtime/InternalCalls/GUILayoutUtilityCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using LayoutCache = GUILayoutUtility::LayoutCache;
using CacheMap = ostrac::Dictionary<int32_t, Ref<LayoutCache>>;

// The event type's name is appended to this text when BeginLayoutGroup raises it.
constexpr char kMismatchedGroup[] = "GUILayout: Mismatched LayoutGroup.";
constexpr char kNotAGroupType[] = "LayoutType needs to be of type GUILayoutGroup";

// The current event's type; with no current event, a null reference.
EventType CurrentEventType() { return Deref(Event::current()).type(); }

void Adopt(LayoutCache& target, const LayoutCache& source)
{
    // Only references are copied, so target and source then share the same groups and the same
    // stack.
    target.topLevel = source.topLevel;
    target.layoutGroups = source.layoutGroups;
    target.windows = source.windows;
}

// Layout events start the owner's tree afresh; other events walk the recorded one.
void StartCache(LayoutCache& cache, const std::function<void(GUILayoutGroup&)>& prepareTopLevel)
{
    LayoutCache& current = *GUILayoutUtility::current;
    // Every other event reuses the tree built during Layout, so the controls must be requested in
    // the same order as they were then.
    if (CurrentEventType() != EventType::Layout)
    {
        Adopt(current, cache);
        return;
    }
    // Stored in both places: BeginLayoutGroup and EndLayoutGroup move current.topLevel about,
    // while the cache keeps the root for later events.
    current.topLevel = cache.topLevel = GUILayoutGroup::Create();
    if (prepareTopLevel)
        prepareTopLevel(*current.topLevel);
    // This is also the cache's stack, since SelectIDList made both refer to one object; clearing
    // it drops groups left from the last event.
    current.layoutGroups->Clear();
    current.layoutGroups->Push(current.topLevel);
    current.windows = cache.windows = GUILayoutGroup::Create();
}
}  // namespace

Ref<CacheMap> GUILayoutUtility::storedLayouts;
Ref<CacheMap> GUILayoutUtility::storedWindows;
Ref<LayoutCache> GUILayoutUtility::current;
Rect GUILayoutUtility::kDummyRect{0.0f, 0.0f, 1.0f, 1.0f};
Ref<GUIStyle> GUILayoutUtility::s_SpaceStyle;

Ref<LayoutCache> LayoutCache::Create()
{
    Ref<LayoutCache> cache = ostrac::New<LayoutCache>();
    cache->topLevel = GUILayoutGroup::Create();
    cache->layoutGroups = MoxelEngineInternal::GenericStack::Create();
    cache->windows = GUILayoutGroup::Create();
    // The root stays at the bottom of the stack, so EndLayoutGroup finds it after the outermost
    // nested group is popped.
    cache->layoutGroups->Push(cache->topLevel);
    return cache;
}

void GUILayoutUtility::EnsureStatics()
{
    // The statics are built on first use, and current is set last, so it stands for all three.
    if (current)
        return;
    storedLayouts = CacheMap::Create();
    storedWindows = CacheMap::Create();
    current = LayoutCache::Create();
}

Ref<LayoutCache> GUILayoutUtility::SelectIDList(int32_t instanceID, bool isWindow)
{
    EnsureStatics();
    // Windows have their own map, so a window and a script instance with the same number don't
    // share a tree.
    CacheMap& store = isWindow ? *storedWindows : *storedLayouts;
    Ref<LayoutCache> cache;
    if (!store.TryGetValue(instanceID, cache))
    {
        // An unknown ID gets an empty cache at once; the maps keep it for later events with the
        // same ID.
        cache = LayoutCache::Create();
        store.set_Item(instanceID, cache);
    }
    Adopt(*current, *cache);
    return cache;
}

void GUILayoutUtility::Begin(int32_t instanceID)
{
    const Ref<LayoutCache> cache = SelectIDList(instanceID, false);
    StartCache(*cache, nullptr);
}

void GUILayoutUtility::BeginWindow(int32_t windowID, GUIStyle* style, const GUILayoutOptions& options)
{
    const Ref<LayoutCache> cache = SelectIDList(windowID, true);
    // The lambda captures by reference, which is sound because StartCache runs it before returning
    // and doesn't store it.
    StartCache(*cache, [&](GUILayoutGroup& topLevel) {
        // The style goes first, so that the options can override the settings it applies.
        topLevel.set_style(style);
        topLevel.windowID = windowID;
        if (options)
            topLevel.ApplyOptions(options);
    });
}

void GUILayoutUtility::EndGroup(const ostrac::Ref<ostrac::String>& /*groupName*/) {}

void GUILayoutUtility::Layout()
{
    EnsureStatics();
    GUILayoutGroup& topLevel = Deref(current->topLevel);
    // The ID is -1 by default and set by BeginWindow, so this branch handles trees that don't
    // belong to a window.
    if (topLevel.windowID == -1)
    {
        topLevel.CalcWidth();
        // Takes the content's maximum width but no more than the screen's: 300 on an 800 wide
        // screen stays 300, while 1000 becomes 800.
        topLevel.SetHorizontal(0.0f, Mathf::Min(static_cast<float>(Screen::width()), topLevel.maxWidth));
        topLevel.CalcHeight();
        topLevel.SetVertical(0.0f, Mathf::Min(static_cast<float>(Screen::height()), topLevel.maxHeight));
    }
    else
    {
        LayoutSingleGroup(&topLevel);
    }
    LayoutFreeGroup(current->windows.Get());
}

void GUILayoutUtility::LayoutFromEditorWindow()
{
    EnsureStatics();
    GUILayoutGroup& topLevel = Deref(current->topLevel);
    topLevel.CalcWidth();
    // Fills the full screen width whatever the content's maximum, unlike Layout.
    topLevel.SetHorizontal(0.0f, static_cast<float>(Screen::width()));
    topLevel.CalcHeight();
    topLevel.SetVertical(0.0f, static_cast<float>(Screen::height()));
    LayoutFreeGroup(current->windows.Get());
}

void GUILayoutUtility::LayoutFreeGroup(GUILayoutGroup* toplevel)
{
    GUILayoutGroup& group = Deref(toplevel);
    for (int32_t i = 0; i < group.entries->Count(); ++i)
        LayoutSingleGroup(ostrac::CastTo<GUILayoutGroup>((*group.entries)[i]).Get());
    // Rewinds the list so that the next event's GetNext calls start at the first group again.
    group.ResetCursor();
}

void GUILayoutUtility::LayoutSingleGroup(GUILayoutGroup* i)
{
    GUILayoutGroup& group = Deref(i);
    if (!group.isWindow)
    {
        // Keep the position; take the new maximum held within the range before the pass.
        const float rememberedMinWidth = group.minWidth;
        // Read before CalcWidth, which may raise both limits. With a range of 100 to 300 and
        // content needing 400, CalcWidth makes both 400 and the clamp brings the width back to
        // 300.
        const float rememberedMaxWidth = group.maxWidth;
        group.CalcWidth();
        group.SetHorizontal(group.rect.x(), Mathf::Clamp(group.maxWidth, rememberedMinWidth, rememberedMaxWidth));
        const float rememberedMinHeight = group.minHeight;
        const float rememberedMaxHeight = group.maxHeight;
        group.CalcHeight();
        group.SetVertical(group.rect.y(), Mathf::Clamp(group.maxHeight, rememberedMinHeight, rememberedMaxHeight));
        return;
    }
    group.CalcWidth();
    // A window keeps its current rectangle as far as the new limits allow: 500 wide with a range
    // of 100 to 400 becomes 400.
    const Rect windowRect = Internal_GetWindowRect(group.windowID);
    group.SetHorizontal(windowRect.x(), Mathf::Clamp(windowRect.width(), group.minWidth, group.maxWidth));
    group.CalcHeight();
    group.SetVertical(windowRect.y(), Mathf::Clamp(windowRect.height(), group.minHeight, group.maxHeight));
    // Hands the adjusted rectangle back once both axes are placed.
    Internal_MoveWindow(group.windowID, group.rect);
}

Ref<GUILayoutGroup> GUILayoutUtility::BeginLayoutGroup(GUIStyle* style, const GUILayoutOptions& options,
                                                       ostrac::Object* layoutType)
{
    EnsureStatics();
    const EventType type = CurrentEventType();
    Ref<GUILayoutGroup> group;
    // Used events also build a new group instead of walking the recorded ones, so no recorded
    // position is needed.
    if (type == EventType::Layout || type == EventType::Used)
    {
        group = CreateGUILayoutGroupInstanceOfType(layoutType);
        // Style before options, so that explicit options have the last word.
        group->set_style(style);
        if (options)
            group->ApplyOptions(options);
        Deref(current->topLevel).Add(group.Get());
    }
    else
    {
        // The cast gives null when the recorded entry at this place is not a group, which means
        // the calls differ from those made during Layout.
        group = ostrac::As<GUILayoutGroup>(Deref(current->topLevel).GetNext().Get());
        if (!group)
        {
            const std::string message = std::string(kMismatchedGroup) + EventTypeText(type)->ToUtf8().c_str();
            ostrac::Raise<ostrac::ArgumentException>(message.c_str());
        }
        // The group may have been walked in an earlier event, so its children must be read from
        // the start.
        group->ResetCursor();
    }
    // The stack's top and topLevel always change together; EndLayoutGroup relies on this to return
    // to the parent.
    current->layoutGroups->Push(group);
    current->topLevel = group;
    return group;
}

void GUILayoutUtility::EndLayoutGroup()
{
    EnsureStatics();
    // The result is dropped, but the call still raises a null reference error when there is no
    // current event, before the stack is touched.
    CurrentEventType();
    current->layoutGroups->Pop();
    // After the pop, the top of the stack is the enclosing group, which receives or supplies the
    // next entries.
    current->topLevel = ostrac::CastTo<GUILayoutGroup>(current->layoutGroups->Peek());
}

Ref<GUILayoutGroup> GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(ostrac::Object* LayoutType)
{
    ostrac::Class* klass = ostrac::ClassFromTypeObject(LayoutType);
    // Tested before creating anything, so a wrong type fails with a clear message and not at the
    // final cast.
    if (klass == nullptr || !klass->IsSubclassOf(ostrac::ClassOf<GUILayoutGroup>()))
        ostrac::Raise<ostrac::ArgumentException>(kNotAGroupType);
    Ref<ostrac::Object> instance = klass->Instantiate();
    Ref<ostrac::Exception> failure;
    // Creating the instance does not run its constructor; that is done here, and an exception
    // raised in it is passed on to the caller.
    if (!ostrac::RunDefaultConstructor(instance.Get(), &failure))
        ostrac::Throw(failure);
    return ostrac::CastTo<GUILayoutGroup>(instance);
}

Rect GUILayoutUtility::GetRect(GUIContent* content, GUIStyle* style)
{
    return DoGetRect(content, style, GUILayoutOptions());
}

Rect GUILayoutUtility::GetRect(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options)
{
    return DoGetRect(content, style, options);
}

Rect GUILayoutUtility::GetRect(float width, float height, GUIStyle* style, const GUILayoutOptions& options)
{
    return DoGetRect(width, width, height, height, style, options);
}

Rect GUILayoutUtility::DoGetRect(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options)
{
    // Only this content overload checks that it is called from GUI code; the sized overload below
    // does not.
    GUIUtility::CheckOnGUI();
    EnsureStatics();
    switch (CurrentEventType())
    {
    case EventType::Layout:
        if (Deref(style).isHeightDependantOnWidth())
        {
            // Wrapped text can't give a height until its width is known, so an entry that measures
            // itself during the layout passes is recorded.
            Deref(current->topLevel).Add(GUIWordWrapSizer::Create(style, content, options).Get());
        }
        else
        {
            // Minimum and maximum are equal, so the control keeps its measured size unless style
            // or options change it.
            const Vector2 size = style->CalcSize(content);
            Deref(current->topLevel).Add(GUILayoutEntry::Create(size.x, size.x, size.y, size.y, style, options).Get());
        }
        // Real positions don't exist until the whole tree is laid out, so callers get a
        // placeholder during Layout.
        return kDummyRect;
    case EventType::Used:
        return kDummyRect;
    default:
        // Relies on one GetNext for each entry recorded in Layout; an extra control raises an
        // ArgumentException.
        return Deref(current->topLevel).GetNext()->rect;
    }
}

Rect GUILayoutUtility::DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                                 const GUILayoutOptions& options)
{
    EnsureStatics();
    switch (CurrentEventType())
    {
    case EventType::Layout:
        Deref(current->topLevel)
            .Add(GUILayoutEntry::Create(minWidth, maxWidth, minHeight, maxHeight, style, options).Get());
        return kDummyRect;
    case EventType::Used:
        // Used events neither record an entry nor move the cursor.
        return kDummyRect;
    default:
        return Deref(current->topLevel).GetNext()->rect;
    }
}

Ref<GUIStyle> GUILayoutUtility::spaceStyle()
{
    // One shared object is created once and kept, because IsSpace compares against this very
    // instance.
    if (!s_SpaceStyle)
        s_SpaceStyle = GUIStyle::Create();
    // Set again on each call, so a change made by a caller to the shared style doesn't last.
    s_SpaceStyle->set_stretchWidth(false);
    return s_SpaceStyle;
}

Rect GUILayoutUtility::Internal_GetWindowRect(int32_t windowID)
{
    Rect result(0.0f, 0.0f, 0.0f, 0.0f);
    Calls::GUILayoutUtility::Internal_GetWindowRect(windowID, &result);
    return result;
}

void GUILayoutUtility::Internal_MoveWindow(int32_t windowID, Rect r)
{
    // The address is that of the by-value parameter, so the caller's rectangle can't be changed by
    // the call.
    Calls::GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(windowID, &r);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUILayoutUtility::LayoutCache, ostrac::Object, "GUILayoutUtility/LayoutCache")
{
    OSTRAC_FIELDS(topLevel, layoutGroups, windows);
}
MOXEL_ENGINE_CLASS(MoxelEngine::GUILayoutUtility, ostrac::Object)
{
    OSTRAC_STATIC_FIELD(storedLayouts).Private();
    OSTRAC_STATIC_FIELD(storedWindows).Private();
    OSTRAC_STATIC_FIELD(current).Private();
    OSTRAC_STATIC_FIELD(kDummyRect).Private();
    OSTRAC_STATIC_FIELD(s_SpaceStyle).Private();
}
