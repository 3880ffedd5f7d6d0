#include "Runtime/ParticleSystem/Legacy/LegacyParticleUpdate.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImmediateDestructionGuard.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"
#include "Runtime/ParticleSystem/Legacy/WorldParticleCollider.h"

namespace
{
constexpr float kMinDeltaTime = 1e-4f;
}  // namespace

void UpdateLegacyParticles(float deltaTime)
{
    if (deltaTime < kMinDeltaTime)
        return;
    // Message handlers of one emitter may deactivate or destroy another, so
    // the walk follows IDs taken before it starts, never the list's links.
    const DynamicArray<int32_t> emitters = ParticleEmitter::SnapshotActiveEmitters();
    // Collision handlers destroy with Destroy meanwhile, which waits for the frame's end.
    ImmediateDestructionGuard guard;
    for (int32_t instanceID : emitters)
    {
        auto* emitter = dynamic_cast<ParticleEmitter*>(Object::IDToPointer(instanceID));
        if (emitter != nullptr && emitter->IsInActiveList())
            UpdateEmitter(*emitter, deltaTime);
    }
}

void UpdateEmitter(ParticleEmitter& emitter, float deltaTime)
{
    if (emitter.GetGameObjectPtr() == nullptr || !emitter.GetGameObject().IsActive() || !emitter.GetEnabled())
        return;
    emitter.UpdateFrameState();
    ParticleAnimator* animator = emitter.GetGameObject().QueryComponent<ParticleAnimator>();
    // A spent one-shot that would destroy itself does not burst again.
    const bool spent = animator != nullptr && emitter.IsOneShot() && emitter.GetParticles().empty() &&
                       animator->WouldAutodestruct(emitter.GetFrameState());
    if (emitter.GetEmit() && !spent)
        emitter.Emit(deltaTime);
    if (animator != nullptr)
        animator->AnimateParticles(emitter.GetParticles(), emitter.GetFrameState(), deltaTime);
    if (WorldParticleCollider* collider = emitter.GetGameObject().QueryComponent<WorldParticleCollider>())
        collider->CollideParticles(emitter, deltaTime);
    // The bounds follow the particles before the next culling.
    if (ParticleRenderer* renderer = emitter.GetGameObject().QueryComponent<ParticleRenderer>())
        renderer->QueueSceneUpdate(true);
}
