// GUIWindows: the windows the GUI knows by ID, each with its rectangle and
// its own control-ID list, and the modal window call. The window function
// itself is script code: the caller passes how to run it.
#pragma once

#include <cstdint>
#include <list>

#include "Runtime/IMGUI/GUIIDList.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"

struct GUIContent;
struct GUIStyle;

struct GUIWindow
{
    int32_t id = 0;
    Rectf rect;
    GUIIDList idList;
    // -1 when new or just clicked; after sorting, the place in the list
    // (0 = front).
    int32_t depth = -1;
    // MoveWindow changed rect: the next declaration keeps it.
    bool moved = false;
    // Declared since the layout pass began.
    bool used = false;
};

// Runs a window's contents; the window's ID list is current meanwhile.
using GUIWindowFunction = void (*)(GUIWindow& window, void* userData);

namespace GUIWindows
{
// The rectangle of a known window; zero for an unknown ID.
Rectf GetWindowRect(int32_t windowID);
// Moves a known window, which keeps the new rectangle through its next
// declaration; an unknown ID is ignored.
void MoveWindow(int32_t windowID, const Rectf& rect);
// Drops every window (between scenes and at shutdown).
void Clear();
// Orders the windows by depth, front first (new and clicked windows come
// to the front), and gives each its place as its depth.
void SortWindows();
// The front window whose rectangle holds the point (start in, end out),
// in the order of the last sort; null when none does.
GUIWindow* FindWindowUnderMouse(const Vector2f& mousePosition);
// Around the layout calls of an event: windows those calls no longer
// declare are dropped afterwards, and the focus with them.
void BeginLayoutDeclarations();
void DropUndeclaredWindows();
// Brings the window to the front and gives it the focus.
void FocusWindow(GUIWindow& window);
// The window with the focus; null when none has it.
GUIWindow* GetFocusedWindow();
}  // namespace GUIWindows

namespace GUI
{
// A window in front of the rest of the GUI: made on first use of the ID,
// drawn with the style and title during Repaint, its contents run through
// `function` in every event. Returns its rectangle after this event; a
// declaration from inside a window function is refused with an error and
// (0, 0, 0, 0).
Rectf DoModalWindow(int32_t id, const Rectf& clientRect, GUIWindowFunction function, void* userData,
                    const GUIContent& title, const GUIStyle& style);
}  // namespace GUI
