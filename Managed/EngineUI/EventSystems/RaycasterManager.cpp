// The list of enabled raycasters and its registration.
#include "Managed/EngineUI/EventSystems/RaycasterManager.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/EventSystems/BaseRaycaster.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::EventSystems
{
namespace
{
// Holds the static list of raycasters and changes it through linear searches by object identity.
// IndexOf gives -1 for an absent entry, which AddRaycaster uses to prevent duplicates and
// RemoveRaycasters to ignore unknown raycasters.
int32_t IndexOf(RaycasterManager::RaycasterList& list, BaseRaycaster* raycaster)
{
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        if (list[i].Get() == raycaster)
            return i;
    }
    return -1;
}
}  // namespace

RaycasterManager::RaycasterList* RaycasterManager::GetRaycasters()
{
    // Created on first use, so callers never get null and need no set-up call. Callers receive the
    // list itself, so a raycaster added or removed while they walk it shifts what they see.
    if (!s_Raycasters)
        s_Raycasters = RaycasterList::Create();
    return s_Raycasters.Get();
}

void RaycasterManager::AddRaycaster(BaseRaycaster* baseRaycaster)
{
    RaycasterList& list = *GetRaycasters();
    if (IndexOf(list, baseRaycaster) < 0)
        list.Add(ostrac::Ref<BaseRaycaster>(baseRaycaster));
}

void RaycasterManager::RemoveRaycasters(BaseRaycaster* baseRaycaster)
{
    RaycasterList& list = *GetRaycasters();
    const int32_t index = IndexOf(list, baseRaycaster);
    if (index >= 0)
        list.RemoveAt(index);
}
}  // namespace MoxelEngine::EventSystems

OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::RaycasterManager, ostrac::Object)
{
    OSTRAC_STATIC_FIELD(s_Raycasters).Private();
}
