// The layout group's rebuild request and registration.
#include "Managed/EngineUI/LayoutGroup.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
void LayoutGroup::SetDirty()
{
    if (!isActiveAndEnabled())
        return;
    ++m_RebuildRequests;
}
} // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::LayoutGroup, MoxelEngine::MonoBehaviour) {}
