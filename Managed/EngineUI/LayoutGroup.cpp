// The layout group's marking and registration.
#include "Managed/EngineUI/LayoutGroup.h"

#include "Managed/Engine/RectTransform.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/LayoutRebuilder.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
void LayoutGroup::SetDirty()
{
    if (!isActiveAndEnabled())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(ostrac::As<RectTransform>(transform().Get()).Get());
}
} // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::LayoutGroup, MoxelEngine::MonoBehaviour) {}
