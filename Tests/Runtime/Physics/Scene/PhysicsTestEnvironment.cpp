// Starts the object model with the 3D physics classes once for the whole
// test program (which starts the physics kit, as engine start-up does) and
// shuts it down at the end (which releases it). The job queue runs the
// kit's tasks; a collider type without materials and meshes (for mesh
// colliders and cooking) are registered beside them.
#include <gtest/gtest.h>

#include "MaterialFreeCollider.h"
#include "TriggerRecorder.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Objects/ObjectTransfers.h"

#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Support/PhysicsClassCallbacks.h"

namespace
{
class PhysicsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterPhysicsClassCallbacks();
        RegisterClassCallbacksOf<MaterialFreeCollider>();
        RegisterClassCallbacksOf<Mesh>();
        // Cloth simulates a skinned renderer's mesh.
        RegisterClassCallbacksOf<Renderer>(&Renderer::InitializeClass, &Renderer::PostInitializeClass,
                                           &Renderer::CleanupClass);
        RegisterClassCallbacksOf<SkinnedMeshRenderer>(&SkinnedMeshRenderer::InitializeClass, nullptr,
                                                      &SkinnedMeshRenderer::CleanupClass);
        RegisterClassCallbacksOf<TriggerRecorder>(&TriggerRecorder::InitializeClass);
        CreateJobQueue();
        StartObjectModel();
        // A frame of 1/50 s for root motion.
        PhysicsManager::SetInverseDeltaTimeSource([] { return 50.0f; });
    }

    void TearDown() override
    {
        PhysicsManager::SetInverseDeltaTimeSource(nullptr);
        StopObjectModel();
        DestroyJobQueue();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PhysicsEnvironment);
}  // namespace

IMPLEMENT_OBJECT_TRANSFERS(MaterialFreeCollider)
