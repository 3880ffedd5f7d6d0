// SliderState's registration.
#include "Managed/Engine/SliderState.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers the slider's three drag fields with the script runtime under their names.
MOXEL_ENGINE_CLASS(MoxelEngine::SliderState, ostrac::Object)
{
    OSTRAC_FIELDS(dragStartPos, dragStartValue, isDragging);
}
