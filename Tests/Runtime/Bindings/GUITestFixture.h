// Script code inside a GUI pass: the behaviour's object state is current
// (so GUI calls pass the OnGUI check and controls get IDs), the master
// event is the current event and tests set its type and mouse position.
// A fake on-screen keyboard stands in for the shell's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BindingTestFixture.h"
#include "Runtime/IMGUI/GUIState.h"

struct FakeKeyboard
{
    std::string text;
    bool done = false;
    bool active = true;
};

class GUIScriptTest : public BindingTest
{
protected:
    GUIScriptTest();
    ~GUIScriptTest() override;

    // Starts the next event of the pass: a new read of the control IDs.
    void Send(int32_t type, float x = -1.0f, float y = -1.0f);
    GUIEventData& Current() { return *GetGUIState().currentEvent; }
    // The keyboards the fields opened, oldest first.
    static std::vector<std::unique_ptr<FakeKeyboard>>& Keyboards();

    ObjectGUIState m_Behaviour;

private:
    SavedGUIState m_Saved = SavedGUIState::Save();
};
