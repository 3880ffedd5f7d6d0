// Puts the physics and navigation component classes into the class
// registration before the test environment starts the object model, as
// the player's class list does.
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Support/PhysicsClassCallbacks.h"

namespace
{
bool RegisterPhysicsClasses()
{
    RegisterPhysicsClassCallbacks();
    RegisterClassCallbacksOf<Collider2D>(&Collider2D::InitializeClass);
    RegisterClassCallbacksOf<BoxCollider2D>();
    RegisterClassCallbacksOf<CircleCollider2D>();
    RegisterClassCallbacksOf<Rigidbody2D>();
    RegisterClassCallbacksOf<NavMeshAgent>();
    return true;
}

const bool s_PhysicsClassesRegistered = RegisterPhysicsClasses();
}  // namespace
