/*
 * Registers the exception under its base, without fields or methods.
 */
#include "Managed/Engine/ExitGUIException.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::ExitGUIException, ostrac::Exception) {}
