// Registration of the graphic modifier interfaces.
#include "Managed/EngineUI/GraphicModifiers.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers the four interfaces through which neighbouring components influence a graphic; the
// bodies are empty, so no members are listed for them.
MOXEL_UI_INTERFACE(MoxelEngine::UI::IVertexModifier) {}
MOXEL_UI_INTERFACE(MoxelEngine::UI::IMaterialModifier) {}
MOXEL_UI_INTERFACE(MoxelEngine::UI::IGraphicEnabledDisabled) {}
MOXEL_UI_INTERFACE(MoxelEngine::UI::ICanvasRaycastFilter) {}
