// RaycasterManager: the enabled raycasters, in the order they were enabled.
#pragma once

#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine::EventSystems
{
class BaseRaycaster;

class RaycasterManager : public ostrac::Object
{
public:
    using RaycasterList = ostrac::List<ostrac::Ref<BaseRaycaster>>;

    // Appends unless listed.
    static void AddRaycaster(BaseRaycaster* baseRaycaster);
    static void RemoveRaycasters(BaseRaycaster* baseRaycaster);
    // The live list.
    static RaycasterList* GetRaycasters();

private:
    OSTRAC_REGISTRATION_ACCESS;
    static inline ostrac::Ref<RaycasterList> s_Raycasters;
};
}  // namespace MoxelEngine::EventSystems
