// The per-update temporaries of the particle code (job lists above 124
// systems, render data, sort pairs, gathered buffers) come from the calling
// thread's temporary allocator and are all given back before the update or
// the draw returns. A growth the memory hub refuses leaves the buffer as it
// was and ends that emission with one log line.
#include <gtest/gtest.h>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryHub.h"
#include "Runtime/ParticleSystem/ParticleSorting.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"
#include "Tests/Support/LogCapture.h"

namespace
{
struct TempFigures
{
    size_t used;
    int32_t count;
    bool operator==(const TempFigures&) const = default;
};

TempFigures TempAllocFigures()
{
    const BaseAllocator* temp = GetMemoryHub().GetAllocatorForLabel(kMemTempAllocId);
    return TempFigures{temp->GetUsedBytes(), temp->GetAllocationCount()};
}

class ParticleTemporaries : public ParticleScene
{
};

TEST_F(ParticleTemporaries, NoneOutlivesAFrameOrADraw)
{
    // More systems than the job lists hold on the stack.
    constexpr int kSystems = ParticleSystemManager::kStackJobCount + 6;
    Moxel::GameObject* root = nullptr;
    ParticleSystem* rootSystem = nullptr;
    for (int i = 0; i < kSystems; ++i)
    {
        Moxel::GameObject* object = MakeGameObject();
        ParticleSystem* system = AddSystem(*object, i == 0);
        system->GetEmissionModule().rate.scalar = 200.0f;
        system->GetEmissionModule().rate.baked = system->GetEmissionModule().rate.Bake(200.0f);
        system->Play();
        if (i == 0)
        {
            root = object;
            rootSystem = system;
        }
    }
    // A child without a renderer makes the draw gather, and sorting many
    // particles takes its pairs from the allocator.
    Moxel::GameObject* child = MakeGameObject(Vector3f(1, 0, 0), root->QueryTransform());
    ParticleSystem* childSystem = AddSystem(*child);
    childSystem->Play();
    PlaceParticles(*childSystem, std::vector<Vector3f>(300, Vector3f(0, 0, -3)));
    ParticleSystemRenderer* renderer = rootSystem->QueryRenderer();
    ASSERT_NE(renderer, nullptr);
    renderer->SetSortMode(kParticleSortByDepth);
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 0);

    const TempFigures before = TempAllocFigures();
    BeginParticleUpdate(0.1f, 0.0);
    EndParticleUpdate();
    EXPECT_EQ(before, TempAllocFigures()) << "after the frame";
    ASSERT_GT(rootSystem->GetParticles().GetCount(), 0u);
    renderer->Render(0, channels);
    EXPECT_EQ(before, TempAllocFigures()) << "after the draw";
    EXPECT_FALSE(VBO().draws.empty());

    // The root's own buffer sorted alone needs its pairs from the allocator too.
    childSystem->Deactivate(0);
    PlaceParticles(*rootSystem, std::vector<Vector3f>(400, Vector3f(0, 0, -2)));
    renderer->Render(0, channels);
    EXPECT_EQ(before, TempAllocFigures()) << "after a sorted draw of the root alone";
}
}  // namespace

namespace
{
// The memory hub refuses the particle arrays' growth while it lives.
class RefusedParticleMemory
{
public:
    explicit RefusedParticleMemory(size_t bytes) { GetMemoryHub().RefuseAllocationsAbove(kMemDynamicArrayId, bytes); }
    ~RefusedParticleMemory() { GetMemoryHub().RefuseAllocationsAbove(kMemDynamicArrayId, 0); }
    RefusedParticleMemory(const RefusedParticleMemory&) = delete;
    RefusedParticleMemory& operator=(const RefusedParticleMemory&) = delete;
};

TEST_F(ParticleTemporaries, ARefusedGrowthEndsThatEmissionWithOneLogLine)
{
    Moxel::GameObject* object = MakeGameObject();
    object->SetName("Hungry Dust");
    ParticleSystem* system = AddSystem(*object);
    system->GetInitialModule().maxNumParticles = 1000000;
    PlaceParticles(*system, {Vector3f(0, 0, 0), Vector3f(1, 0, 0)});
    const Vector3f kept = system->GetParticles().position[1];
    LogCapture log;
    {
        const RefusedParticleMemory refused(1 << 20);
        EmissionCounts many;
        many.total = 200000;
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            system->Emit(many, 0.0f, ParticleSystem::kMaxStep, 0);
            system->LogPendingFaults();
        }
        ASSERT_EQ(2u, system->GetParticles().GetCount()) << "the buffer stays as it was";
        EXPECT_EQ(kept, system->GetParticles().position[1]);
        EmissionCounts few;
        few.total = 3;
        system->Emit(few, 0.0f, ParticleSystem::kMaxStep, 0);
        EXPECT_EQ(5u, system->GetParticles().GetCount()) << "an emission that fits still happens";
    }
    EXPECT_EQ(1u, log.Count("Particle system \"Hungry Dust\" could not get memory for 200002 particles"))
        << "once per system";
}
}  // namespace
