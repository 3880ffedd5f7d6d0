// MoxelEngine.Behaviour, by internal call.
#include "Managed/Engine/Behaviour.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/ComponentCalls.h"

namespace MoxelEngine
{
namespace
{
ostrac::Object* Receiver(const Behaviour* self) { return const_cast<Behaviour*>(self); }
}  // namespace

bool Behaviour::enabled() const
{
    return Calls::Behaviour::get_enabled(Receiver(this));
}

void Behaviour::set_enabled(bool value)
{
    Calls::Behaviour::set_enabled(this, value);
}

bool Behaviour::isActiveAndEnabled() const
{
    return Calls::Behaviour::get_isActiveAndEnabled(Receiver(this));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Behaviour, MoxelEngine::Component) {}
