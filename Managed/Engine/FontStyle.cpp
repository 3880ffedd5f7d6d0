// FontStyle's registration.
#include "Managed/Engine/FontStyle.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// BoldAndItalic (3) equals Bold (1) and Italic (2) combined as bits.
MOXEL_ENGINE_ENUM(MoxelEngine::FontStyle);
