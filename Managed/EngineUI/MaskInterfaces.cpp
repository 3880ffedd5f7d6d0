// Registration of the mask interfaces.
#include "Managed/EngineUI/MaskInterfaces.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_UI_INTERFACE(MoxelEngine::UI::IMask) {}
MOXEL_UI_INTERFACE(MoxelEngine::UI::IMaskable) {}
