// The UI library's component base and its registration.
#include "Managed/EngineUI/EventSystems/UIBehaviour.h"

#include "Managed/Engine/GameObject.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::EventSystems
{
// Answers whether a component counts as active, asking its own enabled state first and its object
// last, and registers the class without describing any fields of its own.
bool UIBehaviour::IsActive() const { return enabled() && isActiveAndEnabled() && gameObject()->activeInHierarchy(); }
}  // namespace MoxelEngine::EventSystems

OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::UIBehaviour,
                MoxelEngine::MonoBehaviour)
{}
