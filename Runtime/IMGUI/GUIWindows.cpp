// The window list and modal windows.
#include "Runtime/IMGUI/GUIWindows.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"

namespace
{
// The window whose function runs; null outside window functions.
GUIWindow* g_CurrentWindow = nullptr;
// The ID of the window with the focus; -1 for none.
int32_t g_FocusedWindow = -1;

using WindowList = std::list<GUIWindow, stl_allocator<GUIWindow, kMemManagerId>>;

// List nodes stay put when others are added, removed or sorted, so pointers to a window hold until
// that window itself is removed.
WindowList& Windows()
{
    static WindowList s_Windows;
    return s_Windows;
}

GUIWindow* FindWindow(int32_t id)
{
    for (GUIWindow& window : Windows())
    {
        if (window.id == id)
            return &window;
    }
    return nullptr;
}
}  // namespace

namespace GUIWindows
{
Rectf GetWindowRect(int32_t windowID)
{
    const GUIWindow* window = FindWindow(windowID);
    return window != nullptr ? window->rect : Rectf{};
}

void MoveWindow(int32_t windowID, const Rectf& rect)
{
    GUIWindow* window = FindWindow(windowID);
    // Setting the same rectangle does not count as a move, so the caller's rectangle still applies
    // on the next declaration.
    if (window == nullptr || window->rect == rect)
        return;
    window->rect = rect;
    // Makes the next DoModalWindow call keep this rectangle over the one passed in.
    window->moved = true;
}

void Clear()
{
    Windows().clear();
    g_FocusedWindow = -1;
}

void SortWindows()
{
    WindowList& windows = Windows();
    // The sort is stable, so windows of equal depth keep their order. Lowest depth comes first,
    // the order FindWindowUnderMouse relies on.
    windows.sort([](const GUIWindow& a, const GUIWindow& b) { return a.depth < b.depth; });
    int32_t place = 0;
    // Renumbering from 0 keeps room for the -1 that FocusWindow uses: depths -1, 0, 2 become 0, 1,
    // 2.
    for (GUIWindow& window : windows)
        window.depth = place++;
}

GUIWindow* FindWindowUnderMouse(const Vector2f& mousePosition)
{
    // Returns the first hit, which is the frontmost window as long as the list is sorted.
    for (GUIWindow& window : Windows())
    {
        const Rectf& r = window.rect;
        if (mousePosition.x >= r.x && mousePosition.x < r.x + r.width && mousePosition.y >= r.y &&
            mousePosition.y < r.y + r.height)
            return &window;
    }
    return nullptr;
}

// Clears the marks that DoModalWindow sets again; DropUndeclaredWindows then removes the windows
// left unmarked. The three must run in that order.
void BeginLayoutDeclarations()
{
    for (GUIWindow& window : Windows())
        window.used = false;
}

void DropUndeclaredWindows()
{
    Windows().remove_if([](const GUIWindow& window) { return !window.used; });
    // The focused window may have been among those removed.
    if (FindWindow(g_FocusedWindow) == nullptr)
        g_FocusedWindow = -1;
}

void FocusWindow(GUIWindow& window)
{
    // Below each depth SortWindows hands out, so this window sorts to the front and ends at depth
    // 0.
    window.depth = -1;
    g_FocusedWindow = window.id;
    SortWindows();
}

GUIWindow* GetFocusedWindow() { return g_FocusedWindow >= 0 ? FindWindow(g_FocusedWindow) : nullptr; }
}  // namespace GUIWindows

namespace GUI
{
Rectf DoModalWindow(int32_t id, const Rectf& clientRect, GUIWindowFunction function, void* userData,
                    const GUIContent& title, const GUIStyle& style)
{
    // A window function runs inside its window's clip and ID list: a
    // window declared there would nest in it.
    if (g_CurrentWindow != nullptr)
    {
        LogError("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in a OnGUI "
                 "code path.");
        return Rectf{};
    }
    GUIWindow* window = FindWindow(id);
    if (window == nullptr)
    {
        window = &Windows().emplace_back();
        window->id = id;
    }
    window->used = true;
    // A move is honoured once; after that the caller's rectangle rules again, so callers should
    // pass back the returned one.
    if (window->moved)
        window->moved = false;
    else
        window->rect = clientRect;
    GUIState& state = GetGUIState();
    // Drawn before the function runs, so the contents lie on top. Control ID 0 keeps the frame
    // from looking active or focused.
    if (state.GetEventType() == kGUIEventRepaint)
        style.Draw(window->rect, title, 0, false);
    GUIIDList* const outerList = state.idList;
    window->idList.BeginPass();
    state.idList = &window->idList;
    g_CurrentWindow = window;
    // The function works in the window's own coordinates, cut to it.
    GUIEventData& event = *state.currentEvent;
    GUIClip::Push(event, window->rect, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    // A null function is allowed and leaves just the frame.
    if (function != nullptr)
        function(*window, userData);
    // Undoes the push on the same event record, so the code after the window sees the outer
    // coordinates again.
    GUIClip::Pop(event);
    // Left set, it would make each later window call fail the nesting check above.
    g_CurrentWindow = nullptr;
    state.idList = outerList;
    // Read after the function has run, so a MoveWindow call made inside it already shows in the
    // result.
    return window->rect;
}
}  // namespace GUI
