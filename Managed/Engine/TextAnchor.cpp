// TextAnchor's registration.
#include "Managed/Engine/TextAnchor.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers the text anchor enumeration with the script runtime.
MOXEL_ENGINE_ENUM(MoxelEngine::TextAnchor);
