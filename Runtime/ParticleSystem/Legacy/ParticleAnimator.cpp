/*
 * Advances one emitter's particles by a frame, in place. AnimateParticles removes the expired
 * ones, then colours, pushes, spins, moves and grows the rest, and writes fresh bounds and a
 * largest size into the frame state it shares with the emitter. The emitter must have filled that
 * state first, since its emission flags, size and energy are read here. When the array is empty,
 * the autodestruct state decides whether the game object is destroyed. The random push draws from
 * the animator's own generator, reseeded on scene loads.
 */
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/ObjectOperations/DestroyObjectDelayed.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
// Key 0 is the colour at birth and key 4 the one at death, so by default a particle fades in and
// out again.
constexpr uint8_t kDefaultAlphas[ParticleAnimator::kColorKeyCount] = {10, 180, 255, 180, 10};
// Past every frame's delay, so the object goes at the end of this one.
constexpr float kDestroyAtFrameEnd = -100.0f;

void ReseedAnimatorRandom() { ReseedLegacyRandom(LegacyGenerator::kAnimator); }

Transform* TransformOf(const Moxel::Component& component)
{
    return component.GetGameObjectPtr() != nullptr ? component.GetGameObject().QueryComponent<Transform>() : nullptr;
}
}  // namespace

ParticleAnimator::ParticleAnimator(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode)
{
    for (int key = 0; key < kColorKeyCount; ++key)
        m_ColorAnimation[key] = ColorRGBA32(255, 255, 255, kDefaultAlphas[key]);
}

template <class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DoesAnimateColor, "Does Animate Color?");
    transfer.Align();
    static const char* const kKeyNames[kColorKeyCount] = {"colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]",
                                                          "colorAnimation[3]", "colorAnimation[4]"};
    for (int key = 0; key < kColorKeyCount; ++key)
        transfer.Transfer(m_ColorAnimation[key], kKeyNames[key], kMetaScriptVisible);
    transfer.Transfer(m_WorldRotationAxis, "worldRotationAxis");
    transfer.Transfer(m_LocalRotationAxis, "localRotationAxis");
    transfer.Transfer(m_SizeGrow, "sizeGrow", kMetaScriptVisible);
    transfer.Transfer(m_RndForce, "rndForce", kMetaScriptVisible);
    transfer.Transfer(m_Force, "force", kMetaScriptVisible);
    transfer.Transfer(m_Damping, "damping", kMetaScriptVisible);
    transfer.Transfer(m_StopSimulation, "stopSimulation", kMetaHidden);
    // Only on or off is stored; whether particles have been seen yet is not.
    bool autodestruct = m_AutodestructState != kAutodestructOff;
    transfer.Transfer(autodestruct, "autodestruct");
    if constexpr (TransferFunction::kIsReading)
    {
        SetAutodestruct(autodestruct);
        const Vector3f zero(0, 0, 0);
        m_WorldRotationAxis = FiniteOrDefault(m_WorldRotationAxis, zero);
        m_LocalRotationAxis = FiniteOrDefault(m_LocalRotationAxis, zero);
        m_SizeGrow = FiniteOrDefault(m_SizeGrow, 0.0f);
        m_RndForce = FiniteOrDefault(m_RndForce, zero);
        m_Force = FiniteOrDefault(m_Force, zero);
        // The fallback of 1 means no damping. A non-finite value left in these fields would spread
        // to the positions and the bounds.
        m_Damping = FiniteOrDefault(m_Damping, 1.0f);
    }
}

IMPLEMENT_OBJECT_TRANSFERS(ParticleAnimator)

void ParticleAnimator::InitializeClass() { GetGlobalCallbacks().didLoadScene.Register(&ReseedAnimatorRandom); }

void ParticleAnimator::CleanupClass() { GetGlobalCallbacks().didLoadScene.Unregister(&ReseedAnimatorRandom); }

void ParticleAnimator::SetColorKey(int key, const ColorRGBA32& color)
{
    MOXEL_ASSERT(key >= 0 && key < kColorKeyCount);
    m_ColorAnimation[key] = color;
}

// An armed state survives a reload.
void ParticleAnimator::SetAutodestruct(bool autodestruct)
{
    // Setting true again keeps kAutodestructAfterParticles, so the animator does not have to see
    // particles a second time.
    if (!autodestruct)
        m_AutodestructState = kAutodestructOff;
    else if (m_AutodestructState == kAutodestructOff)
        m_AutodestructState = kAutodestructArmed;
}

// The caller must have found the array empty. Once particles have been seen, that is enough even
// while the emitter is still on; before that, the emitter must have emitted and been switched off.
bool ParticleAnimator::WouldAutodestruct(const LegacyParticleFrameState& state) const
{
    return m_AutodestructState != kAutodestructOff && IsWorldPlaying() &&
           (m_AutodestructState == kAutodestructAfterParticles || (state.hasEmitted && !state.emitting));
}

// Returns the sum of both axes in the space the particles are simulated in, turning the other one
// into it. Without a transform the two are simply added.
Vector3f ParticleAnimator::SpinAxis(bool worldSpace) const
{
    const Transform* transform = TransformOf(*this);
    if (worldSpace)
        return m_WorldRotationAxis +
               (transform != nullptr ? transform->TransformDirection(m_LocalRotationAxis) : m_LocalRotationAxis);
    return m_LocalRotationAxis +
           (transform != nullptr ? transform->InverseTransformDirection(m_WorldRotationAxis) : m_WorldRotationAxis);
}

void ParticleAnimator::AnimateParticles(LegacyParticleArray& particles, LegacyParticleFrameState& state,
                                        float deltaTime)
{
    if (particles.empty())
    {
        // An empty array leaves the state's bounds as they were.
        if (WouldAutodestruct(state) && GetGameObjectPtr() != nullptr)
            DestroyObjectDelayed(&GetGameObject(), kDestroyAtFrameEnd);
        return;
    }
    // Comes before the stop test, so a stopped animator still notes that particles existed.
    if (m_AutodestructState == kAutodestructArmed)
        m_AutodestructState = kAutodestructAfterParticles;
    // Stopped particles do not age either, and their bounds are kept.
    if (m_StopSimulation)
        return;

    state.ResetBounds();
    const Vector3f spin = SpinAxis(state.worldSpace);
    // The powers make the effect independent of the frame rate: a damping of 0.5 halves the speed
    // over one second in 1 step or 50, and a size growth of 1 doubles the size.
    const float damping = std::pow(m_Damping, deltaTime);
    const float growth = std::pow(m_SizeGrow + 1.0f, deltaTime);
    uint32_t table[kColorKeyCount];
    // Reversed because energy counts down: table[0] is the colour at death.
    for (int key = 0; key < kColorKeyCount; ++key)
        table[key] = m_ColorAnimation[kColorKeyCount - 1 - key].GetPacked();
    LegacyRandom& random = GetLegacyRandom(LegacyGenerator::kAnimator);
    const Vector3f force = m_Force * deltaTime;
    const Vector3f rndForce = m_RndForce * deltaTime;

    size_t i = 0;
    while (i < particles.size())
    {
        LegacyParticle& particle = particles[i];
        particle.energy -= deltaTime;
        // Written as a negation so that a NaN energy is removed too.
        if (!(particle.energy > 0.0f))
        {
            // The last particle fills the gap and i stays put, so that particle is handled next.
            // The order of the array is not kept.
            particle = particles.back();
            particles.resize_uninitialized(particles.size() - 1);
            continue;
        }
        if (m_DoesAnimateColor)
        {
            // The cap keeps k + 1 within the table, since a new particle's energy can exceed
            // startEnergy; it also catches the infinity from a startEnergy of 0. With 2.5 of 4
            // left, t = 2.5, k = 2 and u = 128, halfway between keys 2 and 1.
            const float t = std::min(particle.energy * 4.0f / particle.startEnergy, 3.99999f);
            const int k = static_cast<int>(t);
            const auto u = static_cast<uint32_t>((t - static_cast<float>(k)) * 255.0f + 0.5f);
            particle.color = BlendPackedColors(table[k], table[k + 1], u);
        }
        // Separate statements fix the order of the draws, which C++ leaves open among function
        // arguments.
        const float rx = random.Next01();
        const float ry = random.Next01();
        const float rz = random.Next01();
        const Vector3f pushed =
            particle.velocity * damping + force +
            Vector3f(rndForce.x * (1.0f - 2.0f * rx), rndForce.y * (1.0f - 2.0f * ry), rndForce.z * (1.0f - 2.0f * rz));
        particle.velocity = pushed + Cross(spin, pushed) * deltaTime;
        // Uses the velocity just updated, and must come before Encapsulate so that the bounds hold
        // the new place.
        particle.position += particle.velocity * deltaTime;
        particle.size *= growth;
        state.Encapsulate(particle.position);
        particle.rotation += particle.angularVelocity * deltaTime;
        ++i;
    }
    // The largest size reachable within a lifetime: 0.1 with growth 1 and energy 3 gives 0.1 · 2³
    // = 0.8. Shrinking particles never exceed their starting maximum.
    state.grownMaxSize =
        m_SizeGrow >= 0.0f ? state.maxSize * std::pow(m_SizeGrow + 1.0f, state.maxEnergy) : state.maxSize;
}
