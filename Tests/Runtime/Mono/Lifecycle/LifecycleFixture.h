// The fixture of the lifecycle tests: a delayed-call manager in its slot,
// script components added by class, frames run phase by phase in the player
// loop's order, and each behaviour's notes read back by instance ID.
#pragma once

#include <string>
#include <vector>

#include "LifecycleScripts.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Tests/Runtime/Player/ScriptComponents/ScriptComponentFixtures.h"

class DelayedCallManager;

class LifecycleTest : public ScriptComponentTest
{
protected:
    LifecycleTest();
    ~LifecycleTest() override;

    template <class Script>
    MonoBehaviour& Add(Moxel::GameObject& gameObject, int32_t executionOrder = 0)
    {
        return AddScript(gameObject, ostrac::ClassOf<Script>(), executionOrder);
    }
    MonoBehaviour& AddScript(Moxel::GameObject& gameObject, ostrac::Class* klass, int32_t executionOrder);
    // A game object made inactive, so components can be set up before it wakes.
    Moxel::GameObject& MakeInactiveGameObject(const char* name);

    // The start-of-frame delayed calls, the fixed step, Update, LateUpdate,
    // each followed by its delayed-call pass.
    void RunFrame();

    // The messages noted for the behaviour, in order.
    static std::vector<std::string> NotesOf(const Object& behaviour);
    static std::vector<std::string> NotesOf(int32_t instanceID);

    DelayedCallManager* m_DelayedCalls = nullptr;
    int32_t m_Frame = 0;
};
