// One particle system's simulation: the frame's span cut into steps of at
// most 0.03 s, emission with partial first steps, aging, integration and
// the bounds; and the main-thread preparation and finish around the job.
#include "Runtime/ParticleSystem/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/ParticleVectorMath.h"

namespace
{
// A shorter step makes Update return before it simulates anything, so zero speed or zero frame
// time leaves the particles and bounds as they were.
constexpr float kMinSimulatedStep = 0.00001f;
// PrepareUpdate divides the emitter's movement by the frame time; for a frame no longer than this
// it keeps the previous velocity instead.
constexpr float kMinFrameTime = 0.0001f;
// At or below this squared speed a stretched particle adds no tail to the bounds, which also keeps
// the division by the speed in UpdateBounds away from zero.
constexpr float kMinStretchSpeedSquared = 0.00001f;
constexpr float kBoundsSizePadding = 0.71f;
// The most one update simulates: a stored speed far out of range would
// otherwise ask for steps without end.
constexpr float kMaxSpanPerUpdate = 30.0f;

// The system time one step later: a looping system wraps (true), another
// stops at its end.
bool AdvanceTime(const ParticleSystemConfig& config, float& time, float step)
{
    // With a length of 5 s, a time of 4.99 and a step of 0.03 give 5.02, which wraps to 0.02. One
    // length at most is taken off, which is enough while a step is no longer than the loop.
    time += step;
    if (!config.looping)
    {
        time = std::min(config.lengthInSec, time);
        return false;
    }
    // Landing exactly on the length is not yet a wrap; the next step makes it one.
    if (time <= config.lengthInSec)
        return false;
    time -= config.lengthInSec;
    return true;
}

// Widens the box just enough to hold the point. Both corners must already be set, so callers start
// them at the origin or at a first particle.
void Grow(Vector3f& low, Vector3f& high, const Vector3f& point)
{
    low = Vector3f(std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z));
    high = Vector3f(std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z));
}
}  // namespace

// Gives the matrix that takes a module's vectors into the space the particles are simulated in:
// localToWorld for a local module in a world simulation, its inverse for the opposite case. When
// the spaces agree, converted is false and the matrix is identity. A matrix that can't be inverted
// also yields identity, but converted stays true.
ModuleSpace ModuleSpaceTransform(bool simulationInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld)
{
    ModuleSpace space;
    space.converted = simulationInWorld != moduleInWorld;
    if (!space.converted)
        space.matrix.SetIdentity();
    else if (simulationInWorld)
        space.matrix = localToWorld;
    else if (!InvertMatrix4x4Affine(localToWorld, space.matrix))
        space.matrix.SetIdentity();
    return space;
}

// A fixed step is returned as it is, even when it is longer than the span; StepLoop then keeps the
// time until a whole step has gathered. Otherwise the span is cut into equal steps none longer
// than kMaxStep: with 0.03, a span of 0.1 gives ceil(3.33) = 4 steps of 0.025, and nothing is left
// over.
float ParticleSystem::GetSimulationStep(bool useFixedStep, float fixedStep, float span)
{
    if (useFixedStep)
        return fixedStep;
    if (span <= kMaxStep)
        return span;
    return span / std::ceil(span / kMaxStep);
}

void ParticleSystem::PrepareUpdate(float deltaTime, double timeSinceSceneLoad)
{
    // The old position has to be read before StoreTransform renews the matrix, or the movement
    // below would come out as zero.
    const Vector3f previous(m_Playback.localToWorld.Get(0, 3), m_Playback.localToWorld.Get(1, 3),
                            m_Playback.localToWorld.Get(2, 3));
    StoreTransform();
    if (m_Playback.playing && deltaTime > kMinFrameTime)
    {
        const Vector3f now(m_Playback.localToWorld.Get(0, 3), m_Playback.localToWorld.Get(1, 3),
                           m_Playback.localToWorld.Get(2, 3));
        // Moving 0.5 units in a frame of 0.02 s gives 25 units per second. Particles that move
        // with the transform get zero, as the emitter stands still in their space.
        m_Playback.emitterVelocity = m_Config.moveWithTransform ? Vector3f(0, 0, 0) : (now - previous) / deltaTime;
    }
    MergePending();
    // The job reads these instead of the renderer, which scripts may change
    // or destroy while it runs.
    m_Playback.renderSettings = ParticleRenderSettings{};
    // Without a renderer the default settings set above stay in force.
    if (ParticleSystemRenderer* renderer = QueryRenderer())
    {
        m_Playback.renderSettings = renderer->GetRenderSettings();
        if (m_Playback.renderSettings.renderMode == kParticleRenderMesh)
            ParticleSystemRenderer::PrepareHierarchyRotationAxes(*this);
    }
    if (m_Collision->enabled)
        m_Collision->PreparePlanes(m_Config, m_Playback);
    PrepareSubEmitters(deltaTime);
    if (m_ExternalForces->enabled)
        m_ExternalForces->GatherWindZones(timeSinceSceneLoad);
    // Both buffers need the array because MergePending appends one to the other. AgeAndIntegrate
    // and InitializeNewParticles turn particles only where the array exists.
    if (m_Rotation->enabled || m_RotationBySpeed->enabled)
        if (!m_Particles.EnsureAngularVelocity() || !m_Pending.EnsureAngularVelocity())
            LogError("A particle system could not make room for its particles' angular velocities", 0, GetInstanceID());
}

// Every growth of the particle count during simulation goes through here. A refusal is only noted,
// with the size asked for, and LogPendingFaults turns it into a message on the main thread; the
// caller must give up the particles it wanted.
bool ParticleSystem::ResizeParticles(ParticleBuffer& buffer, size_t n)
{
    if (buffer.Resize(n))
        return true;
    m_Playback.refusedResize.Raise(static_cast<double>(n));
    return false;
}

// Each report moves from pending to logged before its message goes out, so a fault that persists
// does not fill the log every frame.
void ParticleSystem::LogPendingFaults()
{
    const char* name = GetGameObjectPtr() != nullptr ? GetName() : "";
    ParticleFaultReport& resize = m_Playback.refusedResize;
    if (resize.state == ParticleFaultReport::kPending)
    {
        resize.state = ParticleFaultReport::kLogged;
        LogError(
            FormatString("Particle system \"%s\" could not get memory for %.0f particles: its emission stops there",
                         name, resize.value)
                .c_str(),
            0, GetInstanceID());
    }
    ParticleFaultReport& span = m_Playback.longSpan;
    if (span.state == ParticleFaultReport::kPending)
    {
        span.state = ParticleFaultReport::kLogged;
        LogError(FormatString("Particle system \"%s\" would simulate %g s in one update; it simulates %g s", name,
                              span.value, static_cast<double>(kMaxSpanPerUpdate))
                     .c_str(),
                 0, GetInstanceID());
    }
}

void ParticleSystem::Update(float deltaTime, float fixedStep, bool closedForm)
{
    m_Playback.collisionBudget = m_CollisionBudget.budget;
    // A negative speed counts as zero; simulation never runs backwards here.
    float span = std::max(m_Config.speed, 0.0f) * deltaTime;
    if (span > kMaxSpanPerUpdate)
    {
        m_Playback.longSpan.Raise(static_cast<double>(span));
        span = kMaxSpanPerUpdate;
    }
    const float step = GetSimulationStep(fixedStep > 0.0f, fixedStep, span);
    // Written as a negated comparison so that a NaN step, from a NaN speed or frame time, returns
    // here too.
    if (!(step >= kMinSimulatedStep))
        return;
    if (m_Playback.playing)
    {
        m_Playback.accumulatedTime += span;
        // Emission by distance happens once per update for the whole span, before the steps, and
        // StepLoop leaves it out. Emission by time is done in StepLoop, step by step.
        if (m_Emission.EmitsByDistance() && !m_Playback.stopEmitting)
        {
            const float total = m_Playback.time + m_Playback.accumulatedTime;
            // The system time this update will reach: with a length of 5, time 4.9 and 0.3 s
            // gathered give 0.2 when looping and 5 when not.
            const float at =
                m_Config.looping ? std::fmod(total, m_Config.lengthInSec) : std::min(m_Config.lengthInSec, total);
            EmissionCounts counts;
            if (m_Emission.enabled)
                counts = m_Emission.ComputeEmission(m_Playback.emitterVelocity, m_Playback.time, at, span,
                                                    m_Config.lengthInSec, m_Playback.emissionState);
            Emit(counts, at, span, 0);
        }
        StepLoop(step, closedForm);
        if (closedForm)
            FinishClosedForm();
    }
    // The bounds are renewed even when the system is not playing, since render settings or module
    // values may have changed.
    UpdateBounds();
}

void ParticleSystem::StepLoop(float step, bool closedForm)
{
    ParticleSystemPlayback& playback = m_Playback;
    // The start delay uses up gathered time first. A delay of 0.05 with 0.08 gathered leaves 0.03
    // to simulate and no delay; a delay of 0.1 leaves nothing to simulate and 0.02 still to wait.
    if (playback.delayRemaining > 0.0f)
    {
        const float d = playback.delayRemaining - playback.accumulatedTime;
        playback.accumulatedTime = std::max(-d, 0.0f);
        playback.delayRemaining = std::max(d, 0.0f);
    }
    // Less than a whole step stays in accumulatedTime for the next update.
    if (playback.accumulatedTime < step)
        return;
    // The steps that follow the first one, so steps - k tells Emit how many are still to come
    // after step k. With 0.07 gathered and a step of 0.02 this is 3 - 1 = 2, and the loop passes
    // 2, 1 and 0, leaving 0.01. The quotient is capped before the cast because converting a float
    // out of int's range is undefined.
    const int steps = static_cast<int>(std::min(playback.accumulatedTime / step, 1e9f)) - 1;
    for (int k = 0; playback.accumulatedTime >= step; ++k)
    {
        const float before = playback.time;
        if (AdvanceTime(m_Config, playback.time, step))
            playback.loopCount += 1;
        const float after = playback.time;
        // Set before the emission check below, so the step that reaches the end of a non-looping
        // system emits nothing. Particles already alive go on being stepped.
        if (!m_Config.looping && after >= m_Config.lengthInSec)
        {
            playback.needRestart = true;
            playback.stopEmitting = true;
        }
        // In closed form a step only moves the clock and notes what was emitted; FinishClosedForm
        // places the particles once, after the loop.
        if (closedForm)
            playback.recordedTime += step;
        else
        {
            // The living particles are stepped before new ones are emitted. A new particle must
            // not get this whole step as well, since InitializeNewParticles gives it just its own
            // part of it.
            StepParticles(0, step);
            m_SubEmitters.AgeRecords(step);
        }
        if (!m_Emission.EmitsByDistance() && !playback.stopEmitting)
        {
            EmissionCounts counts;
            if (m_Emission.enabled)
                counts = m_Emission.ComputeEmission(playback.emitterVelocity, before, after, step, m_Config.lengthInSec,
                                                    playback.emissionState);
            if (closedForm)
                RecordEmission(counts.interpolated, static_cast<int32_t>(counts.total), after, step);
            else
                Emit(counts, after, step, steps - k);
        }
        playback.accumulatedTime -= step;
        // Particles waiting in the pending buffer join here, between steps, so that they take part
        // from the next step on and the buffer doesn't grow in the middle of one.
        MergePending();
        // The external forces module is handed the playback state, bounds included, so these are
        // renewed while another step follows. After the last step Update does it.
        if (!closedForm && playback.accumulatedTime >= step && m_ExternalForces->enabled)
            UpdateBounds();
    }
}

// Estimates the work of an update rather than a number of emissions: it adds up the particle count
// of every step. With 10 particles alive and two steps emitting 5 each, the counts are 15 and 20,
// and the result is 35 + 5 + 20 = 60. Deaths are not subtracted and emission by distance is not
// counted.
uint64_t ParticleSystem::EstimateEmissions(float deltaTime)
{
    constexpr uint64_t kSlack = 5;
    const float span = std::min(std::max(m_Config.speed, 0.0f) * deltaTime, kMaxSpanPerUpdate);
    const float step = GetSimulationStep(false, 0.0f, span);
    uint64_t n = m_Particles.GetCount();
    if (!(step >= kMinSimulatedStep) || step > span)
        return kSlack + n;
    // The frame's steps as the step loop walks them, with a fresh emission state.
    float emissionState[2] = {0.0f, 0.0f};
    // The walk uses copies of the time and the emission state, so estimating leaves the system's
    // playback unchanged.
    float time = m_Playback.time;
    uint64_t sum = 0;
    for (float left = m_Playback.accumulatedTime + span; left >= step; left -= step)
    {
        const float before = time;
        AdvanceTime(m_Config, time, step);
        if (m_Emission.enabled && !m_Emission.EmitsByDistance())
            n += m_Emission
                     .ComputeEmission(m_Playback.emitterVelocity, before, time, step, m_Config.lengthInSec,
                                      emissionState)
                     .total;
        sum += n;
    }
    return sum + kSlack + n;
}

void ParticleSystem::RecordEmission(uint64_t interpolatedCount, int32_t count, float time, float step)
{
    // The recorded particles of all batches together may not pass maxNumParticles: with 95
    // recorded, a limit of 100 and 10 wanted, the batch gets 5. A batch that would get none is not
    // stored.
    const int64_t total = m_Playback.recordedCount;
    const int64_t newTotal = std::min<int64_t>(m_Initial.maxNumParticles, total + std::max(count, 0));
    if (newTotal <= total)
        return;
    m_Playback.recordedCount = newTotal;
    // The age is stored as minus the time recorded so far, and FinishClosedForm adds the final
    // recorded time. A batch noted at 0.06 in an update that ends at 0.15 thus gets an age of
    // 0.09.
    m_Playback.recordedEmissions.push_back(RecordedEmission{time, -m_Playback.recordedTime, m_Playback.emissionState[1],
                                                            m_Playback.emissionState[0] * step,
                                                            static_cast<int32_t>(newTotal - total), interpolatedCount});
}

// Rebuilds all particles from the recorded batches at every update: start values first, then
// position and velocity straight from the age, then the modules' own closed forms. The batches are
// the lasting state here, and the particle buffer is only their result.
void ParticleSystem::FinishClosedForm()
{
    m_Particles.Clear();
    Matrix4x4f emission;
    emission.SetIdentity();
    const Vector3f gravity = m_Initial.GetGravity(m_Config, m_Playback);
    std::vector<RecordedEmission>& batches = m_Playback.recordedEmissions;
    for (RecordedEmission& batch : batches)
        batch.age += m_Playback.recordedTime;
    // The ages now include this time. Left standing, it would be added to them again at the next
    // update.
    m_Playback.recordedTime = 0.0f;
    for (size_t b = 0; b < batches.size();)
    {
        const RecordedEmission& batch = batches[b];
        const size_t first = m_Particles.GetCount();
        // When memory is refused, this batch and those after it stay recorded, and the next update
        // tries them again.
        if (!ResizeParticles(m_Particles, first + static_cast<size_t>(batch.count)))
            break;
        // Room is made for the whole batch, but expired particles are left out, so the buffer is
        // cut back to the end that is returned.
        const size_t end = m_Initial.CreateBatchParticles(m_Config, m_Playback, m_Particles, batch, first);
        m_Particles.Resize(end);
        if (end == first)
        {
            // Nothing of it lives any more: the last batch takes its place.
            m_Playback.recordedCount -= batch.count;
            // The count was lowered first because batch refers to this very element. The index
            // stays where it is, so the batch moved in is handled next.
            batches[b] = batches.back();
            batches.pop_back();
            continue;
        }
        if (m_Shape.enabled)
            m_Shape.Start(m_Playback, m_Particles, emission, first);
        // The system time at emission, not the present one, so the start speed curve is read at
        // the same point on every rebuild.
        const float u = batch.time / m_Config.lengthInSec;
        for (size_t i = first; i < end; ++i)
        {
            // The random number comes from the particle's own seed. CreateParticles uses the same
            // seed offset, so both paths pick the speed in the same way.
            const float speed =
                m_Initial.startSpeed.Evaluate(u, ParticleRandom01(m_Particles.randomSeed[i], kStartSpeedRandomOffset));
            Vector3f& velocity = m_Particles.velocity[i];
            velocity *= speed;
            // The age is what the lifetime lost, so a particle left out in
            // the middle of a batch shifts no other particle's age.
            const float age = m_Particles.startLifetime[i] - m_Particles.lifetime[i];
            // The position needs the velocity from before gravity, so it comes first. A start
            // velocity of 10 against a gravity of -10 at age 0.5 gives 5 - 1.25 = 3.75, and then a
            // velocity of 5.
            m_Particles.position[i] += velocity * age + gravity * (0.5f * age * age);
            velocity += gravity * age;
        }
        ++b;
    }
    if (m_Rotation->enabled)
        m_Rotation->ApplyClosedForm(m_Particles);
    if (m_Velocity->enabled)
        m_Velocity->ApplyClosedForm(m_Config, m_Playback, m_Particles);
    if (m_Force->enabled)
        m_Force->ApplyClosedForm(m_Config, m_Playback, m_Particles);
}

// Passes on the spacing and carry that ComputeEmission has just left in emissionState, so it must
// follow that call directly. Particles that move with the transform start in its own space, hence
// the identity matrix.
void ParticleSystem::Emit(EmissionCounts counts, float time, float step, int stepsRemaining)
{
    NewParticleSource source;
    if (m_Config.moveWithTransform)
        source.emission.SetIdentity();
    else
        source.emission = m_Playback.localToWorld;
    source.emitterVelocity = m_Playback.emitterVelocity;
    source.spacing = m_Playback.emissionState[0];
    source.carry = m_Playback.emissionState[1];
    CreateParticles(m_Particles, source, counts, time, step, stepsRemaining);
}

// Appends up to counts.total particles and returns the index of the first, or the old count when
// there is nothing to emit or no memory. Some of the new ones may already have died in
// InitializeNewParticles, so the range from that index to the buffer's end can be empty.
size_t ParticleSystem::CreateParticles(ParticleBuffer& buffer, const NewParticleSource& source, EmissionCounts counts,
                                       float time, float step, int stepsRemaining)
{
    const size_t count = buffer.GetCount();
    if (counts.total == 0)
        return count;
    const size_t limit = static_cast<size_t>(std::max(m_Initial.maxNumParticles, 0));
    // With 100 particles, a limit of 104 and 10 wanted, 4 are made. A limit below the present
    // count cuts the buffer down to the limit, and first then equals the new count, so nothing is
    // started.
    const size_t newCount = std::min(limit, count + counts.total);
    if (!ResizeParticles(buffer, newCount))
        return count;
    const size_t first = std::min(count, newCount);
    m_Initial.InitializeParticles(m_Config, buffer, source.emission, first, time);
    if (m_Shape.enabled)
        m_Shape.Start(m_Playback, buffer, source.emission, first);
    const float u = time / m_Config.lengthInSec;
    for (size_t i = first; i < newCount; ++i)
    {
        const float speed =
            m_Initial.startSpeed.Evaluate(u, ParticleRandom01(buffer.randomSeed[i], kStartSpeedRandomOffset));
        // The speed scales what the initial and shape modules left as velocity, so it must come
        // after both. The inherited emitter velocity is added unscaled.
        buffer.velocity[i] = buffer.velocity[i] * speed + source.emitterVelocity * m_Initial.inheritVelocity;
    }
    InitializeNewParticles(buffer, first, counts, step, stepsRemaining, source);
    return first;
}

// Gives each new particle the part of the step it has already lived, in the same order as
// StepParticles: modules, age, position, sub-emitter births. This spreads one step's particles
// evenly instead of starting them all at one point.
void ParticleSystem::InitializeNewParticles(ParticleBuffer& buffer, size_t first, EmissionCounts counts, float step,
                                            int stepsRemaining, const NewParticleSource& source)
{
    const bool angular = buffer.UsesAngularVelocity();
    for (size_t i = first; i < buffer.GetCount();)
    {
        const size_t k = i - first;
        // The lived part of the step, from 0 to 1. With a carry of 0.5 and a spacing of 0.4, the
        // first three get 0.2, 0.6 and 1; with a step of 0.025 that makes 0.005, 0.015 and 0.025
        // s. Particles past the interpolated count start at the step's end.
        const float o = k < counts.interpolated
                            ? std::clamp((static_cast<float>(k) + source.carry) * source.spacing, 0.0f, 1.0f)
                            : 0.0f;
        const float m = o * step;
        UpdateModules(buffer, i, i + 1, m);
        // The emission matrix holds the emitter's place at the end of the frame, so the particle
        // is moved back to where the emitter was at its birth. At velocity 10, step 0.025, 3 steps
        // remaining and a lived part of 0.2, that is 3.2 * 0.025 * 10 = 0.8 units.
        buffer.position[i] -= source.emitterVelocity * ((o + static_cast<float>(stepsRemaining)) * step);
        buffer.lifetime[i] -= m;
        if (buffer.lifetime[i] < 0.0f)
        {
            // The particle moved into this slot is the next new one.
            m_SubEmitters.KillParticle(m_Config, m_Playback, buffer, i);
            continue;
        }
        buffer.position[i] += (buffer.velocity[i] + buffer.moduleVelocity[i]) * m;
        if (angular)
            buffer.rotation[i] += buffer.angularVelocity()[i] * m;
        if (m_Sub->enabled)
            m_Sub->UpdateBirth(m_SubEmitters, m_Config, m_Playback, buffer, i, i + 1, m);
        ++i;
    }
}

// The modules settle the velocities before they are integrated. Births and collisions follow, so
// they see the new positions of the survivors only; the count is read again because
// AgeAndIntegrate removes the dead.
void ParticleSystem::StepParticles(size_t first, float step)
{
    UpdateModules(first, m_Particles.GetCount(), step);
    AgeAndIntegrate(first, step);
    if (m_Sub->enabled)
        m_Sub->UpdateBirth(m_SubEmitters, m_Config, m_Playback, m_Particles, first, m_Particles.GetCount(), step);
    if (m_Collision->enabled)
        m_Collision->Update(m_Config, m_Playback, m_Particles, first, step, &m_SubEmitters);
}

void ParticleSystem::UpdateModules(size_t first, size_t end, float step)
{
    UpdateModules(m_Particles, first, end, step);
}

// The order matters: the clamp comes after the velocity and force modules so that it limits their
// combined effect, and rotation by speed comes last so that it sees the limited speed.
void ParticleSystem::UpdateModules(ParticleBuffer& buffer, size_t first, size_t end, float step)
{
    m_Initial.Update(m_Config, m_Playback, buffer, first, end, step);
    if (m_Rotation->enabled)
        m_Rotation->Update(buffer, first, end);
    if (m_Velocity->enabled)
        m_Velocity->Update(m_Config, m_Playback, buffer, first, end);
    if (m_Force->enabled)
        m_Force->Update(m_Config, m_Playback, buffer, first, end, step);
    if (m_ExternalForces->enabled)
        m_ExternalForces->Update(m_Config, m_Playback, buffer, first, end, step);
    if (m_ClampVelocity->enabled)
        m_ClampVelocity->Update(m_Config, m_Playback, buffer, first, end);
    if (m_RotationBySpeed->enabled)
        m_RotationBySpeed->Update(buffer, first, end);
}

// Removes all the dead first, then moves the rest. A kill puts another particle into slot i, so
// the index advances only past survivors. A lifetime of exactly 0 still lives.
void ParticleSystem::AgeAndIntegrate(size_t first, float step)
{
    for (size_t i = first; i < m_Particles.GetCount();)
    {
        m_Particles.lifetime[i] -= step;
        if (m_Particles.lifetime[i] >= 0.0f)
            ++i;
        else
            m_SubEmitters.KillParticle(m_Config, m_Playback, m_Particles, i);
    }
    const size_t count = m_Particles.GetCount();
    // The module velocity moves the particle but is not added into its own velocity, so it does
    // not build up from step to step.
    for (size_t i = first; i < count; ++i)
        m_Particles.position[i] += (m_Particles.velocity[i] + m_Particles.moduleVelocity[i]) * step;
    if (float* angular = m_Particles.angularVelocity())
        for (size_t i = first; i < count; ++i)
            m_Particles.rotation[i] += angular[i] * step;
}

// Finds the box in one of two ways: from the value ranges of the modules, which covers whole
// lifetimes without looking at a particle, or from the present particles one by one. Stretched
// particles take the second way because their tails depend on each one's velocity.
void ParticleSystem::UpdateBounds()
{
    ParticleSystemPlayback& playback = m_Playback;
    const size_t count = m_Particles.GetCount();
    if (count == 0)
    {
        // An empty system gets a zero box at the origin, without padding.
        playback.boundsMin = playback.boundsMax = Vector3f(0, 0, 0);
        return;
    }
    Vector3f low, high;
    const bool stretched = playback.renderSettings.renderMode == kParticleRenderStretched;
    if (!stretched && playback.supportsProcedural && !playback.proceduralBlocked)
    {
        const float lifetime = m_Initial.startLifetime.GetRange().max;
        const ValueRange speed = m_Initial.startSpeed.GetRange();
        if (m_Shape.enabled)
        {
            const ShapeBounds shape =
                m_Shape.ComputeBounds(playback.lossyScale, speed.min * lifetime, speed.max * lifetime);
            low = shape.min;
            high = shape.max;
        }
        else
        {
            // Without a shape the travel lies along z from the origin. Speeds of -1 to 5 over a
            // lifetime of 3 give -3 to 15; the origin stays inside even when both speeds are
            // positive.
            low = high = Vector3f(0, 0, 0);
            Grow(low, high, Vector3f(0, 0, speed.min * lifetime));
            Grow(low, high, Vector3f(0, 0, speed.max * lifetime));
        }
        Vector3f fall = m_Initial.GetGravity(m_Config, playback) * (0.5f * lifetime * lifetime);
        for (int axis = 0; axis < 3; ++axis)
        {
            const float shift = Axis(fall, axis);
            // Only the side gravity pulls towards is moved, as a newborn particle has not fallen
            // yet. A gravity of -10 over a lifetime of 2 shifts by -20 and lowers low alone.
            Axis(shift > 0.0f ? high : low, axis) += shift;
        }
        // Each displacement box holds the origin, so adding its corners
        // widens the box by every displacement the module can cause.
        auto widen = [&low, &high](const MinMaxAABB& displacement) {
            low += displacement.min;
            high += displacement.max;
        };
        if (m_Velocity->enabled)
            widen(m_Velocity->GetDisplacementBounds(playback.worldToLocal, lifetime));
        if (m_Force->enabled)
            widen(m_Force->GetDisplacementBounds(playback.worldToLocal, lifetime));
    }
    else
    {
        low = high = m_Particles.position[0];
        for (size_t i = 0; i < count; ++i)
        {
            const Vector3f& position = m_Particles.position[i];
            Grow(low, high, position);
            if (!stretched)
                continue;
            // The tail is drawn along velocity + moduleVelocity, so the box follows it.
            const Vector3f velocity = m_Particles.velocity[i] + m_Particles.moduleVelocity[i];
            const float speedSquared = SqrMagnitude(velocity);
            if (speedSquared <= kMinStretchSpeedSquared)
                continue;
            // Multiplied by the velocity, this gives a tail as long as speed * velocityScale +
            // lengthScale * size. Speed 4, scales 0.5 and 2 and size 1 give k = 0.5 + 2 / 4 = 1, a
            // tail of 4 units behind the particle.
            const float k = playback.renderSettings.velocityScale +
                            playback.renderSettings.lengthScale * m_Particles.size[i] / std::sqrt(speedSquared);
            Grow(low, high, position - velocity * k);
        }
    }
    // Positions are particle centres, so the box grows on every side by a share of the largest
    // start size: 1.42 for a size of 2. A negative size must not shrink it, hence the floor of
    // zero.
    const float padding = std::max(kBoundsSizePadding * m_Initial.startSize.GetRange().max, 0.0f);
    const Vector3f pad(padding, padding, padding);
    playback.boundsMin = low - pad;
    playback.boundsMax = high + pad;
}

void ParticleSystem::MergePending()
{
    const size_t pending = m_Pending.GetCount();
    if (pending == 0)
        return;
    const size_t count = m_Particles.GetCount();
    if (ResizeParticles(m_Particles, count + pending))
        m_Particles.AppendFrom(m_Pending, count);
    // Cleared even when the resize was refused: those particles are dropped, and the refusal is
    // noted for the log. Kept after a successful append, they would be added twice.
    m_Pending.Clear();
}

// The main-thread counterpart of PrepareUpdate, to be called once the job is done. Merging comes
// before the renderer's bounds, and the wind zones gathered for the job are released whether or
// not the module is enabled now.
void ParticleSystem::FinishUpdate()
{
    m_SubEmitters.Apply(*this, *m_Sub);
    m_ExternalForces->ReleaseWindZones();
    LogPendingFaults();
    MergePending();
    if (ParticleSystemRenderer* renderer = QueryRenderer())
        renderer->UpdateHierarchyBounds(*this);
}

// Fills the slots from first to end of the caller's arrays, which are indexed like the particles
// and must reach up to end. The modules change these copies, so the particles keep their own
// colour and size for the next frame. A null sheetPositions means the caller wants none.
void ParticleSystem::ComputeRenderData(ColorRGBA32* colors, float* sizes, size_t first, size_t end,
                                       float* sheetPositions) const
{
    std::copy(m_Particles.color + first, m_Particles.color + end, colors + first);
    std::copy(m_Particles.size + first, m_Particles.size + end, sizes + first);
    if (m_Color->enabled)
        m_Color->Apply(m_Particles, colors, first, end);
    if (m_ColorBySpeed->enabled)
        m_ColorBySpeed->Apply(m_Particles, colors, first, end);
    if (m_Size->enabled)
        m_Size->Apply(m_Particles, sizes, first, end);
    if (m_SizeBySpeed->enabled)
        m_SizeBySpeed->Apply(m_Particles, sizes, first, end);
    if (sheetPositions == nullptr)
        return;
    if (m_UV->enabled)
        m_UV->Apply(m_Particles, sheetPositions, first, end);
    else
        std::fill(sheetPositions + first, sheetPositions + end, 0.0f);
}

// A disabled module counts as a single tile, which fits the sheet position of 0 that
// ComputeRenderData writes in that case.
void ParticleSystem::GetUVTileCounts(int& x, int& y) const
{
    if (m_UV->enabled)
        m_UV->GetTiles(x, y);
    else
        x = y = 1;
}
