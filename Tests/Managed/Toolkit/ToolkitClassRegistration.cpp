// Puts the texture class's start and stop into the class registration
// before the test environment starts the object model, as the player's
// class list does, so that textures made by scripts reach the device.
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Textures/Texture.h"

namespace
{
bool RegisterToolkitClasses()
{
    RegisterClassCallbacksOf<Texture>(&Texture::InitializeClass, nullptr, &Texture::CleanupClass);
    return true;
}

const bool s_ToolkitClassesRegistered = RegisterToolkitClasses();
}  // namespace
