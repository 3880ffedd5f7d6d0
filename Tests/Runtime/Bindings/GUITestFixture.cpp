/*
 * Puts a test inside a running GUI pass and undoes that afterwards, with a keyboard backend whose
 * records are plain FakeKeyboard objects. The constructor installs the backend, enters the pass
 * and sends a layout event; tests call Send for further events. The backend's functions and
 * Keyboards share one static list, so a test can read or change the very record that a script
 * keyboard reaches through its opaque pointer.
 */
#include "GUITestFixture.h"

#include "Managed/Engine/Event.h"
#include "Managed/Engine/GUI.h"
#include "Managed/Engine/GUISkin.h"
#include "Managed/Engine/GUIStateObjects.h"
#include "Runtime/Bindings/DefaultGUISkin.h"
#include "Runtime/Bindings/TouchScreenKeyboardBindings.h"

namespace
{
// The elements are unique_ptr, so a record keeps its address when the vector grows. That address
// is the handle the backend gives out.
std::vector<std::unique_ptr<FakeKeyboard>>& GUIScriptTestKeyboards()
{
    static std::vector<std::unique_ptr<FakeKeyboard>> s_Keyboards;
    return s_Keyboards;
}

FakeKeyboard& Fake(const void* record) { return *static_cast<FakeKeyboard*>(const_cast<void*>(record)); }

const TouchScreenKeyboardBackend kFakeBackend = {
    [](const TouchScreenKeyboardRequest& request) -> void* {
        auto keyboard = std::make_unique<FakeKeyboard>();
        keyboard->text = request.text;
        GUIScriptTestKeyboards().push_back(std::move(keyboard));
        return GUIScriptTestKeyboards().back().get();
    },
    [](void* record) { Fake(record).active = false; },
    [](const void* record) { return Fake(record).text; },
    [](const void* record, const char* utf8) { Fake(record).text = utf8; },
    [](const void* record) { return Fake(record).active; },
    [](const void* record, bool active) { Fake(record).active = active; },
    [](const void* record) { return Fake(record).done; },
    [](const void*) { return false; },
    [](bool) {},
};
}  // namespace

std::vector<std::unique_ptr<FakeKeyboard>>& GUIScriptTest::Keyboards() { return GUIScriptTestKeyboards(); }

GUIScriptTest::GUIScriptTest()
{
    SetTouchScreenKeyboardBackend(&kFakeBackend);
    Keyboards().clear();
    BeginOnGUI(m_Behaviour);
    MoxelEngine::Event::Internal_MakeMasterEventCurrent();
    Send(kGUIEventLayout);
}

// The static skin references are dropped before the default skin is destroyed, and the backend is
// removed last, once nothing needs its records.
GUIScriptTest::~GUIScriptTest()
{
    MoxelEngine::GUI::s_Skin = nullptr;
    MoxelEngine::GUISkin::current = nullptr;
    MoxelEngine::GUI::hotTextField = -1;
    DestroyDefaultGUISkin();
    EndOnGUI();
    GUIClip::Clear();
    m_Saved.Restore();
    GetGUIState().hotControl = 0;
    GetGUIState().keyboardControl = 0;
    // The controls' state objects (a text field's editor with its keyboard)
    // go with the test, before the keyboard records they point at.
    MoxelEngine::GUIStateObjects::s_StateCache = nullptr;
    Keyboards().clear();
    SetTouchScreenKeyboardBackend(nullptr);
}

void GUIScriptTest::Send(int32_t type, float x, float y)
{
    m_Behaviour.idList.BeginPass();
    GUIEventData& event = Current();
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    // Each event's call starts with the screen as its clip region.
    GUIClip::Begin(event);
}
