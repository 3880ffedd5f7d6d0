// The legacy particle components, each beside its peer in one process:
// - the animator's step of 16,250 particles (colour table, damping, random
//   force, spin, growth, bounds) beside a flat loop doing the same arithmetic
//   on an array of the same records; floor: the flat loop without the colour
//   table;
// - the renderer's draw of 16,250 billboards into the device's dynamic buffer
//   beside a flat loop writing the same 36-byte vertices; floor: memcpy of the
//   vertex bytes;
// - the world collider's pass over 2,000 particles falling onto a floor box
//   in a real physics scene beside the same rays through IRaycast::Raycast
//   with the same bounce on a plain array; floor: the ray calls alone.
// Every round starts from the same particles. After the table, prints ours
// and the floors as time ratios of the peers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "Benchmarks/PhysicsBenchmarkStartup.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"
#include "Runtime/ParticleSystem/Legacy/WorldParticleCollider.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
// These settings go both to the components through their setters and straight into the flat loops,
// so changing one here keeps the two sides doing the same arithmetic.
constexpr float kStep = 0.02f;
constexpr float kDamping = 0.8f;
constexpr float kSizeGrow = 0.1f;
const Vector3f kForce(0.0f, -9.81f, 0.0f);
const Vector3f kRandomForce(0.5f, 0.5f, 0.5f);
const Vector3f kSpinAxis(0.0f, 0.3f, 0.0f);

// A dynamic buffer handing out one block, as a device's mapped buffer would.
class BlockVBO : public DynamicVBO
{
public:
    bool AcquireChunk(uint32_t stride, uint32_t maxVertices, uint32_t, GfxPrimitiveType, void** outVertices,
                      void** outIndices) override
    {
        // The same block is handed out every time, so a pointer from an earlier call must not be
        // kept: a larger request may move it. Once grown, the block is reused without a new
        // allocation.
        m_Block.resize(static_cast<size_t>(stride) * maxVertices);
        *outVertices = m_Block.data();
        *outIndices = nullptr;
        return true;
    }
    // Committing and drawing do nothing, so the renderer's row measures its own work and the
    // vertex writes, with no cost for a submission.
    void CommitChunk(uint32_t, uint32_t) override {}
    void DrawCommittedChunk(const VertexChannelMap&, VertexDeclaration*) override {}
    const uint8_t* Bytes() const { return m_Block.data(); }

private:
    std::vector<uint8_t> m_Block;
};

class BlockDevice : public GfxDeviceNull
{
public:
    // Only the dynamic buffer is replaced; the rest of the device behaves as GfxDeviceNull.
    DynamicVBO* CreateDynamicVBO() override { return LabelNewObject<BlockVBO>(kMemGfxDeviceId); }
};

// The object model with the legacy particles, the renderers and the physics
// over a floor box whose top is at height 0.
struct LegacyWorld
{
    // SetIPhysics receives a pointer to this member, so the world must live as long as physics is
    // in use. World() ensures that by holding it in a static.
    PhysicsModule physicsModule;
    BlockDevice* device = nullptr;

    LegacyWorld()
    {
        // The order matters: classes are registered before the object model starts, and the
        // physics module, manager and raycast are in place before the floor gets its collider.
        StartRuntime();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Shader>();
        RegisterClassCallbacksOf<Material>();
        RegisterClassCallbacksOf<Renderer>(&Renderer::InitializeClass, &Renderer::PostInitializeClass,
                                           &Renderer::CleanupClass);
        RegisterClassCallbacksOf<ParticleEmitter>(&ParticleEmitter::InitializeClass, nullptr,
                                                  &ParticleEmitter::CleanupClass);
        RegisterClassCallbacksOf<EllipsoidParticleEmitter>(&EllipsoidParticleEmitter::InitializeClass, nullptr,
                                                           &EllipsoidParticleEmitter::CleanupClass);
        RegisterClassCallbacksOf<ParticleAnimator>(&ParticleAnimator::InitializeClass, nullptr,
                                                   &ParticleAnimator::CleanupClass);
        RegisterClassCallbacksOf<WorldParticleCollider>();
        RegisterClassCallbacksOf<ParticleRenderer>();
        RegisterPhysicsClassCallbacks();
        StartObjectModel();
        SetIPhysics(&physicsModule);
        CreatePhysicsManagerForBenchmark();
        InstallPhysXRaycast();
        Moxel::GameObject& floor = CreateGameObject("Floor", "Transform", nullptr);
        // The box is centred at -0.5 and 1 high, so its top lies at -0.5 + 0.5 = 0. Its 20 by 20
        // extent reaches 10 units each way, well beyond the particles' spread of 3.
        floor.QueryTransform()->SetPosition(Vector3f(0.0f, -0.5f, 0.0f));
        floor.QueryTransform()->SetLocalScale(Vector3f(20.0f, 1.0f, 20.0f));
        AddComponent(floor, BoxCollider::kClassID, nullptr);
        // Flushed once the floor has its pose, scale and collider, before any ray is cast.
        GetIRaycast()->FlushQueryUpdates();
        device = LabelNewObject<BlockDevice>(kMemGfxDeviceId);
        SetGfxDevice(device);
        Matrix4x4f view;
        // BM_FlatBillboards builds the same matrix by hand; the two must stay equal for the rows
        // to transform the particles alike.
        view.SetTR(Vector3f(0.0f, -1.0f, 10.0f), Quaternionf::Identity());
        device->SetViewMatrix(view);
    }

    // A game object at the origin with an emitter that does not emit and the
    // given component.
    template <class T>
    static std::pair<ParticleEmitter*, T*> Holder(const char* name)
    {
        // Emitter and component share one object because a component such as the renderer is not
        // handed the particles by its caller. Emission is off, so the array holds just what
        // Restore puts there.
        Moxel::GameObject& object = CreateGameObject(name, "Transform", nullptr);
        auto* emitter =
            static_cast<ParticleEmitter*>(AddComponent(object, EllipsoidParticleEmitter::kClassID, nullptr));
        emitter->SetEmit(false);
        return {emitter, static_cast<T*>(AddComponent(object, T::kClassID, nullptr))};
    }
};

LegacyWorld& World()
{
    // Built on the first call and kept. Benchmarks that use components or rays call this first,
    // while the flat loops run without it.
    static LegacyWorld s_World;
    return s_World;
}

std::vector<LegacyParticle> MakeParticles(size_t count, float height, float spread)
{
    std::vector<LegacyParticle> particles(count);
    // Every field comes from the index through sines and remainders, with no random source, so
    // each call with the same arguments gives the same particles.
    for (size_t i = 0; i < count; ++i)
    {
        const float f = static_cast<float>(i);
        LegacyParticle& p = particles[i];
        // The cosine term runs from 0 to 1, so heights lie between -0.03 and height - 0.03.
        p.position = Vector3f(spread * std::sin(f), height * (0.5f + 0.5f * std::cos(f * 0.7f)) - 0.03f,
                              spread * std::sin(f * 1.3f));
        // All particles fall at 3 units a second, which is 0.06 in a step of 0.02.
        p.velocity = Vector3f(0.1f * std::cos(f), -3.0f, 0.1f * std::sin(f * 0.3f));
        p.size = 0.05f + 0.01f * std::cos(f);
        p.rotation = 0.0f;
        p.angularVelocity = 0.5f;
        // Energies are 2, 3, 4, 5 or 6, far more than the 0.02 one step takes, so no particle dies
        // in a round that starts from these records.
        p.energy = 2.0f + std::fmod(f, 5.0f);
        p.startEnergy = 8.0f;
        p.color = ColorRGBA32(255, 255, 255, 255);
    }
    return particles;
}

void Restore(LegacyParticleArray& array, const std::vector<LegacyParticle>& start)
{
    // The elements need no initial values since the copy overwrites all of them. Copying raw bytes
    // requires the record to stay trivially copyable.
    array.resize_uninitialized(start.size());
    std::memcpy(array.data(), start.data(), start.size() * sizeof(LegacyParticle));
}

// ---- The animator.

const std::vector<LegacyParticle>& AnimatorStart()
{
    static const std::vector<LegacyParticle> s_Start = MakeParticles(kMaxLegacyParticles, 2.0f, 3.0f);
    return s_Start;
}

// Listed in the order SetColorKey takes them; FlatAnimate reads them backwards.
const ColorRGBA32 kKeys[ParticleAnimator::kColorKeyCount] = {
    ColorRGBA32(255, 255, 255, 10), ColorRGBA32(255, 240, 200, 180), ColorRGBA32(255, 220, 160, 255),
    ColorRGBA32(240, 200, 120, 180), ColorRGBA32(200, 160, 80, 10)};

void BM_AnimateParticles(benchmark::State& state)
{
    World();
    // Static, so that repeated calls by the benchmark library reuse one object instead of adding
    // another each time.
    static const auto s_Holder = LegacyWorld::Holder<ParticleAnimator>("Animated");
    ParticleEmitter& emitter = *s_Holder.first;
    ParticleAnimator& animator = *s_Holder.second;
    for (int key = 0; key < ParticleAnimator::kColorKeyCount; ++key)
        animator.SetColorKey(key, kKeys[key]);
    animator.SetForce(kForce);
    animator.SetRandomForce(kRandomForce);
    animator.SetDamping(kDamping);
    animator.SetSizeGrow(kSizeGrow);
    animator.SetRotationAxes(kSpinAxis, Vector3f(0, 0, 0));
    // The frame state passed to AnimateParticles is brought up to date once, which is enough
    // because the object stays still during the loop.
    emitter.UpdateFrameState();
    for (auto _ : state)
    {
        // The copy is inside the timed loop, as is the matching assignment in BM_FlatAnimate.
        // Without it particles would age from round to round, and those starting at energy 2 would
        // be gone after about 100 steps.
        Restore(emitter.GetParticles(), AnimatorStart());
        animator.AnimateParticles(emitter.GetParticles(), emitter.GetFrameState(), kStep);
        benchmark::DoNotOptimize(emitter.GetParticles().data());
        benchmark::ClobberMemory();
    }
    state.counters["alive"] = static_cast<double>(emitter.GetParticles().size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kMaxLegacyParticles));
}

// The animator's arithmetic written flat over a plain vector of the records.
template <bool kColours>
void FlatAnimate(std::vector<LegacyParticle>& particles, LegacyRandom& random, Vector3f& low, Vector3f& high)
{
    // Damping and growth are rates per second, turned into factors per step by the power. 0.8
    // becomes about 0.99555, and fifty such steps, one second, multiply back to 0.8.
    const float damping = std::pow(kDamping, kStep);
    const float growth = std::pow(kSizeGrow + 1.0f, kStep);
    const Vector3f force = kForce * kStep;
    const Vector3f rnd = kRandomForce * kStep;
    uint32_t table[ParticleAnimator::kColorKeyCount];
    // The table is reversed because it is indexed by remaining energy, which falls with age: the
    // last entry is the colour at birth and entry 0 the colour at death.
    for (int key = 0; key < ParticleAnimator::kColorKeyCount; ++key)
        table[key] = kKeys[ParticleAnimator::kColorKeyCount - 1 - key].GetPacked();
    size_t count = particles.size();
    size_t i = 0;
    while (i < count)
    {
        LegacyParticle& p = particles[i];
        p.energy -= kStep;
        // Written as a negation so that a NaN energy also counts as dead.
        if (!(p.energy > 0.0f))
        {
            // The last live particle fills the gap, so the order is not kept. The index stays put
            // because the moved particle has not been stepped yet. If the dead one is itself the
            // last, the count drops and the loop ends.
            p = particles[--count];
            continue;
        }
        if constexpr (kColours)
        {
            // The cap just under 4 keeps k at 3 or less, so table[k + 1] stays inside the five
            // entries. A particle starting at energy 5 has 4.98 left: t = 4.98 * 4 / 8 = 2.49, k =
            // 2 and u = 0.49 * 255 + 0.5, cut to 125.
            const float t = std::min(p.energy * 4.0f / p.startEnergy, 3.99999f);
            const int k = static_cast<int>(t);
            const auto u = static_cast<uint32_t>((t - static_cast<float>(k)) * 255.0f + 0.5f);
            p.color = BlendPackedColors(table[k], table[k + 1], u);
        }
        // Drawn in separate declarators, which fixes the order x, y, z; as arguments of one call
        // the order would be unspecified.
        const float rx = random.Next01(), ry = random.Next01(), rz = random.Next01();
        // 1 - 2r turns a number from 0 to 1 into one from 1 to -1, so each axis is pushed by at
        // most 0.5 * 0.02 = 0.01 either way.
        const Vector3f pushed =
            p.velocity * damping + force +
            Vector3f(rnd.x * (1.0f - 2.0f * rx), rnd.y * (1.0f - 2.0f * ry), rnd.z * (1.0f - 2.0f * rz));
        // The spin acts on the velocity already damped and pushed, and the position then moves by
        // this new velocity. Swapping the steps would change the result.
        p.velocity = pushed + Cross(kSpinAxis, pushed) * kStep;
        p.position += p.velocity * kStep;
        p.size *= growth;
        low = Vector3f(std::min(low.x, p.position.x), std::min(low.y, p.position.y), std::min(low.z, p.position.z));
        high = Vector3f(std::max(high.x, p.position.x), std::max(high.y, p.position.y), std::max(high.z, p.position.z));
        p.rotation += p.angularVelocity * kStep;
        ++i;
    }
    // Cuts off the tail left behind by the dead particles.
    particles.resize(count);
}

template <bool kColours>
void BM_FlatAnimate(benchmark::State& state)
{
    std::vector<LegacyParticle> particles;
    // The generator lives outside the loop, so rounds continue one sequence and differ in their
    // random pushes, though they start from equal particles.
    LegacyRandom random(2);
    for (auto _ : state)
    {
        particles = AnimatorStart();
        // The bounds start inverted, so the first live particle sets both corners. With no live
        // particle they would stay inverted.
        Vector3f low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
        FlatAnimate<kColours>(particles, random, low, high);
        benchmark::DoNotOptimize(particles.data());
        // The bounds are not read afterwards; without this the compiler could drop the minimum and
        // maximum work.
        benchmark::DoNotOptimize(low);
        benchmark::DoNotOptimize(high);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kMaxLegacyParticles));
}

// ---- The renderer.

void BM_RenderBillboards(benchmark::State& state)
{
    World();
    static const auto s_Holder = LegacyWorld::Holder<ParticleRenderer>("Drawn");
    ParticleEmitter& emitter = *s_Holder.first;
    ParticleRenderer& renderer = *s_Holder.second;
    emitter.UpdateFrameState();
    // Filled once, before timing: no step runs between draws, and BM_FlatBillboards has no copy in
    // its loop either.
    Restore(emitter.GetParticles(), AnimatorStart());
    const VertexChannelMap channels{};
    for (auto _ : state)
    {
        renderer.Render(0, channels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kMaxLegacyParticles));
}

void BM_FlatBillboards(benchmark::State& state)
{
    const std::vector<LegacyParticle>& particles = AnimatorStart();
    std::vector<LegacyParticleVertex> out(4 * particles.size());
    Matrix4x4f view;
    view.SetTR(Vector3f(0.0f, -1.0f, 10.0f), Quaternionf::Identity());
    for (auto _ : state)
    {
        LegacyParticleVertex* v = out.data();
        for (const LegacyParticle& p : particles)
        {
            // The centre is moved to view space first and the corners are offset there along x and
            // y, so the quad faces the camera without computing camera axes.
            const Vector3f c = view.MultiplyPoint3(p.position);
            const float h = 0.5f * p.size;
            const Vector3f corners[4] = {c + Vector3f(-h, h, 0), c + Vector3f(h, h, 0), c + Vector3f(h, -h, 0),
                                         c + Vector3f(-h, -h, 0)};
            // The pairs follow the corners' order: top left, top right, bottom right, bottom left.
            const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int k = 0; k < 4; ++k, ++v)
            {
                v->position = corners[k];
                v->normal = Vector3f(0, 0, 1);
                v->color = p.color;
                v->uv[0] = uv[k][0];
                v->uv[1] = uv[k][1];
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kMaxLegacyParticles));
}

void BM_CopyVertexBytes(benchmark::State& state)
{
    // Four vertices for each of 16,250 particles at 36 bytes come to 2,340,000 bytes.
    const size_t bytes = 4 * kMaxLegacyParticles * sizeof(LegacyParticleVertex);
    // Both buffers are written while being built, so their memory has been touched before timing
    // starts.
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kMaxLegacyParticles));
}

// ---- The collider.

constexpr size_t kFalling = 2000;
constexpr float kBounce = 0.5f;

const std::vector<LegacyParticle>& FallingStart()
{
    // From 3 cm below the floor's top to 9 cm above it, falling 6 cm a step:
    // about half cross the top.
    static const std::vector<LegacyParticle> s_Start = MakeParticles(kFalling, 0.12f, 3.0f);
    return s_Start;
}

void BM_CollideParticles(benchmark::State& state)
{
    World();
    static const auto s_Holder = LegacyWorld::Holder<WorldParticleCollider>("Falling");
    ParticleEmitter& emitter = *s_Holder.first;
    WorldParticleCollider& collider = *s_Holder.second;
    // Only the first argument has a counterpart in BM_Rays, which scales the reflected velocity by
    // it; the other two are left at zero.
    collider.SetBounce(kBounce, 0.0f, 0.0f);
    emitter.UpdateFrameState();
    size_t bounced = 0;
    for (auto _ : state)
    {
        Restore(emitter.GetParticles(), FallingStart());
        collider.CollideParticles(emitter, kStep);
        benchmark::ClobberMemory();
    }
    // Counted after timing, from the last round. Every particle starts with a downward velocity,
    // so an upward one means it has bounced.
    for (const LegacyParticle& particle : emitter.GetParticles())
        bounced += particle.velocity.y > 0.0f ? 1 : 0;
    state.counters["bounced"] = static_cast<double>(bounced);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFalling));
}

// The collider's rays, one a particle from where it was to where it is.
template <bool kRespond>
void BM_Rays(benchmark::State& state)
{
    World();
    IRaycast& raycast = *GetIRaycast();
    std::vector<LegacyParticle> particles;
    size_t hits = 0;
    for (auto _ : state)
    {
        particles = FallingStart();
        // Reset each round, so the counter shows the hits of one round instead of a running total.
        hits = 0;
        for (LegacyParticle& p : particles)
        {
            const Vector3f step = p.velocity * kStep;
            // Never zero, as every particle falls at 3 units a second, so the division for the
            // ray's direction holds.
            const float length = Magnitude(step);
            RaycastHit hit{};
            // The ray starts one step back and reaches half a size past the present position, so a
            // particle hits when its edge touches. With size 0.05, one at height 0.05 reaches down
            // to 0.025 and misses; one at 0.02 reaches -0.005 and hits. The lowest start is -0.03
            // + 0.06 = 0.03, above the floor. The mask has every layer bit set.
            if (!raycast.Raycast(Ray{p.position - step, step / length}, ~0u, hit, length + 0.5f * p.size))
                continue;
            ++hits;
            if constexpr (kRespond)
            {
                // Mirrors the velocity about the surface and scales it: on the flat floor a fall
                // of -3 becomes (-3 + 6) * 0.5 = 1.5 upward.
                p.velocity = (p.velocity - hit.normal * (2.0f * Dot(p.velocity, hit.normal))) * kBounce;
                // Half a size plus a little keeps the particle just clear of the surface: at size
                // 0.05 it rests 0.0255 above it.
                p.position = hit.point + hit.normal * (0.51f * p.size);
            }
        }
        benchmark::DoNotOptimize(particles.data());
        benchmark::ClobberMemory();
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFalling));
}

BENCHMARK(BM_AnimateParticles);
// Name replaces the template spelling, so that the plain string main looks up matches the
// registered row.
BENCHMARK(BM_FlatAnimate<true>)->Name("BM_FlatAnimate");
BENCHMARK(BM_FlatAnimate<false>)->Name("BM_FlatAnimateWithoutColours");
BENCHMARK(BM_RenderBillboards);
BENCHMARK(BM_FlatBillboards);
BENCHMARK(BM_CopyVertexBytes);
BENCHMARK(BM_CollideParticles);
BENCHMARK(BM_Rays<true>)->Name("BM_RaysWithBounce");
BENCHMARK(BM_Rays<false>)->Name("BM_RaysAlone");
}  // namespace

int main(int argc, char** argv)
{
    // Each entry holds a label, the row whose time is divided and the row it is divided by. The
    // last two must match registered names; the goals are only label text.
    return RatioReporter::RunAll(
        argc, argv,
        {{"animate 16,250 / flat loop (goal at most 1.2)", "BM_AnimateParticles", "BM_FlatAnimate"},
         {"floor: flat loop without the colour table / flat loop", "BM_FlatAnimateWithoutColours", "BM_FlatAnimate"},
         {"render 16,250 billboards / flat vertex loop (goal at most 1.3)", "BM_RenderBillboards", "BM_FlatBillboards"},
         {"floor: memcpy of the vertex bytes / flat vertex loop", "BM_CopyVertexBytes", "BM_FlatBillboards"},
         {"collide 2,000 / the same rays with the bounce", "BM_CollideParticles", "BM_RaysWithBounce"},
         {"floor: the ray calls alone / the same rays with the bounce", "BM_RaysAlone", "BM_RaysWithBounce"}});
}
