// World-matrix updates of a hierarchy of one million transforms, in three
// shapes (deep chains, wide fans, a random tree), with half of the transforms
// moved every frame. A frame either sends each change at once or, as the
// animation system does, stores the changes silently and flushes them once;
// then every world matrix is brought up to date through the cache.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Player/RuntimeStartup.h"

namespace
{
constexpr int kNodeCount = 1000000;

enum Shape : int
{
    kDeepChains,  // 1,000 chains of 1,000
    kWideFans,    // one root, 999 children with 1,000 children each
    kRandomTree,  // each node under a random earlier one
};

// Parents come before their children, so updating in creation order walks
// each chain top down.
class Hierarchy
{
public:
    explicit Hierarchy(Shape shape)
    {
        m_Nodes.reserve(kNodeCount);
        std::mt19937 random(7);
        for (int i = 0; i < kNodeCount; ++i)
        {
            Transform* transform = ProduceObject<Transform>();
            transform->Reset();
            Transform* parent = nullptr;
            if (shape == kDeepChains && i % 1000 != 0)
                parent = m_Nodes.back();
            else if (shape == kWideFans && i > 0)
                parent = i < 1000 ? m_Nodes[0] : m_Nodes[1 + static_cast<size_t>(i) % 999];
            else if (shape == kRandomTree && i > 0)
                parent = m_Nodes[std::uniform_int_distribution<size_t>(0, m_Nodes.size() - 1)(random)];
            if (parent != nullptr)
                SetParentInternal(*transform, parent);
            transform->SetLocalRotation(Quaternionf(0.0f, 0.0499792f, 0.0f, 0.99875f));
            m_Nodes.push_back(transform);
            if (parent == nullptr)
                m_Roots.push_back(transform);
        }
    }

    ~Hierarchy()
    {
        for (Transform* transform : m_Nodes)
            DestroySingleObject(transform);
    }

    // Every other transform gets a new position, different each frame.
    void MoveHalf(int frame, bool silently)
    {
        const float offset = static_cast<float>(frame & 1);
        for (size_t i = 0; i < m_Nodes.size(); i += 2)
        {
            const Vector3f position(offset, 0.5f, 0.25f);
            if (silently)
                m_Nodes[i]->SetLocalPositionWithoutNotification(position);
            else
                m_Nodes[i]->SetLocalPosition(position);
        }
        if (silently)
        {
            for (Transform* root : m_Roots)
                root->FlushPendingChanges();
        }
    }

    float UpdateWorldMatrices()
    {
        float sum = 0.0f;
        Matrix4x4f matrix;
        for (Transform* transform : m_Nodes)
        {
            transform->CalculateLocalToWorldMatrixCached(matrix);
            sum += matrix.m_Data[12];
        }
        return sum;
    }

private:
    std::vector<Transform*> m_Nodes;
    std::vector<Transform*> m_Roots;
};

void RunFrames(benchmark::State& state, bool silently)
{
    Hierarchy hierarchy(static_cast<Shape>(state.range(0)));
    hierarchy.UpdateWorldMatrices();
    int frame = 0;
    for (auto _ : state)
    {
        hierarchy.MoveHalf(++frame, silently);
        benchmark::DoNotOptimize(hierarchy.UpdateWorldMatrices());
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

void BM_FrameWithBatchedChanges(benchmark::State& state) { RunFrames(state, true); }
void BM_FrameWithImmediateChanges(benchmark::State& state) { RunFrames(state, false); }

void BM_WorldMatricesAllValid(benchmark::State& state)
{
    Hierarchy hierarchy(static_cast<Shape>(state.range(0)));
    hierarchy.UpdateWorldMatrices();
    for (auto _ : state)
        benchmark::DoNotOptimize(hierarchy.UpdateWorldMatrices());
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

void Shapes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("shape")->Arg(kDeepChains)->Arg(kWideFans)->Arg(kRandomTree)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FrameWithBatchedChanges)->Apply(Shapes);
BENCHMARK(BM_FrameWithImmediateChanges)->Apply(Shapes);
BENCHMARK(BM_WorldMatricesAllValid)->Apply(Shapes);
}  // namespace

int main(int argc, char** argv)
{
    StartRuntime();
    RegisterObjectModelClasses();
    Object::RunClassRegistration();
    Moxel::GameObject::CreateMessageRegistry();
    Object::RunInitializeCallbacks();
    Object::RunPostInitializeCallbacks();
    Moxel::GameObject::InitializeMessageHandlers();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Object::RunCleanupCallbacks();
    StopRuntime();
    return 0;
}
