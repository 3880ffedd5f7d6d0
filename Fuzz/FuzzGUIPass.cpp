// Fuzz target: a GUI call driven by any sequence of input events. The
// bytes are the events, six each (type, mouse x and y, character, key,
// modifiers); each runs, as the manager sends it, as a Layout call and then
// its own call of one fixed GUI: a label, two buttons and a modal window
// with a button of its own. Whatever the events, the clip stack is empty
// and balanced after every call, the controls get the same IDs in the
// event call as in its layout call (or -1 once the event is used), and no
// control holds the mouse after a mouse-up.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"

namespace fuzzguipass
{
constexpr size_t kEventBytes = 6;
constexpr size_t kMaxEvents = 64;
constexpr int32_t kEventTypeCount = 17;
constexpr int32_t kWindowID = 3;
constexpr int32_t kLabelHint = 41;

// The IDs the GUI's controls asked for in one call, in asking order.
std::vector<int32_t>& AskedIDs()
{
    static std::vector<int32_t> s_IDs;
    return s_IDs;
}

void WindowContents(GUIWindow&, void*)
{
    static const GUIStyle s_Style;
    AskedIDs().push_back(GetGUIState().GetControlID(kLabelHint, kGUIFocusKeyboard));
    GUI::DoButton(Rectf{110, 110, 60, 20}, GUIContent{}, s_Style);
}

// One call of the fixed GUI for the current event; the IDs it asked for.
std::vector<int32_t> Call(ObjectGUIState& object, GUIEventData& event)
{
    static const GUIStyle s_Style;
    AskedIDs().clear();
    GUIClip::Begin(event);
    BeginOnGUI(object);
    GUIState& state = GetGUIState();
    GUIContent content;
    content.text = "Open";
    content.tooltip = "Closes at six";
    AskedIDs().push_back(state.GetControlID(kLabelHint, kGUIFocusPassive));
    GUI::DoLabel(Rectf{0, 0, 80, 20}, content, s_Style);
    GUI::DoButton(Rectf{0, 30, 80, 20}, content, s_Style);
    AskedIDs().push_back(state.GetControlID(kLabelHint, kGUIFocusKeyboard));
    GUI::DoButton(Rectf{90, 30, 80, 20}, content, s_Style);
    GUI::DoModalWindow(kWindowID, Rectf{100, 100, 120, 60}, &WindowContents, nullptr, content, s_Style);
    EndOnGUI();
    GUIClip::End(event);
    return AskedIDs();
}
}  // namespace fuzzguipass

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    using namespace fuzzguipass;
    GUIState& state = GetGUIState();
    const SavedGUIState saved = SavedGUIState::Save();
    const int32_t nesting = state.guiDepth;
    ObjectGUIState object;
    GUIEventData event;
    SetGUIEvent(event);
    const size_t count = std::min(input.size / kEventBytes, kMaxEvents);
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* bytes = input.bytes + i * kEventBytes;
        GUIEventData incoming;
        incoming.type = bytes[0] % kEventTypeCount;
        incoming.mousePosition = Vector2f(static_cast<float>(bytes[1]), static_cast<float>(bytes[2]));
        incoming.character = bytes[3];
        incoming.keyCode = bytes[4];
        incoming.modifiers = bytes[5] & 0x0F;

        event = incoming;
        event.type = kGUIEventLayout;
        const std::vector<int32_t> layoutIDs = Call(object, event);
        FuzzCheck(state.clipState.stack.empty());

        event = incoming;
        const std::vector<int32_t> eventIDs = Call(object, event);
        FuzzCheck(state.clipState.stack.empty());
        FuzzCheck(eventIDs.size() == layoutIDs.size());
        for (size_t k = 0; k < eventIDs.size() && k < layoutIDs.size(); ++k)
            FuzzCheck(eventIDs[k] == layoutIDs[k] || eventIDs[k] == -1);
        if (incoming.type == kGUIEventMouseUp)
            FuzzCheck(state.hotControl == 0);
        FuzzCheck(state.guiDepth == nesting);
    }
    ForgetGUIEvent(event);
    GUIWindows::Clear();
    saved.Restore();
    state.hotControl = 0;
    state.keyboardControl = 0;
}
