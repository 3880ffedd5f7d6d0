// Starts the object model with the terrain and 3D physics classes once for
// the whole test program (which starts the physics kit, as engine start-up
// does), installs the physics module and the terrain manager, and shuts
// them down at the end.
#include <gtest/gtest.h>

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/TerrainPhysics/TerrainCollider.h"
#include "Runtime/Threading/JobScheduling.h"
#include "TerrainChangeRecorder.h"
#include "Tests/Support/PhysicsClassCallbacks.h"

// Records every terrain-changed message that reaches a recorder as "name:flags" in one list shared
// by the program, then calls an optional hook, so a test can react while the message is still
// being delivered. The recorder's class callback registers the handler, and the environment below
// registers that callback before it starts the object model. GoogleTest sets the environment up
// before the first test, so the list and hook keep their contents between tests unless a test
// resets them.
std::vector<std::string>& TerrainChanges()
{
    static std::vector<std::string> changes;
    return changes;
}

std::function<void(Moxel::GameObject&, uint32_t)>& TerrainChangeHook()
{
    // An empty function means no hook; the handler checks for that before calling.
    static std::function<void(Moxel::GameObject&, uint32_t)> hook;
    return hook;
}

void TerrainChangeRecorder::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnTerrainChanged,
        [](Object* receiver, int, MessageData& data) {
            Moxel::GameObject& gameObject = static_cast<TerrainChangeRecorder*>(receiver)->GetGameObject();
            const auto flags = static_cast<uint32_t>(data.value);
            TerrainChanges().push_back(std::string(gameObject.GetName()) + ":" + std::to_string(flags));
            // The entry is already in the list when the hook runs: flags of 4 on an object named
            // Hill have added "Hill:4".
            if (TerrainChangeHook())
                TerrainChangeHook()(gameObject, flags);
        },
        kOnTerrainChanged.parameterType);
}

IMPLEMENT_OBJECT_TRANSFERS(TerrainChangeRecorder)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(TerrainChangeRecorder);

namespace
{
class TerrainEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterPhysicsClassCallbacks();
        RegisterClassCallbacksOf<TerrainData>();
        RegisterClassCallbacksOf<TerrainCollider>(&TerrainCollider::InitializeClass);
        RegisterClassCallbacksOf<TerrainChangeRecorder>(&TerrainChangeRecorder::InitializeClass);
        CreateJobQueue();
        StartObjectModel();
        SetIPhysics(&m_Physics);
        SetITerrainManager(&m_Manager);
    }

    void TearDown() override
    {
        // The interfaces are cleared first, while the modules they point to, members of this
        // object, still exist.
        SetITerrainManager(nullptr);
        SetIPhysics(nullptr);
        StopObjectModel();
        DestroyJobQueue();
    }

private:
    PhysicsModule m_Physics;
    TerrainManager m_Manager;
};

// Runs during static initialisation, before main; GoogleTest takes ownership of the environment
// and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TerrainEnvironment);
}  // namespace
