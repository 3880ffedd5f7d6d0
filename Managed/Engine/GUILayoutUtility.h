// MoxelEngine.GUILayoutUtility: the layout trees of automatic GUI layout,
// one cache per behaviour and one per window. In the Layout event layout
// calls record entries and groups into the current cache's tree and get a
// dummy rectangle; when OnGUI returns the tree is sized and placed; in later
// events the same calls walk the tree and take their rectangles.
#pragma once

#include <cstdint>

#include "Managed/Engine/GUIContent.h"
#include "Managed/Engine/GUILayoutGroup.h"
#include "Managed/Engine/GenericStack.h"
#include "Platform/ScriptRuntime/Dictionary.h"

namespace MoxelEngine
{
class GUILayoutUtility : public ostrac::Object
{
public:
    // The layout state of one GUI owner (a behaviour or a window).
    class LayoutCache : public ostrac::Object
    {
    public:
        // A new top-level group, on a new stack, and a new windows group.
        static ostrac::Ref<LayoutCache> Create();

        ostrac::Ref<GUILayoutGroup> topLevel;
        ostrac::Ref<MoxelEngineInternal::GenericStack> layoutGroups;
        ostrac::Ref<GUILayoutGroup> windows;
    };

    // Finds or makes the cache of the ID and makes it current.
    static ostrac::Ref<LayoutCache> SelectIDList(int32_t instanceID, bool isWindow);
    // Starts a behaviour's layout: a fresh tree in the Layout event, the
    // recorded one in any other.
    static void Begin(int32_t instanceID);
    // Starts a window's layout; its top-level group takes the window's style and options.
    static void BeginWindow(int32_t windowID, GUIStyle* style, const GUILayoutOptions& options);
    static void EndGroup(const ostrac::Ref<ostrac::String>& groupName);

    // Sizes and places the current tree once the Layout event has recorded it.
    static void Layout();
    static void LayoutFromEditorWindow();
    static void LayoutFreeGroup(GUILayoutGroup* toplevel);
    static void LayoutSingleGroup(GUILayoutGroup* i);

    // Opens a group of the type: recorded in Layout and Used events, taken
    // from the tree otherwise ("GUILayout: Mismatched LayoutGroup." when the
    // next recorded entry is no group).
    static ostrac::Ref<GUILayoutGroup> BeginLayoutGroup(GUIStyle* style, const GUILayoutOptions& options,
                                                        ostrac::Object* layoutType);
    static void EndLayoutGroup();
    // "LayoutType needs to be of type GUILayoutGroup" for other types.
    static ostrac::Ref<GUILayoutGroup> CreateGUILayoutGroupInstanceOfType(ostrac::Object* LayoutType);

    static Rect GetRect(GUIContent* content, GUIStyle* style);
    static Rect GetRect(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options);
    static Rect GetRect(float width, float height, GUIStyle* style, const GUILayoutOptions& options);
    static Rect DoGetRect(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options);
    static Rect DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                          const GUILayoutOptions& options);

    // The style that marks an entry as a space.
    static ostrac::Ref<GUIStyle> spaceStyle();

    static Rect Internal_GetWindowRect(int32_t windowID);
    static void Internal_MoveWindow(int32_t windowID, Rect r);

    // The caches, never removed: behaviours by instance ID, windows by window ID.
    static ostrac::Ref<ostrac::Dictionary<int32_t, ostrac::Ref<LayoutCache>>> storedLayouts;
    static ostrac::Ref<ostrac::Dictionary<int32_t, ostrac::Ref<LayoutCache>>> storedWindows;
    // Always holds the three references of the cache in use.
    static ostrac::Ref<LayoutCache> current;
    static Rect kDummyRect;
    static ostrac::Ref<GUIStyle> s_SpaceStyle;

    // The static constructor's objects, made before the first use.
    static void EnsureStatics();
};
}  // namespace MoxelEngine
