// Registration of the layout model's interfaces.
#include "Managed/EngineUI/LayoutInterfaces.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers the layout interfaces with the script runtime; groups and self controllers are
// declared as controllers too, so the rebuilder's class test for controllers finds both kinds.
MOXEL_UI_INTERFACE(MoxelEngine::UI::ILayoutElement) {}
MOXEL_UI_INTERFACE(MoxelEngine::UI::ILayoutController) {}
MOXEL_UI_INTERFACE(MoxelEngine::UI::ILayoutGroup) { klass.Implements<MoxelEngine::UI::ILayoutController>(); }
MOXEL_UI_INTERFACE(MoxelEngine::UI::ILayoutSelfController) { klass.Implements<MoxelEngine::UI::ILayoutController>(); }
MOXEL_UI_INTERFACE(MoxelEngine::UI::ILayoutIgnorer) {}
