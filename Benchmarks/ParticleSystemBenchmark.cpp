// One particle system's simulation step and its billboard quads, each
// beside a flat loop over the same parallel arrays:
// - one 0.03 s step of 10,000 particles (gravity, aging with removals,
//   integration, bounds), from the same starting particles every time, beside
//   the flat loop doing the same arithmetic; floor: the flat loop without
//   removals and bounds;
// - 5,333 billboards (rotation, size limit) written as 52-byte vertices,
//   beside a flat loop writing the same vertices into the same buffer;
//   floor: memcpy of the chunk's bytes;
// - one step of 10,000 particles through velocity (three baked random
//   curves), force, the speed limit and rotation over lifetime, beside a
//   flat loop evaluating the same cubics with the same random values on the
//   same arrays; floor: the flat loop with constant curves;
// - the render data of 10,000 particles with colour over lifetime from the
//   prepared gradient table and size over lifetime, beside a flat loop doing
//   the same table lookups and products; floor: copying colours and sizes;
// - a frame of 64 playing systems of 500 particles through the particle
//   update's job groups, beside the same step's flat loop for 64 arrays of
//   500 run as one job each on the same job queue;
// - catching up a culled system of 1,000 particles after 10 s in closed
//   form, beside stepping the same window at the fixed step; floor:
//   emitting the particles the catch-up leaves at once.
// After the table, prints ours and the floors as time ratios of the peers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Numerics/OptimizedGradient.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ParticleSystem/Modules/ModuleCurveLoops.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/ParticleVertexWriters.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr size_t kParticles = 10000;
constexpr size_t kQuads = 5333;
constexpr float kStep = 0.03f;
// The velocity change of one step, -9.81 * 0.03 = -0.2943 m/s. The flat loops add it directly,
// which matches a gravity modifier of 1, so a change to kStep carries over to both sides.
const Vector3f kGravityStep(0.0f, -9.81f * kStep, 0.0f);

// The starting particles: spread positions and velocities, and lifetimes of
// which about one in a hundred runs out within the step.
struct Snapshot
{
    std::vector<Vector3f> position, velocity;
    std::vector<float> lifetime;
    Snapshot() : position(kParticles), velocity(kParticles), lifetime(kParticles)
    {
        for (size_t i = 0; i < kParticles; ++i)
        {
            const float f = static_cast<float>(i);
            position[i] = Vector3f(std::sin(f), std::cos(f * 0.7f), 0.001f * f);
            velocity[i] = Vector3f(0.1f * std::cos(f), 1.0f, 0.2f);
            // Every hundredth particle has 0.01 s left, less than the 0.03 s step, so 100 of the
            // 10,000 are removed and 9,900 survive. The others start at 1 s or more.
            lifetime[i] = i % 100 == 0 ? 0.01f : 1.0f + 0.001f * f;
        }
    }
    // The buffer must already hold kParticles entries, since the copies do not check its size.
    // Only these three arrays are put back; the rest keep what the world's constructor or the last
    // step left in them.
    void Restore(ParticleBuffer& particles) const
    {
        std::memcpy(particles.position, position.data(), kParticles * sizeof(Vector3f));
        std::memcpy(particles.velocity, velocity.data(), kParticles * sizeof(Vector3f));
        std::memcpy(particles.lifetime, lifetime.data(), kParticles * sizeof(float));
    }
};

// The system shared by the step and billboard benchmarks. Its constructor also registers the
// classes and starts the object model, which the other worlds rely on, so they call Shared before
// producing objects of their own.
struct World
{
    ParticleSystem* system = nullptr;
    Snapshot snapshot;

    World()
    {
        // Static initialisation and class registration come first, then the start of the object
        // model, and only then is the first object produced.
        ExecuteStaticInitializations();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<ParticleSystem>(&ParticleSystem::InitializeClass, nullptr,
                                                 &ParticleSystem::CleanupClass);
        // A system on a game object brings its renderer.
        RegisterClassCallbacksOf<Renderer>(&Renderer::InitializeClass, &Renderer::PostInitializeClass,
                                           &Renderer::CleanupClass);
        RegisterClassCallbacksOf<ParticleSystemRenderer>();
        StartObjectModel();
        system = static_cast<ParticleSystem*>(
            Object::Produce(ParticleSystem::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        system->GetConfig().moveWithTransform = false;
        // With emission off a step can only remove particles, as in the flat loop, which has no
        // emission either.
        system->GetEmissionModule().enabled = false;
        // Pairs with kGravityStep, which the flat loop adds unscaled. A different modifier here
        // would make the two sides do different arithmetic.
        system->GetInitialModule().gravityModifier = 1.0f;
        system->GetPlayback().playing = true;
        system->GetPlayback().supportsProcedural = false;
        ParticleBuffer& particles = system->GetParticles();
        particles.Resize(kParticles);
        for (size_t i = 0; i < kParticles; ++i)
        {
            particles.startLifetime[i] = 2.0f;
            particles.size[i] = 0.1f;
            particles.rotation[i] = 0.01f * static_cast<float>(i);
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
            particles.randomSeed[i] = static_cast<uint32_t>(i);
            particles.moduleVelocity[i] = Vector3f(0, 0, 0);
        }
    }
};

// Built on the first call and kept until exit. A second World would register the classes and start
// the object model again.
World& Shared()
{
    static World s_World;
    return s_World;
}

void BM_SimulateStep(benchmark::State& state)
{
    World& world = Shared();
    ParticleBuffer& particles = world.system->GetParticles();
    for (auto _ : state)
    {
        // The last step removed 100 particles, so the count has to grow back to 10,000 before
        // Restore copies that many. Both calls are timed, and the flat loop pays for its own
        // copies in the same way.
        particles.Resize(kParticles);
        world.snapshot.Restore(particles);
        world.system->Update(kStep);
        benchmark::DoNotOptimize(world.system->GetPlayback().boundsMax);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kParticles));
}

// The same arithmetic on plain arrays: one pass for gravity and the module
// velocity, one for aging with removals, one for integration and bounds.
struct FlatArrays
{
    std::vector<Vector3f> position = std::vector<Vector3f>(kParticles);
    std::vector<Vector3f> velocity = std::vector<Vector3f>(kParticles);
    std::vector<Vector3f> moduleVelocity = std::vector<Vector3f>(kParticles, Vector3f(0, 0, 0));
    std::vector<float> lifetime = std::vector<float>(kParticles);
    void Restore(const Snapshot& snapshot)
    {
        std::memcpy(position.data(), snapshot.position.data(), kParticles * sizeof(Vector3f));
        std::memcpy(velocity.data(), snapshot.velocity.data(), kParticles * sizeof(Vector3f));
        std::memcpy(lifetime.data(), snapshot.lifetime.data(), kParticles * sizeof(float));
    }
};

// With false, the compiler sees constant conditions: no particle is removed and no bounds are
// gathered, while the three passes remain. That gives the floor.
template <bool kRemovalsAndBounds>
void FlatStep(benchmark::State& state)
{
    World& world = Shared();
    FlatArrays flat;
    for (auto _ : state)
    {
        flat.Restore(world.snapshot);
        size_t count = kParticles;
        // Gravity is added before the integration pass, so positions move with the new velocity: 1
        // m/s upwards becomes 0.7057 and the particle rises 0.0212 m in the step.
        for (size_t i = 0; i < count; ++i)
        {
            flat.velocity[i] += kGravityStep;
            flat.moduleVelocity[i] = Vector3f(0, 0, 0);
        }
        // No increment in the header, because a removal moves the last particle into slot i and
        // that one has not been aged yet. Particle 0 falls to -0.02 s, particle 9,999 takes its
        // place, and the next turn ages it from slot 0.
        for (size_t i = 0; i < count;)
        {
            flat.lifetime[i] -= kStep;
            if (!kRemovalsAndBounds || flat.lifetime[i] >= 0.0f)
            {
                ++i;
                continue;
            }
            // The last live particle fills the gap, so a removal costs four copies whatever the
            // count, but the order changes. If i is itself the last one it is copied onto itself
            // and the loop ends.
            --count;
            flat.position[i] = flat.position[count];
            flat.velocity[i] = flat.velocity[count];
            flat.moduleVelocity[i] = flat.moduleVelocity[count];
            flat.lifetime[i] = flat.lifetime[count];
        }
        // Reads element 0 without a check, which needs at least one survivor; the snapshot leaves
        // 9,900.
        Vector3f low = flat.position[0], high = flat.position[0];
        for (size_t i = 0; i < count; ++i)
        {
            flat.position[i] += (flat.velocity[i] + flat.moduleVelocity[i]) * kStep;
            if (kRemovalsAndBounds)
            {
                const Vector3f& p = flat.position[i];
                low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
                high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
            }
        }
        // Without these sinks the compiler could drop the bounds, as nothing else reads them.
        benchmark::DoNotOptimize(low);
        benchmark::DoNotOptimize(high);
        benchmark::DoNotOptimize(flat.position.data());
        benchmark::ClobberMemory();
    }
    // Counts the particles each step starts with, not those that survive it, on both sides of the
    // row.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kParticles));
}

void BM_FlatStep(benchmark::State& state) { FlatStep<true>(state); }
void BM_FlatStepWithoutRemovals(benchmark::State& state) { FlatStep<false>(state); }

// Input and output of the three billboard benchmarks. The module and the flat loop both write to
// vertices, while written is only the target of the memcpy floor.
struct Quads
{
    ParticleQuadSetup setup;
    std::vector<ColorRGBA32> colors = std::vector<ColorRGBA32>(kQuads, ColorRGBA32(255, 240, 220, 128));
    std::vector<float> sizes = std::vector<float>(kQuads, 0.1f);
    std::vector<ParticleVertex> vertices = std::vector<ParticleVertex>(4 * kQuads);
    std::vector<ParticleVertex> written = std::vector<ParticleVertex>(4 * kQuads);

    Quads()
    {
        Matrix4x4f view;
        view.SetIdentity();
        view.Get(2, 3) = -10.0f;
        setup.viewObject = view;
        setup.sizeLimitConstant = 0.0f;
        // BM_FlatBillboards repeats this slope as the literal 0.05 and leaves out the zero
        // constant, so a change to either value has to be made there too.
        setup.sizeLimitSlope = 0.05f;
        // Comes after the view and the limits are set. The constructor does not fill normalMatrix,
        // bend or baseNormal itself, yet the flat loop reads them from setup.
        PrepareQuadSetup(setup, view, 1.0f);
    }
};

Quads& SharedQuads()
{
    static Quads s_Quads;
    return s_Quads;
}

// One round is 4 * 5,333 vertices of 52 bytes, about 1.1 MB. All three billboard benchmarks use
// this function, so their throughputs compare directly.
void SetQuadBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * static_cast<int64_t>(kQuads) *
                            static_cast<int64_t>(sizeof(ParticleVertex)));
}

void BM_WriteBillboards(benchmark::State& state)
{
    Quads& quads = SharedQuads();
    // Taken from the simulated system, of which only the first kQuads particles are drawn. kQuads
    // has to stay below the 9,900 that a simulation step leaves.
    const ParticleBuffer& particles = Shared().system->GetParticles();
    for (auto _ : state)
    {
        WriteParticleQuads(quads.setup, particles, quads.colors.data(), quads.sizes.data(), 0, kQuads,
                           quads.vertices.data());
        benchmark::DoNotOptimize(quads.vertices.data());
        benchmark::ClobberMemory();
    }
    SetQuadBytes(state);
}

// The same corners, normals, colours and texture coordinates, written by
// one plain loop: the view product, the size limit, the rotated corners and
// the bent normals from the normal matrix's columns.
void BM_FlatBillboards(benchmark::State& state)
{
    Quads& quads = SharedQuads();
    const ParticleBuffer& particles = Shared().system->GetParticles();
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Matrix4x4f& normalMatrix = quads.setup.normalMatrix;
    // The matrix applied to a vector along one axis gives that column times the bend. With both
    // columns worked out before the loop, a corner's normal takes two scaled additions instead of
    // a matrix product.
    const Vector3f bentX = normalMatrix.MultiplyVector3(Vector3f(quads.setup.bend, 0, 0));
    const Vector3f bentY = normalMatrix.MultiplyVector3(Vector3f(0, quads.setup.bend, 0));
    for (auto _ : state)
    {
        ParticleVertex* out = quads.vertices.data();
        for (size_t i = 0; i < kQuads; ++i, out += 4)
        {
            const Vector3f p = quads.setup.viewObject.MultiplyPoint3(particles.position[i]);
            const float limit = 0.05f * p.z;
            // Half the edge length. The limit grows with p.z and a negative one leaves the size
            // alone: at p.z = 1 a size of 0.1 is cut to 0.05 and h is 0.025, while at p.z = -10
            // the limit is -0.5 and h stays 0.05.
            const float h = 0.5f * (limit >= 0.0f ? std::min(quads.sizes[i], limit) : quads.sizes[i]);
            const float s = std::sin(particles.rotation[i]), c = std::cos(particles.rotation[i]);
            // Two rotated half diagonals; the other two corners are their negatives. At rotation 0
            // they are (-1, 1) and (1, 1), so the order is top left, top right, bottom right,
            // bottom left, which is also the order of uvs.
            const Vector3f d0(s - c, s + c, 0.0f), d1(s + c, c - s, 0.0f);
            const Vector3f directions[4] = {d0, d1, -d0, -d1};
            for (int k = 0; k < 4; ++k)
            {
                out[k].position = p + directions[k] * h;
                out[k].normal = quads.setup.baseNormal + bentX * directions[k].x + bentY * directions[k].y;
                out[k].color = quads.colors[i];
                // The first two tangent components repeat the texture coordinates and the last two
                // are zero. They are still written, because the row compares full 52-byte
                // vertices.
                out[k].uv[0] = out[k].tangent[0] = uvs[k][0];
                out[k].uv[1] = out[k].tangent[1] = uvs[k][1];
                out[k].tangent[2] = out[k].tangent[3] = 0.0f;
            }
        }
        benchmark::DoNotOptimize(quads.vertices.data());
        benchmark::ClobberMemory();
    }
    SetQuadBytes(state);
}

void BM_MemcpyChunk(benchmark::State& state)
{
    Quads& quads = SharedQuads();
    for (auto _ : state)
    {
        // Only the amount of memory matters here, not its contents, so this benchmark does not
        // depend on another having filled vertices first.
        std::memcpy(quads.written.data(), quads.vertices.data(), quads.vertices.size() * sizeof(ParticleVertex));
        benchmark::DoNotOptimize(quads.written.data());
        benchmark::ClobberMemory();
    }
    SetQuadBytes(state);
}

// A system whose velocity is three random pairs of three-key curves, with
// a constant force, a speed limit and a constant spin.
struct MotionWorld
{
    ParticleSystem* system = nullptr;

    MotionWorld()
    {
        // Called for its side effect: the classes must be registered and the object model started
        // before an object is produced.
        Shared();
        system = static_cast<ParticleSystem*>(
            Object::Produce(ParticleSystem::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        system->GetConfig().moveWithTransform = false;
        ParticleBuffer& particles = system->GetParticles();
        // The angular velocity array has to exist before the loop below writes to it and before
        // the flat loop takes its pointer.
        particles.EnsureAngularVelocity();
        particles.Resize(kParticles);
        for (size_t i = 0; i < kParticles; ++i)
        {
            particles.startLifetime[i] = 2.0f;
            // Remaining lifetimes run evenly from 0 to just under 2 s, so the ages cover the whole
            // curve and both of its segments are evaluated.
            particles.lifetime[i] = 2.0f * static_cast<float>(i) / static_cast<float>(kParticles);
            // The multiplier is odd, so cutting the product to 32 bits still gives each particle a
            // different seed, and neighbours get seeds that lie far apart.
            particles.randomSeed[i] = static_cast<uint32_t>(i * 2654435761u);
            particles.velocity[i] = Vector3f(0.1f, 1.0f, 0.2f);
            particles.moduleVelocity[i] = Vector3f(0, 0, 0);
            particles.angularVelocity()[i] = 0.0f;
        }
    }
    // Both kinds of motion benchmark share this system, so each calls this before its loop to
    // choose the curve state it needs. Force, limit and spin are the same either way.
    void SetCurves(bool constant)
    {
        auto curve = [](float a, float b, float c) {
            AnimationCurve keys;
            const Keyframe k[3] = {Keyframe(0.0f, a), Keyframe(0.4f, b), Keyframe(1.0f, c)};
            keys.Assign(k, k + 3);
            return keys;
        };
        VelocityModule& velocity = system->GetVelocityModule();
        MinMaxCurve* axes[3] = {&velocity.x, &velocity.y, &velocity.z};
        for (int axis = 0; axis < 3; ++axis)
        {
            MinMaxCurve& c = *axes[axis];
            const float f = static_cast<float>(axis);
            // Only the state and its baked form differ between the two cases; scalar and both
            // curves are filled each time. For axis 1 the scalar is 1.5, the upper curve runs 1,
            // 3, 0.5 and the lower one -1, 0.5, -1.
            c.minMaxState = constant ? kMinMaxScalar : kMinMaxTwoCurves;
            c.scalar = 0.5f + f;
            c.maxCurve = curve(1.0f, 2.0f + f, 0.5f);
            c.minCurve = curve(-1.0f, 0.5f, -f);
            // Baking comes last, once state, scalar and curves have their new values. FlatMotion
            // reads bakedMin and bakedMax, so stale ones would give it other cubics.
            c.baked = c.Bake(c.scalar);
        }
        velocity.enabled = true;
        ForceModule& force = system->GetForceModule();
        // The force of -0.5, the limit of 2, the dampening of 0.5 and the spin of 1.5 appear again
        // as literals in FlatMotion and must be changed in both places.
        for (MinMaxCurve* c : {&force.x, &force.y, &force.z})
            c->scalar = -0.5f;
        force.enabled = true;
        ClampVelocityModule& clamp = system->GetClampVelocityModule();
        clamp.magnitude.scalar = 2.0f;
        clamp.dampen = 0.5f;
        clamp.enabled = true;
        RotationModule& rotation = system->GetRotationModule();
        rotation.curve.scalar = 1.5f;
        rotation.enabled = true;
    }
};

MotionWorld& SharedMotion()
{
    static MotionWorld s_World;
    return s_World;
}

void BM_MotionModulesStep(benchmark::State& state)
{
    MotionWorld& world = SharedMotion();
    world.SetCurves(false);
    for (auto _ : state)
    {
        // Nothing is restored between rounds, so velocities carry over from one round to the next
        // and into the flat versions, which use the same arrays. The speed limit pulls fast
        // particles back, so the steady force does not build up without end.
        world.system->UpdateModules(0, kParticles, kStep);
        benchmark::DoNotOptimize(world.system->GetParticles().velocity);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kParticles));
}

// Horner's form, with the highest power in c[0] and the constant in c[3]: three multiplications
// and three additions.
float Cubic(const float c[4], float u) { return ((c[0] * u + c[1]) * u + c[2]) * u + c[3]; }
// The second segment takes the time since the split, not the time from the start. With a split at
// 0.4, t = 0.7 evaluates segment1 at 0.3, and t = 0.4 exactly still belongs to segment0.
float Baked(const BakedCurve& b, float t)
{
    return t <= b.splitTime ? Cubic(b.segment0, t) : Cubic(b.segment1, t - b.splitTime);
}

// The same arithmetic on the same arrays, written out: the modules'
// clears, the three baked random curves, the force, the limit and the spin.
template <bool kConstant>
void FlatMotion(benchmark::State& state)
{
    MotionWorld& world = SharedMotion();
    // Must come before the loop, because the curve pointers and the constant read below use what
    // it sets.
    world.SetCurves(kConstant);
    ParticleBuffer& p = world.system->GetParticles();
    const VelocityModule& velocity = world.system->GetVelocityModule();
    const BakedCurve* high[3] = {&velocity.x.bakedMax, &velocity.y.bakedMax, &velocity.z.bakedMax};
    const BakedCurve* low[3] = {&velocity.x.bakedMin, &velocity.y.bakedMin, &velocity.z.bakedMin};
    const Vector3f constant(velocity.x.scalar, velocity.y.scalar, velocity.z.scalar);
    // The force enters as a velocity change per step, -0.5 * 0.03 = -0.015 on each axis.
    const Vector3f force = Vector3f(-0.5f, -0.5f, -0.5f) * kStep;
    float* angular = p.angularVelocity();
    for (auto _ : state)
    {
        // Module velocity and spin are sums that start from zero in every step. Without this pass
        // the += below would pile up from round to round.
        for (size_t i = 0; i < kParticles; ++i)
        {
            p.moduleVelocity[i] = Vector3f(0, 0, 0);
            angular[i] = 0.0f;
        }
        for (size_t i = 0; i < kParticles; ++i)
            angular[i] += 1.5f;
        for (size_t i = 0; i < kParticles; ++i)
        {
            if (kConstant)
                p.moduleVelocity[i] += constant;
            else
            {
                // Age as a fraction of the full life: 0.5 s left of 2 s gives 0.75. The start
                // lifetime must not be zero; this world sets it to 2.
                const float t = (p.startLifetime[i] - p.lifetime[i]) / p.startLifetime[i];
                // The random values come from the particle's seed and a fixed offset, so they stay
                // the same in every step and a particle keeps its place between the lower and the
                // upper curve.
                const Vector3f r = ParticleRandomAxes(p.randomSeed[i], kVelocityRandomOffset);
                p.moduleVelocity[i] += Vector3f(LerpValue(Baked(*low[0], t), Baked(*high[0], t), r.x),
                                                LerpValue(Baked(*low[1], t), Baked(*high[1], t), r.y),
                                                LerpValue(Baked(*low[2], t), Baked(*high[2], t), r.z));
            }
        }
        for (size_t i = 0; i < kParticles; ++i)
            p.velocity[i] += force;
        for (size_t i = 0; i < kParticles; ++i)
        {
            // The limit applies to the total speed. Afterwards the module part is taken off again,
            // so that adding it back gives the limited velocity.
            const Vector3f v = p.velocity[i] + p.moduleVelocity[i];
            const float speed = Magnitude(v);
            // Only the excess is damped: a speed of 3 becomes 1 + 1.5 = 2.5, halfway to the limit
            // of 2. A speed of 2 or less stays as it is.
            const float clamped = speed > 2.0f ? 2.0f * 0.5f + speed * 0.5f : speed;
            // Below the threshold the direction is set to zero rather than dividing by almost
            // nothing; the total velocity is then zero. Slower particles go through the same
            // normalising and rescaling as fast ones.
            p.velocity[i] = (speed > 0.00001f ? v / speed : Vector3f(0, 0, 0)) * clamped - p.moduleVelocity[i];
        }
        benchmark::DoNotOptimize(p.velocity);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kParticles));
}

void BM_FlatMotion(benchmark::State& state) { FlatMotion<false>(state); }
void BM_FlatMotionConstant(benchmark::State& state) { FlatMotion<true>(state); }

// The motion world's particles with a two-key fade and a baked size curve.
struct LooksWorld
{
    ParticleSystem* system = nullptr;
    std::vector<ColorRGBA32> colors = std::vector<ColorRGBA32>(kParticles);
    std::vector<float> sizes = std::vector<float>(kParticles);

    LooksWorld() : system(SharedMotion().system)
    {
        ColorModule& color = system->GetColorModule();
        color.gradient.minMaxState = kMinMaxCurve;
        // Changes only the second key, so colours go from the gradient's first key to a bluish
        // tone with alpha 0 at the end of life.
        color.gradient.maxGradient.m_Keys[1] = ColorRGBA32(40, 80, 160, 0);
        color.enabled = true;
        SizeModule& size = system->GetSizeModule();
        AnimationCurve keys;
        const Keyframe k[2] = {Keyframe(0.0f, 0.2f), Keyframe(1.0f, 1.0f)};
        keys.Assign(k, k + 2);
        size.curve.minMaxState = kMinMaxCurve;
        size.curve.maxCurve = keys;
        // Bakes after the state and the curve are assigned; the flat loop evaluates the resulting
        // bakedMax.
        size.curve.baked = size.curve.Bake(1.0f);
        size.enabled = true;
    }
};

LooksWorld& SharedLooks()
{
    static LooksWorld s_World;
    return s_World;
}

void BM_ComputeRenderData(benchmark::State& state)
{
    LooksWorld& world = SharedLooks();
    for (auto _ : state)
    {
        world.system->ComputeRenderData(world.colors.data(), world.sizes.data(), 0, kParticles);
        benchmark::DoNotOptimize(world.colors.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kParticles));
}

// The same copies, table lookups and products, written out.
template <bool kLooks>
void FlatRenderData(benchmark::State& state)
{
    LooksWorld& world = SharedLooks();
    const ParticleBuffer& p = world.system->GetParticles();
    OptimizedGradient table;
    // The table is built once before the loop, so the flat side pays for lookups only.
    world.system->GetColorModule().gradient.maxGradient.BuildOptimized(table);
    const BakedCurve& size = world.system->GetSizeModule().curve.bakedMax;
    for (auto _ : state)
    {
        // The products below work in place, so each round needs fresh copies. Without them colours
        // and sizes would shrink further every time. These two copies are also all that the floor
        // does.
        std::memcpy(world.colors.data(), p.color, kParticles * sizeof(ColorRGBA32));
        std::memcpy(world.sizes.data(), p.size, kParticles * sizeof(float));
        if (kLooks)
        {
            for (size_t i = 0; i < kParticles; ++i)
            {
                const float t = (p.startLifetime[i] - p.lifetime[i]) / p.startLifetime[i];
                // Turns the age into 16-bit fixed point, rounded and clamped at both ends: 0.5
                // becomes 32,768, and an age of 1 or more becomes 65,535.
                const uint32_t time = t >= 1.0f ? 65535u : t > 0.0f ? static_cast<uint32_t>(t * 65535.0f + 0.5f) : 0u;
                // The weight of the second key, from 0 to 256. The cap matters because 256 - f is
                // unsigned in the blend below and would wrap round if f were larger.
                const uint32_t f = std::min(((time - table.m_Times[0]) * table.m_Reciprocals[1]) >> 16, 256u);
                const ColorRGBA32 a = table.m_Colors[0], b = table.m_Colors[1];
                // Integer blend that hits both ends exactly: f = 0 returns x and f = 256 returns
                // y. Halfway, with f = 128, 255 and 40 give 147, the fraction being cut off.
                auto mix = [f](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * (256u - f) + y * f) >> 8); };
                const ColorRGBA32 k(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a));
                world.colors[i] = MultiplyColor(world.colors[i], k);
            }
            for (size_t i = 0; i < kParticles; ++i)
            {
                const float t = (p.startLifetime[i] - p.lifetime[i]) / p.startLifetime[i];
                // A cubic can dip below zero between its keys, and the clamp keeps a size from
                // turning negative.
                world.sizes[i] *= std::max(Baked(size, t), 0.0f);
            }
        }
        benchmark::DoNotOptimize(world.colors.data());
        benchmark::DoNotOptimize(world.sizes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kParticles));
}

void BM_FlatRenderData(benchmark::State& state) { FlatRenderData<true>(state); }
void BM_CopyRenderData(benchmark::State& state) { FlatRenderData<false>(state); }

constexpr int kFrameSystems = 64;
constexpr size_t kFrameParticles = 500;
// Lives far longer than any run, so every frame steps the same count.
constexpr float kFrameLifetime = 1e6f;

// A system on an active game object of its own.
ParticleSystem* AddSystemOnGameObject()
{
    auto* object = static_cast<Moxel::GameObject*>(
        Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    object->Reset();
    object->AwakeFromLoad(4);
    AddComponentToGameObject(*object, Transform::kClassID, nullptr);
    object->Activate();
    return static_cast<ParticleSystem*>(AddComponentToGameObject(*object, ParticleSystem::kClassID, nullptr));
}

// 64 playing systems on active game objects, with the job queue's workers.
struct FrameWorld
{
    std::vector<ParticleSystem*> systems;

    FrameWorld()
    {
        // Shared registers the classes that AddSystemOnGameObject produces. The job queue is then
        // created once for both frame benchmarks.
        Shared();
        CreateJobQueue();
        for (int s = 0; s < kFrameSystems; ++s)
        {
            ParticleSystem* system = AddSystemOnGameObject();
            // No emission and very long lives keep every system at 500 particles, so each frame
            // does the same work.
            system->GetEmissionModule().enabled = false;
            system->GetInitialModule().gravityModifier = 1.0f;
            system->GetShapeModule().enabled = false;
            system->Play();
            // The particles are written after Play, so nothing that Play does to the buffer can
            // disturb them.
            ParticleBuffer& particles = system->GetParticles();
            particles.Resize(kFrameParticles);
            for (size_t i = 0; i < kFrameParticles; ++i)
            {
                const float f = static_cast<float>(i);
                particles.position[i] = Vector3f(std::sin(f), std::cos(f), 0.0f);
                particles.velocity[i] = Vector3f(0.1f, 1.0f, 0.2f);
                particles.moduleVelocity[i] = Vector3f(0, 0, 0);
                particles.startLifetime[i] = particles.lifetime[i] = kFrameLifetime;
                particles.size[i] = 0.1f;
                particles.randomSeed[i] = static_cast<uint32_t>(i);
            }
            systems.push_back(system);
        }
    }
};

FrameWorld& SharedFrame()
{
    static FrameWorld s_World;
    return s_World;
}

void BM_ParticleFrame(benchmark::State& state)
{
    SharedFrame();
    double time = 0.0;
    for (auto _ : state)
    {
        // One frame is the begin, end and complete calls in this order, all of them timed, so the
        // measurement covers scheduling and waiting as well as the steps.
        BeginParticleUpdate(kStep, time);
        EndParticleUpdate();
        CompleteParticleUpdate();
        time += kStep;
    }
    // What the frames stepped: every system keeps its 500.
    size_t stepped = 0;
    for (ParticleSystem* system : SharedFrame().systems)
        stepped += system->GetPlayback().time > 0.0f ? system->GetParticles().GetCount() : 0;
    state.counters["stepped"] = static_cast<double>(stepped);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrameSystems *
                            static_cast<int64_t>(kFrameParticles));
}

// One system's arrays for the flat frame, stepped as the system's job steps.
struct FlatSystem
{
    std::vector<Vector3f> position = std::vector<Vector3f>(kFrameParticles, Vector3f(0, 0, 0));
    std::vector<Vector3f> velocity = std::vector<Vector3f>(kFrameParticles, Vector3f(0.1f, 1.0f, 0.2f));
    std::vector<Vector3f> moduleVelocity = std::vector<Vector3f>(kFrameParticles, Vector3f(0, 0, 0));
    std::vector<float> lifetime = std::vector<float>(kFrameParticles, kFrameLifetime);
    Vector3f low, high;

    // Static with an untyped pointer, because a job item holds a plain function and its user data.
    static void Step(void* userData)
    {
        FlatSystem& flat = *static_cast<FlatSystem*>(userData);
        for (size_t i = 0; i < kFrameParticles; ++i)
        {
            flat.velocity[i] += kGravityStep;
            flat.moduleVelocity[i] = Vector3f(0, 0, 0);
            // Floats near one million lie 0.0625 apart, so subtracting 0.03 rounds back to the
            // same value. The subtraction is still paid for, and no removal pass is needed.
            flat.lifetime[i] -= kStep;
        }
        flat.low = flat.high = flat.position[0];
        for (size_t i = 0; i < kFrameParticles; ++i)
        {
            flat.position[i] += (flat.velocity[i] + flat.moduleVelocity[i]) * kStep;
            const Vector3f& p = flat.position[i];
            flat.low = Vector3f(std::min(flat.low.x, p.x), std::min(flat.low.y, p.y), std::min(flat.low.z, p.z));
            flat.high = Vector3f(std::max(flat.high.x, p.x), std::max(flat.high.y, p.y), std::max(flat.high.z, p.z));
        }
    }
};

void BM_FlatFrame(benchmark::State& state)
{
    SharedFrame();
    // Sized up front and never grown, since the job items below hold pointers to its elements.
    std::vector<FlatSystem> flat(kFrameSystems);
    std::vector<JobArrayItem> jobs;
    for (FlatSystem& system : flat)
        jobs.push_back(JobArrayItem{&FlatSystem::Step, &system});
    JobFence fence;
    for (auto _ : state)
    {
        ScheduleJobArray(fence, jobs.data(), kFrameSystems);
        // Waits for all jobs before the next round is scheduled. Otherwise two jobs could step the
        // same arrays at once, or still be running when the vector is destroyed.
        SyncJobFence(fence);
        benchmark::DoNotOptimize(flat.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrameSystems *
                            static_cast<int64_t>(kFrameParticles));
}

constexpr float kCatchUpLifetime = 10.0f;
constexpr int32_t kCatchUpParticles = 1000;

// A looping system that keeps 1,000 particles of 10 s alive, spinning by
// its rotation module, caught up after 10 s unseen: in closed form, or
// stepped through the same window when closed form is ruled out.
ParticleSystem& CatchUpSystem(bool closedForm)
{
    static ParticleSystem* s_Systems[2] = {};
    // A reference to the slot, not a copy of the pointer, so the assignment below is what later
    // calls find.
    ParticleSystem*& system = s_Systems[closedForm ? 1 : 0];
    if (system != nullptr)
        return *system;
    Shared();
    system = AddSystemOnGameObject();
    system->GetConfig().randomSeed = 5;
    InitialModule& initial = system->GetInitialModule();
    initial.startLifetime.scalar = kCatchUpLifetime;
    initial.startLifetime.baked = initial.startLifetime.Bake(kCatchUpLifetime);
    initial.maxNumParticles = kCatchUpParticles;
    EmissionModule& emission = system->GetEmissionModule();
    // 1,000 particles over 10 s is 100 per second. With each living 10 s, emission and removal
    // balance at 1,000 alive, which is also the cap.
    emission.rate.scalar = static_cast<float>(kCatchUpParticles) / kCatchUpLifetime;
    emission.rate.baked = emission.rate.Bake(emission.rate.scalar);
    system->GetRotationModule().enabled = true;
    system->GetPlayback().supportsProcedural = closedForm;
    return *system;
}

void CatchUp(benchmark::State& state, bool closedForm)
{
    ParticleSystem& system = CatchUpSystem(closedForm);
    for (auto _ : state)
    {
        // The window of 11 s is one second longer than a particle's life, so the first ones
        // emitted have already died by its end and the system is at its steady count.
        system.Simulate(true, 10.0f + 1.0f);
        benchmark::DoNotOptimize(system.GetParticles().position);
    }
    // Reported for both ways, so the output shows whether they end with equally many particles.
    state.counters["particles"] = static_cast<double>(system.GetParticles().GetCount());
}

void BM_ClosedFormCatchUp(benchmark::State& state) { CatchUp(state, true); }
void BM_SteppedCatchUp(benchmark::State& state) { CatchUp(state, false); }

// The particles a catch-up leaves, emitted at once: their start values and
// shape placement, which neither way of catching up can leave out.
void BM_EmitCatchUpParticles(benchmark::State& state)
{
    ParticleSystem& system = CatchUpSystem(true);
    EmissionCounts counts;
    counts.total = kCatchUpParticles;
    for (auto _ : state)
    {
        // Empties the system so that every round emits into the same state; this system's cap
        // equals the number emitted.
        system.Clear(false);
        system.Emit(counts, 1.0f, 0.02f, 0);
        benchmark::DoNotOptimize(system.GetParticles().position);
    }
    state.counters["particles"] = static_cast<double>(system.GetParticles().GetCount());
}

BENCHMARK(BM_SimulateStep);
BENCHMARK(BM_FlatStep);
BENCHMARK(BM_FlatStepWithoutRemovals);
BENCHMARK(BM_WriteBillboards);
BENCHMARK(BM_FlatBillboards);
BENCHMARK(BM_MemcpyChunk);
BENCHMARK(BM_MotionModulesStep);
BENCHMARK(BM_FlatMotion);
BENCHMARK(BM_FlatMotionConstant);
BENCHMARK(BM_ComputeRenderData);
BENCHMARK(BM_FlatRenderData);
BENCHMARK(BM_CopyRenderData);
// Wall time, because by default the library goes by the main thread's CPU time, which leaves out
// work done on the job queue's threads. It also adds /real_time to the name, which main's row has
// to include.
BENCHMARK(BM_ParticleFrame)->UseRealTime();
BENCHMARK(BM_FlatFrame)->UseRealTime();
BENCHMARK(BM_ClosedFormCatchUp);
BENCHMARK(BM_SteppedCatchUp);
BENCHMARK(BM_EmitCatchUpParticles);
}  // namespace

int main(int argc, char** argv)
{
    // Each row divides the time of the first named benchmark by that of the second. The names must
    // match the registered ones exactly, suffix included.
    return RatioReporter::RunAll(
        argc, argv,
        {{"simulation step / flat loop (goal at most 1.2)", "BM_SimulateStep", "BM_FlatStep"},
         {"floor: flat loop without removals and bounds / flat loop", "BM_FlatStepWithoutRemovals", "BM_FlatStep"},
         {"billboards / flat loop (goal at most 1.3)", "BM_WriteBillboards", "BM_FlatBillboards"},
         {"floor: memcpy of the chunk / flat loop", "BM_MemcpyChunk", "BM_FlatBillboards"},
         {"motion modules step / flat loop (goal at most 1.3)", "BM_MotionModulesStep", "BM_FlatMotion"},
         {"floor: flat loop with constant curves / flat loop", "BM_FlatMotionConstant", "BM_FlatMotion"},
         {"render data with colour and size / flat loop (goal at most 1.3)", "BM_ComputeRenderData",
          "BM_FlatRenderData"},
         {"floor: copying colours and sizes / flat loop", "BM_CopyRenderData", "BM_FlatRenderData"},
         {"frame of 64 systems on the job queue / flat loop on the same queue", "BM_ParticleFrame/real_time",
          "BM_FlatFrame/real_time"},
         {"closed-form catch-up of 10 s / stepping the same window (goal at most 0.1)", "BM_ClosedFormCatchUp",
          "BM_SteppedCatchUp"},
         {"floor: emitting the particles it leaves / stepping the same window", "BM_EmitCatchUpParticles",
          "BM_SteppedCatchUp"}});
}
