// Script components on the real engine assembly with a frame of their own:
// the delayed calls on a test clock, the three update lists and a marker
// for rendering, in the player loop's order. Scripts and the frame write
// what happens into one journal, so tests compare orders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/DelayedCallClock.h"
#include "Runtime/Objects/GameObject.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"
#include "Tests/Support/LogCapture.h"

class DelayedCallManager;

// What scripts and the frame record, in order.
std::vector<std::string>& Journal();
void Note(const std::string& entry);

class DeliveryTest : public testing::Test
{
protected:
    DeliveryTest();
    ~DeliveryTest() override;

    // An active game object with a Transform, destroyed with the fixture.
    Moxel::GameObject& MakeGameObject(const char* name);
    // A script component of the class (a script registered for it first).
    MonoBehaviour& AddScript(Moxel::GameObject& gameObject, ostrac::Class* klass);
    template <class Script>
    MonoBehaviour& AddScript(Moxel::GameObject& gameObject)
    {
        return AddScript(gameObject, ostrac::ClassOf<Script>());
    }
    template <class Script>
    static Script& InstanceOf(MonoBehaviour& behaviour)
    {
        return *static_cast<Script*>(behaviour.GetInstance());
    }

    // One frame of the given length: "frame" in the journal, the frame-start
    // calls, one fixed step, Update, the after-Update calls and download
    // checks, LateUpdate, its calls, "render" in the journal, then the
    // end-of-frame calls.
    void RunFrame(double seconds = kFrameSeconds);
    // Errors and warnings the engine logged.
    std::vector<std::string> Reports() const { return m_Log.Messages(); }
    bool Reported(const std::string& message, int instanceID) const;

    static constexpr double kFrameSeconds = 0.02;
    // Puts the frame's and the active clock at the time, for code that
    // reads the time manager's current time.
    static void SetClockTime(double time) { s_Clocks.frameTime = s_Clocks.activeTime = time; }

    // Keeps the load's reports of engine classes the assembly lacks off the output.
    LogCapture m_LoadReports{LogCaptureHooks::kConsole};
    LoadedMonoManager m_Manager{{"MoxelEngine.dll", "Game.dll"}};
    LogCapture m_Log;
    DelayedCallManager* m_Calls = nullptr;

private:
    static DelayedCallClocks ReadClocks(const Object&);

    static DelayedCallClocks s_Clocks;
    std::vector<int32_t> m_GameObjects;
    std::vector<int32_t> m_Scripts;
};
