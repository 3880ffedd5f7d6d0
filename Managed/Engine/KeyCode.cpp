// MoxelEngine.KeyCode's and IMECompositionMode's registration.
#include "Managed/Engine/KeyCode.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Makes the key codes and the input method's composition modes known to the script runtime.
MOXEL_ENGINE_ENUM(MoxelEngine::KeyCode);
MOXEL_ENGINE_ENUM(MoxelEngine::IMECompositionMode);
