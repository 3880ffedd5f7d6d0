// Starts the object model with the 3D physics classes once for the whole
// test program (which starts the physics kit, as engine start-up does) and
// shuts it down at the end (which releases it). The job queue runs the
// kit's tasks.
#include <gtest/gtest.h>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelClasses.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
class PhysicsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Rigidbody>();
        RegisterClassCallbacksOf<PhysicsManager>(&InitializePhysicsManagerClass, nullptr, &CleanupPhysicsManagerClass);
        RegisterClassCallbacksOf<Collider>(&Collider::InitializeClass);
        RegisterClassCallbacksOf<BoxCollider>();
        RegisterClassCallbacksOf<PhysicMaterial>();
        RegisterClassCallbacksOf<SphereCollider>();
        RegisterClassCallbacksOf<CapsuleCollider>();
        CreateJobQueue();
        StartObjectModel();
    }

    void TearDown() override
    {
        StopObjectModel();
        DestroyJobQueue();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PhysicsEnvironment);
}  // namespace
