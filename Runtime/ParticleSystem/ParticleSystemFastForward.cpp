// Bringing a system forward without frames: simulate-to-time over the span
// that can still reach a living particle, prewarm, and culling while the
// renderer is unseen with the catch-up when it is seen again.
#include "Runtime/ParticleSystem/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

namespace
{
constexpr float kStepSlack = 0.0001f;
// The carry walk covers at most this many steps before the window: the
// carry is a fraction of one particle, and a long skip would otherwise cost
// millions of steps on the main thread.
constexpr int64_t kMaxCarrySteps = 1 << 16;
// Chains of sub-emitters deeper than this are not followed.
constexpr int kMaxSubEmitterDepth = 16;

float FixedStep()
{
    const float step = GetParticleClock().fixedDeltaTime;
    return step > kStepSlack && std::isfinite(step) ? step : 0.02f;
}

// The longest chain of sub-emitter lifetimes behind t, never entering a
// system already on the path (a chain that comes back, A to B to A).
float SubEmitterLifetime(const ParticleSystem& system, float t, const ParticleSystem** path, int depth)
{
    if (depth >= kMaxSubEmitterDepth)
        return 0.0f;
    path[depth] = &system;
    ParticleSystem* children[SubModule::kEmitterCount];
    const int count = system.GetSubModule().GetAll(system, children);
    float result = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const ParticleSystem* child = children[i];
        if (std::find(path, path + depth + 1, child) != path + depth + 1)
            continue;
        const float u = child->GetInitialModule().startLifetime.GetRange().max + t;
        result = std::max({result, u, SubEmitterLifetime(*child, u, path, depth + 1)});
    }
    return result;
}
}  // namespace

float GetSubEmitterLifetime(const ParticleSystem& system, float t)
{
    const ParticleSystem* path[kMaxSubEmitterDepth];
    return SubEmitterLifetime(system, t, path, 0);
}

void ParticleSystem::Simulate(bool restart, float t)
{
    if (!restart)
    {
        m_Playback.playing = true;
        SimulateNow(t, false);
    }
    else
    {
        ResetSeeds();
        m_Playback.needRestart = true;
        m_Playback.stopEmitting = true;
        Clear(true);
        Play(false);
        if (m_Playback.delayRemaining > 0.0f)
        {
            const float d = m_Playback.delayRemaining - t;
            t = d > 0.0f ? 0.0f : -d;
            m_Playback.delayRemaining = std::max(d, 0.0f);
        }
        const SimulationWindow plan = PlanSimulationWindow(t);
        if (!plan.ok)
        {
            m_Playback.needRestart = true;
            m_Playback.stopEmitting = true;
            Clear(true);
            return;
        }
        SimulateNow(plan.window, CanUseProcedural());
    }
    m_Playback.playing = false;
    m_Playback.needRestart = false;
    if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
        manager->Remove(*this);
}

void ParticleSystem::SimulateNow(float t, bool closedForm)
{
    m_Playback.inJob = false;
    PrepareUpdate(t, 0.0);
    Update(t, FixedStep(), closedForm);
    FinishUpdate();
}

ParticleSystem::SimulationWindow ParticleSystem::PlanSimulationWindow(float t)
{
    const float f = FixedStep();
    const float length = m_Config.lengthInSec;
    float lifetime = m_Initial.startLifetime.GetRange().max;
    if (!(t >= 0.0f) || !std::isfinite(t) || (!m_Config.looping && lifetime + length < t))
        return SimulationWindow{false, 0.0f};
    if (m_Sub->enabled)
        lifetime = std::max(lifetime, GetSubEmitterLifetime(*this, lifetime));
    const float r = std::fmod(t, f);
    const float skip = t - lifetime - r;
    float window = r + lifetime;
    float sign = 1.0f, skipped = 0.0f, start = 0.0f;
    if (m_Config.prewarm || skip >= 0.0f)
    {
        sign = skip < 0.0f ? -1.0f : 1.0f;
        skipped = std::fabs(skip);
        // Raised by whole loops until it is not negative (rounding may leave
        // it a hair below 0).
        start = skip < 0.0f ? std::max(skip + length * std::ceil(-skip / length), 0.0f) : skip;
    }
    if (!m_Config.prewarm)
        window = std::min(window, t);
    m_Playback.time = std::fmod(start, length);
    const float end = skipped + start;
    if (!(start + f > start) || !(end + f > end))
    {
        LogError("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too "
                 "large value.",
                 0, GetInstanceID());
        return SimulationWindow{false, 0.0f};
    }
    float scratch[2] = {0.0f, 0.0f};
    if (m_Emission.enabled && start + kStepSlack < end)
    {
        const double steps = std::ceil((static_cast<double>(end) - kStepSlack - f - start) / f);
        double u = start + f * std::max(0.0, steps - static_cast<double>(kMaxCarrySteps));
        for (; u + f + kStepSlack < end; u += f)
            m_Emission.ComputeEmission(Vector3f(0, 0, 0), static_cast<float>(std::fmod(u, length)),
                                       static_cast<float>(std::fmod(u + f, length)), f, length, scratch);
    }
    const float carry = scratch[1];
    m_Playback.emissionState[1] = (sign > 0.0f ? carry : 1.0f - carry) + kStepSlack;
    return SimulationWindow{true, window};
}

void ParticleSystem::Prewarm()
{
    if (m_Config.prewarm && m_Config.looping)
        Simulate(true, 0.0f);
}

void ParticleSystem::Cull()
{
    if (!IsWorldPlaying())
        return;
    m_Playback.culled = true;
    Clear(false);
    m_Playback.cullTime = GetParticleClock().time;
    if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
        manager->Remove(*this);
}

void ParticleSystem::CullIfHidden()
{
    const ParticleSystemRenderer* renderer = QueryRenderer();
    if (renderer == nullptr || !renderer->IsInScene() || m_Playback.culled || !CanUseProcedural())
        return;
    CompleteParticleUpdate();
    Cull();
}

void ParticleSystem::Uncull()
{
    if (!m_Playback.culled)
        return;
    m_Playback.culled = false;
    if (m_Playback.stopEmitting || !m_Playback.playing || !IsWorldPlaying() || !CanUseProcedural())
        return;
    CompleteParticleUpdate();
    const double away = GetParticleClock().time - m_Playback.cullTime;
    const double length = m_Config.lengthInSec;
    if (!m_Config.looping && away + m_Playback.time > length + m_Initial.startLifetime.scalar)
    {
        m_Playback.needRestart = true;
        m_Playback.stopEmitting = true;
        Clear(true);
        return;
    }
    Simulate(true, static_cast<float>(away + m_Playback.loopCount * length + m_Playback.time));
    Play(true);
}
