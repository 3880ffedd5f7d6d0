// Puts the physics and navigation component classes into the class
// registration before the test environment starts the object model, as
// the player's class list does, and the 2D physics module into its place
// of the built-in modules, as the program's start does.
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Tests/Support/Physics2DClassCallbacks.h"
#include "Tests/Support/PhysicsClassCallbacks.h"

namespace
{
bool RegisterPhysicsClasses()
{
    RegisterPhysicsClassCallbacks();
    RegisterPhysics2DClassCallbacks();
    RegisterClassCallbacksOf<NavMeshAgent>();
    InstallPhysics2DModule();
    return true;
}

const bool s_PhysicsClassesRegistered = RegisterPhysicsClasses();
}  // namespace
