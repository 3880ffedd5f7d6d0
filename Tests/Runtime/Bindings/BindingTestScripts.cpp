// Bodies and registrations of the binding test scripts.
#include "BindingTestScripts.h"

#include "Managed/Engine/ComponentAttributes.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Tests/Runtime/Mono/Delivery/DeliveryFixture.h"

namespace bindingscripts
{
void Receiver::OnPing() { Note("ping"); }

void Receiver::Unlisted() { Note("unlisted"); }

ostrac::Enumerator Runner::EndsAtOnce()
{
    Note("ended");
    // Makes the function a coroutine; without it the body would be an ordinary function that
    // returns no Enumerator.
    co_return;
}

ostrac::Enumerator Runner::WaitsAFrame()
{
    Note("waiting");
    // The notes on either side let a test tell a coroutine that has only started from one that was
    // resumed.
    co_yield nullptr;
    Note("resumed");
}
}  // namespace bindingscripts

OSTRAC_GAME_CLASS(bindingscripts::Receiver, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(OnPing); }
OSTRAC_GAME_CLASS(bindingscripts::Runner, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(EndsAtOnce);
    OSTRAC_METHOD(WaitsAFrame);
}
OSTRAC_GAME_CLASS(bindingscripts::Hinge, MoxelEngine::MonoBehaviour)
{
    klass.Attribute<MoxelEngine::DisallowMultipleComponent>();
}
// Registers no attribute of its own, so the rule can only be found by looking at the base class.
// Door below relies on the same lookup for Panel's requirement.
OSTRAC_GAME_CLASS(bindingscripts::SpringHinge, bindingscripts::Hinge) {}
OSTRAC_GAME_CLASS(bindingscripts::Panel, MoxelEngine::MonoBehaviour)
{
    klass.Attribute<MoxelEngine::RequireComponent, bindingscripts::Hinge>();
}
OSTRAC_GAME_CLASS(bindingscripts::Door, bindingscripts::Panel) {}
