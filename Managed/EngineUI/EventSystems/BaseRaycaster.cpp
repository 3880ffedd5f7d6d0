// The raycasters' listing while enabled, and the base's registration.
#include "Managed/EngineUI/EventSystems/BaseRaycaster.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/EventSystems/RaycasterManager.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::EventSystems
{
void BaseRaycaster::OnEnable() { RaycasterManager::AddRaycaster(this); }

void BaseRaycaster::OnDisable() { RaycasterManager::RemoveRaycasters(this); }
}  // namespace MoxelEngine::EventSystems

OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::BaseRaycaster,
                MoxelEngine::EventSystems::UIBehaviour)
{
    klass.Abstract();
}
