// Sub-emission: the snapshots of a system's sub-emitter targets, its
// triggers (recorded in the job, applied at once outside it), the records'
// application after the jobs, and the target's side: the emission frame
// along the triggering particle's motion, the new particles and their aging.
#include "Runtime/ParticleSystem/ParticleSubEmitters.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"

namespace
{
// Turns the particles of one system into emission in others. Snapshot has to run first: it fills
// the counts per kind and the record capacity, and while both are zero TriggerAll loops over
// nothing and no record is kept. Trigger works out what a target owes and packs it in world space,
// then either calls EmitSubEmission directly or leaves a record that AgeRecords makes older with
// each step. Apply passes the waiting records to the same EmitSubEmission and ends in Reset, so
// the next round of triggers needs a new Snapshot.
constexpr float kMinDirectionLength = 0.00001f;
// A death or collision counts the target's bursts at 0 and its rate over
// this moment.
constexpr float kMomentSpan = 0.0001f;
constexpr float kMinAgingStep = 0.0001f;

// A frame whose z axis runs along velocity, at position.
Matrix4x4f EmissionFrameAlong(const Vector3f& position, const Vector3f& velocity)
{
    Matrix4x4f frame;
    frame.SetIdentity();
    // A particle almost at rest has no usable direction; the axes then stay identity and nothing
    // is divided by a length near zero.
    const float length = Magnitude(velocity);
    if (length > kMinDirectionLength)
    {
        const Vector3f z = velocity / length;
        // The helper axis leans from world z towards world y as the direction nears z, so it
        // avoids both plain cases. For z = (0, 0, 1) it is (0, 1, 0) and the side (1, 0, 0); for z
        // = (0, 1, 0) it is (0, 0, 1) and the side (-1, 0, 0).
        const Vector3f up(0.0f, std::fabs(z.z), 1.0f - std::fabs(z.z));
        const Vector3f side = Cross(up, z);
        const float sideLength = Magnitude(side);
        if (sideLength > kMinDirectionLength)
        {
            const Vector3f x = side / sideLength;
            frame.SetBasis(x, Cross(z, x), z);
        }
    }
    // Written whichever branch ran, so a resting particle still emits from its own place.
    frame.Get(0, 3) = position.x;
    frame.Get(1, 3) = position.y;
    frame.Get(2, 3) = position.z;
    return frame;
}
}  // namespace

int ParticleSubEmitters::Snapshot(const ParticleSystem& owner, const SubModule& module, uint64_t emissions)
{
    int total = 0;
    for (int kind = 0; kind < SubModule::kKindCount; ++kind)
    {
        ParticleSystem* targets[SubModule::kSlotsPerKind];
        m_Counts[kind] = module.GetKind(owner, kind, targets);
        for (int slot = 0; slot < m_Counts[kind]; ++slot)
        {
            ParticleSystem& target = *targets[slot];
            SubEmitterSnapshot& snapshot = m_Snapshots[kind][slot];
            snapshot.emission = target.GetEmissionModule();
            snapshot.startDelay = target.GetConfig().startDelay;
            snapshot.duration = target.GetConfig().looping ? FLT_MAX : target.GetConfig().lengthInSec;
            snapshot.target = &target;
            ParticleSystemPlayback& playback = target.GetPlayback();
            // The target may have been playing by itself until now. From here it stops emitting,
            // CanUseProcedural refuses it the closed form, and Play takes its sub-emitter branch.
            playback.stopEmitting = true;
            playback.proceduralBlocked = true;
            playback.isSubEmitter = true;
        }
        total += m_Counts[kind];
    }
    m_Records.clear();
    // With 50 emissions and 3 targets there is room for 150 records; 1000 and 3 would give 3000
    // and are cut to 1024. The product is 64-bit, so a large estimate cannot wrap an int before
    // the cut.
    m_Capacity = total > 0 ? static_cast<size_t>(std::min<uint64_t>(kMaxRecords, emissions * total)) : 0;
    m_Records.reserve(m_Capacity);
    return total;
}

void ParticleSubEmitters::Trigger(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                                  const ParticleBuffer& particles, int kind, int slot, size_t i, float state[2],
                                  float t0, float span, float tEnd)
{
    MOXEL_ASSERT(kind >= 0 && kind < SubModule::kKindCount && slot >= 0 && slot < m_Counts[kind]);
    Vector3f position = particles.position[i];
    Vector3f velocity = particles.velocity[i] + particles.moduleVelocity[i];
    // Such a system keeps its particles in local space. Records are in world space because the
    // target has a transform of its own; EmitSubEmission converts back if needed.
    if (config.moveWithTransform)
    {
        position = playback.localToWorld.MultiplyPoint3(position);
        velocity = playback.localToWorld.MultiplyVector3(velocity);
    }
    SubEmitterSnapshot& snapshot = m_Snapshots[kind][slot];
    if (!snapshot.emission.enabled)
        return;
    // With t0 = 0.9, span = 0.2 and tEnd = 1 the window is cut to [0.9, 1.0], while the full span
    // is still passed as the step.
    const EmissionCounts counts =
        snapshot.emission.ComputeEmission(velocity, t0, std::min(t0 + span, tEnd), span, tEnd, state);
    if (counts.total == 0)
        return;
    const SubEmission record{state[0], state[1], position, velocity, kind, slot, counts.total, counts.interpolated,
                             span,     t0,       0.0f};
    // In the job the target must not be touched, since it may be updating too; a full list drops
    // the trigger.
    if (!playback.inJob)
        snapshot.target->EmitSubEmission(record, true);
    else if (m_Records.size() < m_Capacity)
        m_Records.push_back(record);
}

void ParticleSubEmitters::TriggerAll(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                                     const ParticleBuffer& particles, int kind, size_t i)
{
    for (int slot = 0; slot < m_Counts[kind]; ++slot)
    {
        float state[2] = {0.0f, 0.0f};
        Trigger(config, playback, particles, kind, slot, i, state, 0.0f, kMomentSpan, 1.0f);
    }
}

void ParticleSubEmitters::KillParticle(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                                       ParticleBuffer& particles, size_t i)
{
    // The triggers read position and velocity at index i, so they must come before the removal,
    // after which i may no longer hold this particle.
    TriggerAll(config, playback, particles, SubModule::kDeath, i);
    particles.KillParticle(i);
}

void ParticleSubEmitters::AgeRecords(float step)
{
    for (SubEmission& record : m_Records)
        record.age += step;
}

void ParticleSubEmitters::Apply(const ParticleSystem& owner, const SubModule& module)
{
    if (!m_Records.empty())
    {
        // The targets as the module names them now: scripts ran meanwhile.
        ParticleSystem* targets[SubModule::kKindCount][SubModule::kSlotsPerKind];
        // A module switched off since the snapshot yields zero counts, which discards every
        // record. The slot test below likewise drops records whose slot is no longer filled.
        int counts[SubModule::kKindCount];
        for (int kind = 0; kind < SubModule::kKindCount; ++kind)
            counts[kind] = module.enabled ? module.GetKind(owner, kind, targets[kind]) : 0;
        for (const SubEmission& record : m_Records)
            if (record.slot < counts[record.kind])
                targets[record.kind][record.slot]->EmitSubEmission(record, false);
    }
    Reset();
}

void ParticleSubEmitters::Reset()
{
    // The snapshots keep their old contents, target pointers included; only the zero counts keep
    // the loops away from them.
    m_Records.clear();
    m_Capacity = 0;
    std::fill(m_Counts, m_Counts + SubModule::kKindCount, 0);
}

void ParticleSystem::PrepareSubEmitters(float deltaTime)
{
    if (!m_Sub->enabled)
    {
        m_SubEmitters.Reset();
        return;
    }
    m_SubEmitters.Snapshot(*this, *m_Sub, EstimateEmissions(deltaTime));
    const int births = m_SubEmitters.GetCount(SubModule::kBirth);
    if (!m_Particles.SetEmitAccumulatorCount(births) || !m_Pending.SetEmitAccumulatorCount(births))
        LogError("A particle system could not make room for its birth sub-emitters' emission", 0, GetInstanceID());
}

void ParticleSystem::EmitSubEmission(const SubEmission& record, bool toPending)
{
    if (record.count == 0)
        return;
    NewParticleSource source;
    source.emission = EmissionFrameAlong(record.position, record.velocity);
    source.emitterVelocity = record.velocity;
    if (m_Config.moveWithTransform)
    {
        // The record's frame is in world space, so it is built first and then carried into this
        // system's local space.
        Matrix4x4f local = m_Playback.worldToLocal;
        local *= source.emission;
        source.emission = local;
        source.emitterVelocity = m_Playback.worldToLocal.MultiplyVector3(record.velocity);
    }
    source.spacing = record.spacing;
    source.carry = record.carry;
    const float time = m_Config.looping ? std::fmod(record.time, m_Config.lengthInSec) : record.time;
    ParticleBuffer& buffer = toPending ? m_Pending : m_Particles;
    // Taken before CreateParticles, which would make the buffer non-empty and hide that the system
    // may need waking.
    const bool wasEmpty = buffer.GetCount() == 0;
    EmissionCounts counts;
    counts.total = record.count;
    counts.interpolated = record.interpolatedCount;
    const size_t first = CreateParticles(buffer, source, counts, time, record.step, 0);
    if (wasEmpty)
        WakeAsSubEmitter();
    if (toPending)
        return;
    // As old as the trigger, in whole fixed steps; never more steps than the
    // longest life allows, so a record that waited long costs little.
    const float f = GetParticleClock().fixedDeltaTime;
    // A tiny step would make the loop below extremely long; the negated test also turns away NaN.
    if (!(f > kMinAgingStep))
        return;
    const float longest = m_Initial.startLifetime.GetRange().max;
    const float age = std::min(record.age, longest + f);
    // Only particles from first onwards are stepped, so older ones do not age twice, and the loop
    // ends early once the new ones have died. With a step of 0.02 and a longest life of 1, a wait
    // of 5 seconds costs about 51 steps, not 250.
    for (float left = age; left >= f && first < m_Particles.GetCount(); left -= f)
        StepParticles(first, f);
}

void ParticleSystem::WakeAsSubEmitter()
{
    if (GetGameObjectPtr() == nullptr || !GetGameObject().IsActive())
        return;
    m_Playback.playing = true;
    // Playing keeps the particles moving, while this flag holds back the system's own emission and
    // lets Clear end the playing.
    m_Playback.stopEmitting = true;
    AddToUpdateList();
}
