// Puts the texture class's start and stop and the 3D physics classes into
// the class registration before the test environment starts the object
// model, as the player's class list does, so that textures made by scripts
// reach the device and widgets can get colliders.
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Support/PhysicsClassCallbacks.h"

namespace
{
bool RegisterToolkitClasses()
{
    RegisterClassCallbacksOf<Texture>(&Texture::InitializeClass, nullptr, &Texture::CleanupClass);
    RegisterPhysicsClassCallbacks();
    return true;
}

const bool s_ToolkitClassesRegistered = RegisterToolkitClasses();
}  // namespace
