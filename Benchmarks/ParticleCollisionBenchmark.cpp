// Particle collisions with planes: one step of 10,000 particles against six
// planes (the walls, floor and ceiling of a box they fly about in, about one
// in eight touching one), through the collision module, beside a flat loop
// doing the same dot products, reflections, lifetime loss and kill test on
// the same parallel arrays;
// floor: the flat loop's contact search alone. World collisions of 2,000
// particles at quality 0 falling onto the service bell's counter (a box
// collider in a real physics scene over the kit layer), through the
// collision module, beside IRaycast::BatchIntersect called with the same
// segments, which is also the row's floor. Every round starts from the same
// particles. After the table, prints ours and the floors as time ratios of
// the peers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Benchmarks/PhysicsBenchmarkStartup.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/ParticleBuffer.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr size_t kCollidingParticles = 10000;
constexpr float kCollisionStep = 0.02f;
// A particle counts as touching a plane when its centre lies within 0.01 of it or behind it, so
// inside the box [-1, 1] a contact begins at a coordinate of 0.99 in size.
constexpr float kRadius = 0.01f;
// Together with kDampen this fixes the flat loop's response: speed along the normal is scaled by
// 0.9 * 0.5 = 0.45 and speed along the plane by 0.9. A particle meeting the floor at 1 m/s leaves
// it at 0.45.
constexpr float kBounce = 0.5f;
constexpr float kDampen = 0.1f;
// A share of the start lifetime, not seconds: one contact costs 0.01 * 10 = 0.1 s.
constexpr float kEnergyLoss = 0.01f;
constexpr float kLifetime = 10.0f;

// Inward-facing planes of the box [-1, 1]^3.
const Plane kBoxPlanes[CollisionModule::kMaxPlanes] = {
    {Vector3f(1, 0, 0), 1.0f},  {Vector3f(-1, 0, 0), 1.0f}, {Vector3f(0, 1, 0), 1.0f},
    {Vector3f(0, -1, 0), 1.0f}, {Vector3f(0, 0, 1), 1.0f},  {Vector3f(0, 0, -1), 1.0f},
};

struct Start
{
    std::vector<Vector3f> position = std::vector<Vector3f>(kCollidingParticles);
    std::vector<Vector3f> velocity = std::vector<Vector3f>(kCollidingParticles);
    Start()
    {
        for (size_t i = 0; i < kCollidingParticles; ++i)
        {
            const float f = static_cast<float>(i);
            // Mostly inside; the scale reaches a little past the walls.
            position[i] = Vector3f(std::sin(f), std::cos(f * 0.7f), std::sin(f * 1.3f)) * 1.02f;
            velocity[i] = Vector3f(std::cos(f), -1.0f, std::sin(f * 0.3f));
        }
    }
};

// Built on first use and read-only afterwards, so the module and the flat loop copy the same
// starting values whichever benchmark runs first.
const Start& Starting()
{
    static const Start s_Start;
    return s_Start;
}

// The constructor fills what stays the same from round to round: settings, planes, module
// velocities and start lifetimes. BM_PlaneCollisions puts back the count, lifetimes, positions and
// velocities before each step.
struct ModuleWorld
{
    CollisionModule module;
    ParticleSystemConfig config;
    ParticleSystemPlayback playback;
    ParticleBuffer particles;
    ModuleWorld()
    {
        // A filtered run may build only one of ModuleWorld and CounterWorld, so each starts the
        // runtime itself; a full run makes this call twice.
        StartRuntime();
        module.enabled = true;
        module.bounce = kBounce;
        module.dampen = kDampen;
        module.particleRadius = kRadius;
        module.energyLossOnCollision = kEnergyLoss;
        config.moveWithTransform = false;
        std::copy(kBoxPlanes, kBoxPlanes + CollisionModule::kMaxPlanes, playback.collisionPlanes);
        playback.collisionPlaneCount = CollisionModule::kMaxPlanes;
        particles.Resize(kCollidingParticles);
        for (size_t i = 0; i < kCollidingParticles; ++i)
        {
            particles.moduleVelocity[i] = Vector3f(0, 0, 0);
            particles.lifetime[i] = particles.startLifetime[i] = kLifetime;
        }
    }
};

void BM_PlaneCollisions(benchmark::State& state)
{
    // The library may call this function several times while it settles the iteration count. The
    // static keeps the setup to one time, outside the timed loop.
    static ModuleWorld world;
    const Start& start = Starting();
    for (auto _ : state)
    {
        // The count goes back to 10,000 first, in case a step removed particles, because the
        // copies below write that many entries through the buffer's pointers. These copies are
        // timed, as Restore is in the flat loop.
        world.particles.Resize(kCollidingParticles);
        std::fill(world.particles.lifetime, world.particles.lifetime + kCollidingParticles, kLifetime);
        std::memcpy(world.particles.position, start.position.data(), kCollidingParticles * sizeof(Vector3f));
        std::memcpy(world.particles.velocity, start.velocity.data(), kCollidingParticles * sizeof(Vector3f));
        world.module.Update(world.config, world.playback, world.particles, 0, kCollisionStep);
        benchmark::DoNotOptimize(world.particles.velocity);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kCollidingParticles));
}

// The same search and response on plain arrays, one contact per particle.
struct FlatCollisions
{
    std::vector<Vector3f> position = std::vector<Vector3f>(kCollidingParticles);
    std::vector<Vector3f> velocity = std::vector<Vector3f>(kCollidingParticles);
    std::vector<Vector3f> moduleVelocity = std::vector<Vector3f>(kCollidingParticles, Vector3f(0, 0, 0));
    std::vector<float> lifetime = std::vector<float>(kCollidingParticles, kLifetime);
    std::vector<float> startLifetime = std::vector<float>(kCollidingParticles, kLifetime);
    std::vector<int> contact = std::vector<int>(kCollidingParticles);
    size_t count = kCollidingParticles;

    void Restore()
    {
        // Both vectors already have the right size, so these assignments copy without allocating
        // in the timed loop.
        position = Starting().position;
        velocity = Starting().velocity;
        std::fill(lifetime.begin(), lifetime.end(), kLifetime);
        count = kCollidingParticles;
    }
    // The first touching plane in table order wins. At (1, 1, 0) both the planes facing -x and -y
    // are touched, but contact becomes 1, the index of the one facing -x, and the search stops
    // there.
    void FindContacts()
    {
        for (size_t i = 0; i < kCollidingParticles; ++i)
        {
            // -1 marks no contact. It has to be written each round, since the array still holds
            // the last round's indices.
            contact[i] = -1;
            for (int j = 0; j < CollisionModule::kMaxPlanes; ++j)
                if (kRadius >= Dot(kBoxPlanes[j].normal, position[i]) + kBoxPlanes[j].distance)
                {
                    contact[i] = j;
                    break;
                }
        }
    }
    void Respond()
    {
        // Despite its name, keepNormal is the part of the normal component that is taken off
        // below, 1 - bounce; what remains is the bounce share. keep is the share of the whole
        // vector left after dampening, 0.9.
        const float keepNormal = 1.0f - kBounce, keep = 1.0f - kDampen;
        for (size_t i = 0; i < count; ++i)
        {
            if (contact[i] < 0)
                continue;
            const Vector3f& n = kBoxPlanes[contact[i]].normal;
            // The response works on the full motion, own plus module velocity. The module part is
            // subtracted again at the end, so that velocity holds only the particle's own share.
            const Vector3f v = velocity[i] + moduleVelocity[i];
            const float q = Dot(n, position[i]) + kBoxPlanes[contact[i]].distance;
            const float w = Dot(n, v);
            // A particle moving exactly parallel to the plane has no crossing point, and the
            // division below would be by zero. It is left as it is, with no lifetime loss.
            if (w == 0.0f)
                continue;
            // The point on the path where the centre was one radius from the plane. For the floor
            // with y = -1.02 and speed -1, q is -0.02 and w is -1, so the particle is moved back
            // by 0.03 to y = -0.99.
            const Vector3f x = position[i] + v * (-(q - kRadius) / w);
            const Vector3f past = position[i] - x;
            const Vector3f reflected = (past - n * (2.0f * Dot(n, past))) * keep;
            // The way travelled past the contact point is mirrored and weakened like the velocity.
            // In the floor example -0.03 becomes 0.027 after dampening and 0.0135 after the
            // bounce, which puts the particle at y = -0.9765.
            position[i] = x + reflected - n * (keepNormal * Dot(n, reflected));
            const Vector3f bounced = (v - n * (2.0f * Dot(n, v))) * keep;
            velocity[i] = bounced - n * (keepNormal * Dot(n, bounced)) - moduleVelocity[i];
            lifetime[i] -= kEnergyLoss * startLifetime[i];
            // No particle of the round dies; the test is still paid.
            if (lifetime[i] < 0.0f)
                --count;
        }
    }
};

void BM_FlatPlaneCollisions(benchmark::State& state)
{
    FlatCollisions flat;
    for (auto _ : state)
    {
        flat.Restore();
        flat.FindContacts();
        flat.Respond();
        benchmark::DoNotOptimize(flat.velocity.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kCollidingParticles));
}

void BM_FlatContactSearch(benchmark::State& state)
{
    // Constructed outside the loop, so allocation is not timed. Restore is timed here too, so this
    // floor covers the copies as well as the search.
    FlatCollisions flat;
    for (auto _ : state)
    {
        flat.Restore();
        flat.FindContacts();
        benchmark::DoNotOptimize(flat.contact.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kCollidingParticles));
}

constexpr size_t kWorldParticles = 2000;

// The service bell's counter, a 3 × 1 × 1.5 box whose top is at y = -0.5,
// as the only collider of a physics scene, and particles falling onto it.
struct CounterWorld
{
    PhysicsModule physicsModule;
    CollisionModule module;
    ParticleSystemConfig config;
    ParticleSystemPlayback playback;
    ParticleBuffer particles;
    std::vector<Vector3f> position = std::vector<Vector3f>(kWorldParticles);
    std::vector<Vector3f> velocity = std::vector<Vector3f>(kWorldParticles);
    std::vector<BatchedSegment> segments = std::vector<BatchedSegment>(kWorldParticles);
    std::vector<BatchedHit> hits = std::vector<BatchedHit>(kWorldParticles);
    int lastHits = 0;

    CounterWorld()
    {
        StartRuntime();
        RegisterObjectModelClasses();
        RegisterPhysicsClassCallbacks();
        StartObjectModel();
        // The global interface keeps pointing at this member, so the world must outlive all
        // physics use; Counter holds it in a static.
        SetIPhysics(&physicsModule);
        CreatePhysicsManagerForBenchmark();
        InstallPhysXRaycast();
        Moxel::GameObject& counter = CreateGameObject("Bell Counter", "Transform", nullptr);
        Transform& transform = *counter.QueryTransform();
        transform.SetPosition(Vector3f(0.0f, -1.0f, 5.0f));
        transform.SetLocalScale(Vector3f(3.0f, 1.0f, 1.5f));
        AddComponent(counter, BoxCollider::kClassID, nullptr);
        // Comes after the pose, the scale and the collider are set, so that the queries see the
        // finished box.
        GetIRaycast()->FlushQueryUpdates();

        module.enabled = true;
        module.type = CollisionModule::kWorldType;
        module.quality = 0;
        module.bounce = kBounce;
        module.dampen = kDampen;
        module.particleRadius = kRadius;
        config.moveWithTransform = false;
        particles.Resize(kWorldParticles);
        for (size_t i = 0; i < kWorldParticles; ++i)
        {
            const float f = static_cast<float>(i);
            // Over the counter and a little past its edges, from just below its
            // top to a metre up: those ending the step within 6 cm below the
            // top crossed it.
            position[i] = Vector3f(1.6f * std::sin(f), -0.56f + 0.5f + 0.5f * std::cos(f * 0.7f),
                                   5.0f + 0.8f * std::sin(f * 1.3f));
            velocity[i] = Vector3f(0.1f * std::cos(f), -3.0f, 0.1f * std::sin(f * 0.3f));
            particles.moduleVelocity[i] = Vector3f(0, 0, 0);
            particles.lifetime[i] = particles.startLifetime[i] = kLifetime;
            // At -3 m/s a step of 0.02 s covers 0.06 m. The lowest end height of -0.56 therefore
            // starts at -0.5, level with the top, and no segment begins inside the box.
            const Vector3f start = position[i] - velocity[i] * kCollisionStep;
            segments[i] =
                BatchedSegment{0.0f, {start.x, start.y, start.z}, {position[i].x, position[i].y, position[i].z}};
        }
    }

    void Restore()
    {
        particles.Resize(kWorldParticles);
        std::fill(particles.lifetime, particles.lifetime + kWorldParticles, kLifetime);
        std::memcpy(particles.position, position.data(), kWorldParticles * sizeof(Vector3f));
        std::memcpy(particles.velocity, velocity.data(), kWorldParticles * sizeof(Vector3f));
    }
};

// Shared, so the physics scene is set up once however many benchmarks and repeats use it.
CounterWorld& Counter()
{
    static CounterWorld s_World;
    return s_World;
}

void BM_WorldCollisions(benchmark::State& state)
{
    CounterWorld& world = Counter();
    size_t bounced = 0;
    for (auto _ : state)
    {
        world.Restore();
        world.module.Update(world.config, world.playback, world.particles, 0, kCollisionStep);
        benchmark::DoNotOptimize(world.particles.velocity);
        benchmark::ClobberMemory();
    }
    // Looks at the result of the last round only. Every particle starts at -3 m/s, so an upward
    // velocity means the step turned it round; the number can be held against the hits counter of
    // BM_BatchIntersect.
    for (size_t i = 0; i < world.particles.GetCount(); ++i)
        bounced += world.particles.velocity[i].y > 0.0f ? 1 : 0;
    state.counters["bounced"] = static_cast<double>(bounced);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kWorldParticles));
}

void BM_BatchIntersect(benchmark::State& state)
{
    CounterWorld& world = Counter();
    IRaycast& raycast = *GetIRaycast();
    for (auto _ : state)
    {
        // The segments were built in the constructor and nothing is restored per round, so this
        // times the query alone.
        world.lastHits = raycast.BatchIntersect(world.segments.data(), static_cast<int>(kWorldParticles),
                                                world.hits.data(), ~0u, false);
        benchmark::DoNotOptimize(world.hits.data());
        benchmark::ClobberMemory();
    }
    state.counters["hits"] = static_cast<double>(world.lastHits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kWorldParticles));
}

// The function names are also the keys in main's rows, so a renamed benchmark has to be renamed
// there too.
BENCHMARK(BM_PlaneCollisions);
BENCHMARK(BM_FlatPlaneCollisions);
BENCHMARK(BM_FlatContactSearch);
BENCHMARK(BM_WorldCollisions);
BENCHMARK(BM_BatchIntersect);
}  // namespace

int main(int argc, char** argv)
{
    // Each row gives a label, the benchmark being measured and the peer its time is divided by.
    return RatioReporter::RunAll(
        argc, argv,
        {{"plane collisions / flat loop (goal at most 1.2)", "BM_PlaneCollisions", "BM_FlatPlaneCollisions"},
         {"floor: the flat loop's contact search / flat loop", "BM_FlatContactSearch", "BM_FlatPlaneCollisions"},
         {"world collisions at quality 0 / the same segments' batch call (goal at most 1.2)", "BM_WorldCollisions",
          "BM_BatchIntersect"}});
}
