// MoxelEngine.Behaviour, by internal call.
#include "Managed/Engine/Behaviour.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using FlagCall = ostrac::InternalCall<bool(ostrac::Object*)>;

ostrac::Object* Receiver(const Behaviour* self) { return const_cast<Behaviour*>(self); }
}  // namespace

bool Behaviour::enabled() const
{
    static FlagCall call("MoxelEngine.Behaviour::get_enabled()");
    return call(Receiver(this));
}

void Behaviour::set_enabled(bool value)
{
    static ostrac::InternalCall<void(ostrac::Object*, bool)> call(
        "MoxelEngine.Behaviour::set_enabled(System.Boolean)");
    call(this, value);
}

bool Behaviour::isActiveAndEnabled() const
{
    static FlagCall call("MoxelEngine.Behaviour::get_isActiveAndEnabled()");
    return call(Receiver(this));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Behaviour, MoxelEngine::Component, "Behaviour") {}
