// World-matrix updates of a hierarchy of one million transforms, in three
// shapes (deep chains, wide fans, a random tree), with half of the transforms
// moved every frame. A frame either sends each change at once or, as the
// animation system does, stores the changes silently and flushes them once;
// then every world matrix is brought up to date through the cache, and read
// through each Transform or straight through each root's arrays; the
// hierarchies are made in the shape's order or, as a scene load makes them,
// depth-first. The flat baseline runs the same shapes in the same process,
// and so does the floor under the sets and reads in creation order.
// A frame is also timed in
// its phases, and a subtree is moved between parents inside the large
// hierarchies beside ordering them anew. Hierarchies put together by
// SetParent calls run the frames beside the same ones loaded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "CreationOrderFloor.h"
#include "FlatHierarchyBaseline.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Objects/TransformUpdate.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr int kNodeCount = 1000000;

enum Shape : int
{
    kDeepChains,  // 1,000 chains of 1,000
    kWideFans,    // one root, 999 children with 1,000 children each
    kRandomTree,  // each node under a random earlier one
};

const Quaternionf kNodeRotation(0.0f, 0.0499792f, 0.0f, 0.99875f);

// Each node's parent by creation index (-1 for a root); parents come before
// their children, so updating in creation order walks each chain top down.
std::vector<int> ShapeParents(Shape shape)
{
    std::vector<int> parents(kNodeCount, -1);
    std::mt19937 random(7);
    for (int i = 1; i < kNodeCount; ++i)
    {
        if (shape == kDeepChains && i % 1000 != 0)
            parents[static_cast<size_t>(i)] = i - 1;
        else if (shape == kWideFans)
            parents[static_cast<size_t>(i)] = i < 1000 ? 0 : 1 + i % 999;
        else if (shape == kRandomTree)
            parents[static_cast<size_t>(i)] = std::uniform_int_distribution<int>(0, i - 1)(random);
    }
    return parents;
}

// The same trees numbered in depth-first order, children in the order made:
// the order in which loading a scene makes its transforms, so that reading
// each transform in creation order runs through its root's arrays in order.
std::vector<int> DepthFirstParents(const std::vector<int>& parents)
{
    const size_t count = parents.size();
    std::vector<std::vector<int>> children(count);
    std::vector<int> pending;
    for (size_t i = count; i-- > 0;)
    {
        if (parents[i] < 0)
            pending.push_back(static_cast<int>(i));
        else
            children[static_cast<size_t>(parents[i])].push_back(static_cast<int>(i));
    }
    std::vector<int> placeOf(count, -1);
    std::vector<int> renumbered(count, -1);
    int next = 0;
    while (!pending.empty())
    {
        const size_t node = static_cast<size_t>(pending.back());
        pending.pop_back();
        placeOf[node] = next;
        renumbered[static_cast<size_t>(next++)] = parents[node] < 0 ? -1 : placeOf[static_cast<size_t>(parents[node])];
        // Lists were filled last child first, so the first child is popped first.
        pending.insert(pending.end(), children[node].begin(), children[node].end());
    }
    return renumbered;
}

enum Creation
{
    kCreatedByShape,
    kCreatedDepthFirst,
    // Every transform made as a root, then put under its parent in a random
    // order (each parent's children in theirs), as a game's SetParent calls
    // assemble a hierarchy at run time
    // (through the step of SetParent that moves the arrays), and never
    // ordered explicitly.
    kBuiltByReparenting,
};

class Hierarchy
{
public:
    explicit Hierarchy(Shape shape, Creation creation = kCreatedByShape)
    {
        const std::vector<int> parents =
            creation == kCreatedByShape ? ShapeParents(shape) : DepthFirstParents(ShapeParents(shape));
        m_Nodes.reserve(kNodeCount);
        const bool reparented = creation == kBuiltByReparenting;
        for (int parent : parents)
        {
            Transform* transform = ProduceObject<Transform>();
            transform->Reset();
            if (parent >= 0 && !reparented)
                SetParentInternal(*transform, m_Nodes[static_cast<size_t>(parent)]);
            transform->SetLocalRotation(kNodeRotation);
            m_Nodes.push_back(transform);
            if (parent < 0)
                m_Roots.push_back(transform);
        }
        if (reparented)
        {
            // The links come in a random order over the whole hierarchy,
            // but each parent takes its children in their order, so that the
            // tree is the loaded one: linked in a random order, the siblings
            // would be shuffled, and reads in creation order would then jump
            // through the arrays that follow the tree.
            std::vector<std::vector<int>> children(parents.size());
            for (size_t node = 0; node < parents.size(); ++node)
            {
                if (const int parent = parents[node]; parent >= 0)
                    children[static_cast<size_t>(parent)].push_back(static_cast<int>(node));
            }
            std::vector<int> order(parents.size());
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), std::mt19937(11));
            std::vector<size_t> linked(parents.size(), 0);
            for (int node : order)
            {
                if (const int parent = parents[static_cast<size_t>(node)]; parent >= 0)
                {
                    const size_t index = static_cast<size_t>(parent);
                    SetParentInternal(Node(children[index][linked[index]++]), &Node(parent));
                }
            }
            return;
        }
        // Built once and ordered once, as a loaded scene is before its first
        // frame; BM_OrderBuiltHierarchy measures this step.
        for (Transform* root : m_Roots)
            root->OrderHierarchy();
    }

    ~Hierarchy()
    {
        for (Transform* transform : m_Nodes)
            DestroySingleObject(transform);
    }

    // Every other transform gets a new position, different each frame;
    // silent changes are flushed unless the caller flushes them itself.
    // The position is made once, as the baseline makes it: made in the loop,
    // it was stored in two pieces and read back whole, and the failed store
    // forwarding held each read behind the previous node's missing stores.
    void MoveHalf(int frame, bool silently, bool flush = true)
    {
        const Vector3f position = MovedPosition(frame);
        for (size_t i = 0; i < m_Nodes.size(); i += 2)
        {
            if (silently)
                m_Nodes[i]->SetLocalPositionWithoutNotification(position);
            else
                m_Nodes[i]->SetLocalPosition(position);
        }
        if (silently && flush)
            FlushPendingChanges();
    }

    void FlushPendingChanges()
    {
        for (Transform* root : m_Roots)
            root->FlushPendingChanges();
    }

    // How the world matrices are brought up to date before they are read.
    enum Update
    {
        kWalkUpPerTransform,
        kPassPerRoot,
        kJobPerRoot,
    };

    // How they are read: through each Transform, or straight through each
    // root's arrays, as a consumer of whole hierarchies would.
    enum Read
    {
        kReadEachTransform,
        kReadThroughArrays,
    };

    float UpdateWorldMatrices(Update update = kWalkUpPerTransform, Read read = kReadEachTransform)
    {
        if (update == kPassPerRoot)
        {
            for (Transform* root : m_Roots)
                root->UpdateSubtreeWorldMatrices();
        }
        else if (update == kJobPerRoot)
        {
            JobFence fence;
            ScheduleWorldMatrixUpdates(fence, m_Roots.data(), static_cast<int>(m_Roots.size()));
            SyncJobFence(fence);
        }
        return read == kReadEachTransform ? ReadEachTransform() : ReadThroughArrays();
    }

    void Unorder()
    {
        for (Transform* root : m_Roots)
            root->GetChildrenInternal();
    }

    void Order()
    {
        for (Transform* root : m_Roots)
            root->OrderHierarchy();
    }

    Transform& Node(int index) const { return *m_Nodes[static_cast<size_t>(index)]; }
    CreationOrderFloor MakeFloor() const { return CreationOrderFloor(m_Nodes, m_Roots); }

private:
    // As in the baseline's reads, only the summed element of each matrix is
    // loaded: the cached read hands its matrix to nothing but the caller.
    // The reads are functions of their own, as a consumer's loop would be and
    // as the baseline's are: inlined into the benchmark's frame, the running
    // sum was kept in a general register across the rarely taken recompute
    // call and moved to and from an SSE register on every node.
    [[gnu::noinline]] float ReadEachTransform()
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

    [[gnu::noinline]] float ReadThroughArrays() const
    {
        float sum = 0.0f;
        for (const Transform* root : m_Roots)
        {
            const TransformHierarchyArrays& arrays = root->GetHierarchyArrays();
            for (int i = 0; i < arrays.GetCount(); ++i)
            {
                const Matrix4x4f copy = arrays.m_WorldMatrices[i];
                sum += copy.m_Data[12];
            }
        }
        return sum;
    }

    std::vector<Transform*> m_Nodes;
    std::vector<Transform*> m_Roots;
};

// Subtrees from the middle of the creation order moved under an early node
// before the frames, as a game's SetParent calls move them at run time.
constexpr int kFarMoves = 16;

void RunFrames(benchmark::State& state, bool silently, Hierarchy::Update update = Hierarchy::kWalkUpPerTransform,
               Hierarchy::Read read = Hierarchy::kReadEachTransform, Creation creation = kCreatedByShape,
               int farMoves = 0)
{
    Hierarchy hierarchy(static_cast<Shape>(state.range(0)), creation);
    for (int move = 0; move < farMoves; ++move)
        SetParent(hierarchy.Node(kNodeCount / 2 + 500 + 7 * move), &hierarchy.Node(1), false);
    // What reparenting left unordered, the first frame's flush orders (a
    // quarter to half a second for a million nodes, BM_FirstFrame*): the
    // rows time the frames after it.
    if (creation == kBuiltByReparenting)
        hierarchy.MoveHalf(0, silently);
    hierarchy.UpdateWorldMatrices();
    int frame = 0;
    for (auto _ : state)
    {
        hierarchy.MoveHalf(++frame, silently);
        benchmark::DoNotOptimize(hierarchy.UpdateWorldMatrices(update, read));
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

// The batched frame with one pass, read through the arrays, timed phase by
// phase: milliseconds per frame for the silent sets, the flush, the pass
// and the reads.
void BM_FrameWithBatchedChangesInPhases(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Hierarchy hierarchy(static_cast<Shape>(state.range(0)));
    hierarchy.UpdateWorldMatrices();
    int frame = 0;
    double milliseconds[4] = {0.0, 0.0, 0.0, 0.0};
    for (auto _ : state)
    {
        Clock::time_point marks[5];
        marks[0] = Clock::now();
        hierarchy.MoveHalf(++frame, true, false);
        marks[1] = Clock::now();
        hierarchy.FlushPendingChanges();
        marks[2] = Clock::now();
        hierarchy.UpdateWorldMatrices(Hierarchy::kPassPerRoot, Hierarchy::kReadThroughArrays);
        marks[3] = Clock::now();
        benchmark::DoNotOptimize(
            hierarchy.UpdateWorldMatrices(Hierarchy::kWalkUpPerTransform, Hierarchy::kReadThroughArrays));
        marks[4] = Clock::now();
        for (int phase = 0; phase < 4; ++phase)
            milliseconds[phase] += std::chrono::duration<double, std::milli>(marks[phase + 1] - marks[phase]).count();
    }
    const double frames = static_cast<double>(state.iterations());
    const char* names[4] = {"set", "flush", "pass", "read"};
    for (int phase = 0; phase < 4; ++phase)
        state.counters[names[phase]] = milliseconds[phase] / frames;
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

Transform& RootOf(Transform& transform)
{
    Transform* root = &transform;
    while (Transform* parent = root->GetParent())
        root = parent;
    return *root;
}

// A subtree from the middle of the creation order (a leaf of a fan, the
// lower half of a chain, a small subtree of the random tree) moved back and
// forth between its parent and an early node, each move followed by what
// the next pass does first: making the arrays of the roots concerned fit for
// a pass over them, which orders them once the moves have left enough
// holes (the time of those orderings is spread over the moves). Its floor
// makes the same moves in the same hierarchy with its arrays left unordered
// and never ordered: the re-linking and the messages alone. Beside them,
// BM_OrderBuiltHierarchy orders the same hierarchies from their child lists.
void RunSubtreeMoves(benchmark::State& state, bool arraysFollow)
{
    Hierarchy hierarchy(static_cast<Shape>(state.range(0)));
    if (!arraysFollow)
        hierarchy.Unorder();
    Transform& moved = hierarchy.Node(kNodeCount / 2 + 500);
    Transform* parents[2] = {moved.GetParent(), &hierarchy.Node(1)};
    int move = 0;
    for (auto _ : state)
    {
        SetParent(moved, parents[++move & 1], false);
        if (arraysFollow)
        {
            for (Transform* parent : parents)
                TransformHierarchyArrays::OrderForPass(RootOf(*parent));
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MoveSubtreeAndOrder(benchmark::State& state) { RunSubtreeMoves(state, true); }
void BM_MoveSubtreeFloorArraysUnordered(benchmark::State& state) { RunSubtreeMoves(state, false); }

void BM_FrameWithBatchedChanges(benchmark::State& state) { RunFrames(state, true); }
void BM_FrameWithBatchedChangesAndOnePass(benchmark::State& state) { RunFrames(state, true, Hierarchy::kPassPerRoot); }
void BM_FrameWithBatchedChangesAndJobs(benchmark::State& state) { RunFrames(state, true, Hierarchy::kJobPerRoot); }
void BM_FrameWithBatchedChangesAndJobsReadThroughArrays(benchmark::State& state)
{
    RunFrames(state, true, Hierarchy::kJobPerRoot, Hierarchy::kReadThroughArrays);
}
void BM_FrameWithImmediateChanges(benchmark::State& state) { RunFrames(state, false); }
// The frames with one pass and with jobs after subtrees were moved far in
// the arrays, beside the same frames without the moves.
void BM_FrameWithBatchedChangesAndOnePassAfterFarMoves(benchmark::State& state)
{
    RunFrames(state, true, Hierarchy::kPassPerRoot, Hierarchy::kReadEachTransform, kCreatedByShape, kFarMoves);
}
void BM_FrameWithBatchedChangesAndJobsAfterFarMoves(benchmark::State& state)
{
    RunFrames(state, true, Hierarchy::kJobPerRoot, Hierarchy::kReadEachTransform, kCreatedByShape, kFarMoves);
}

void BM_FrameWithBatchedChangesAndOnePassReadThroughArrays(benchmark::State& state)
{
    RunFrames(state, true, Hierarchy::kPassPerRoot, Hierarchy::kReadThroughArrays);
}

// The matrices are made valid by a walk up from each transform or, as a
// frame does before anything reads them, by one pass per root.
void RunReads(benchmark::State& state, Hierarchy::Read read, Creation creation = kCreatedByShape,
              Hierarchy::Update update = Hierarchy::kWalkUpPerTransform)
{
    Hierarchy hierarchy(static_cast<Shape>(state.range(0)), creation);
    hierarchy.UpdateWorldMatrices(update);
    for (auto _ : state)
        benchmark::DoNotOptimize(hierarchy.UpdateWorldMatrices(Hierarchy::kWalkUpPerTransform, read));
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

void BM_WorldMatricesAllValid(benchmark::State& state) { RunReads(state, Hierarchy::kReadEachTransform); }
void BM_WorldMatricesAllValidThroughArrays(benchmark::State& state) { RunReads(state, Hierarchy::kReadThroughArrays); }
void BM_WorldMatricesAllValidCreatedDepthFirst(benchmark::State& state)
{
    RunReads(state, Hierarchy::kReadEachTransform, kCreatedDepthFirst);
}
void BM_WorldMatricesAllValidAfterPass(benchmark::State& state)
{
    RunReads(state, Hierarchy::kReadEachTransform, kCreatedByShape, Hierarchy::kPassPerRoot);
}
void BM_WorldMatricesAllValidAfterPassCreatedDepthFirst(benchmark::State& state)
{
    RunReads(state, Hierarchy::kReadEachTransform, kCreatedDepthFirst, Hierarchy::kPassPerRoot);
}
void BM_FrameWithBatchedChangesAndOnePassCreatedDepthFirst(benchmark::State& state)
{
    RunFrames(state, true, Hierarchy::kPassPerRoot, Hierarchy::kReadEachTransform, kCreatedDepthFirst);
}

// A hierarchy put together by SetParent calls beside the same one loaded
// (BM_FrameWithBatchedChanges*CreatedDepthFirst, its floor): a frame read
// through each transform, and one with a pass per root.
void BM_FrameWithBatchedChangesBuiltByReparenting(benchmark::State& state)
{
    RunFrames(state, true, Hierarchy::kWalkUpPerTransform, Hierarchy::kReadEachTransform, kBuiltByReparenting);
}
void BM_FrameWithBatchedChangesCreatedDepthFirst(benchmark::State& state)
{
    RunFrames(state, true, Hierarchy::kWalkUpPerTransform, Hierarchy::kReadEachTransform, kCreatedDepthFirst);
}
void BM_FrameWithBatchedChangesAndOnePassBuiltByReparenting(benchmark::State& state)
{
    RunFrames(state, true, Hierarchy::kPassPerRoot, Hierarchy::kReadEachTransform, kBuiltByReparenting);
}

// The first frame of a hierarchy put together by SetParent calls, which
// orders what the links left unordered, beside the first frame of the same
// hierarchy loaded with its arrays unordered (its floor: the ordering
// itself is unavoidable). Each repetition builds the hierarchy anew outside
// the timing.
void RunFirstFrame(benchmark::State& state, Creation creation)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto hierarchy = std::make_unique<Hierarchy>(static_cast<Shape>(state.range(0)), creation);
        if (creation != kBuiltByReparenting)
            hierarchy->Unorder();
        state.ResumeTiming();
        hierarchy->MoveHalf(0, true);
        benchmark::DoNotOptimize(hierarchy->UpdateWorldMatrices());
        state.PauseTiming();
        hierarchy.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

void BM_FirstFrameBuiltByReparenting(benchmark::State& state) { RunFirstFrame(state, kBuiltByReparenting); }
void BM_FirstFrameCreatedDepthFirstUnordered(benchmark::State& state) { RunFirstFrame(state, kCreatedDepthFirst); }

// Rebuilding every root's arrays from its tree, as after loading or after
// the tree changed.
void BM_OrderBuiltHierarchy(benchmark::State& state)
{
    Hierarchy hierarchy(static_cast<Shape>(state.range(0)));
    for (auto _ : state)
    {
        hierarchy.Unorder();
        hierarchy.Order();
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

// The baseline's frame recomputes every world matrix, moved or not.
void BM_FlatBaselineFrame(benchmark::State& state)
{
    FlatHierarchyBaseline flat(ShapeParents(static_cast<Shape>(state.range(0))), kNodeRotation);
    flat.UpdateWorldMatrices();
    int frame = 0;
    for (auto _ : state)
    {
        flat.MoveHalf(++frame);
        benchmark::DoNotOptimize(flat.UpdateWorldMatrices());
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

void BM_FlatBaselineReads(benchmark::State& state)
{
    FlatHierarchyBaseline flat(ShapeParents(static_cast<Shape>(state.range(0))), kNodeRotation);
    flat.UpdateWorldMatrices();
    for (auto _ : state)
        benchmark::DoNotOptimize(flat.ReadWorldMatrices());
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

// The floor under the silent sets (milliseconds per frame, as the phases'
// set counter) and under the reads through each transform (reads per
// second, as BM_WorldMatricesAllValid), in the shapes' creation order,
// from a dense list of places or through each transform.
void RunFloorSets(benchmark::State& state, bool throughTransforms)
{
    const Hierarchy hierarchy(static_cast<Shape>(state.range(0)));
    CreationOrderFloor floor = hierarchy.MakeFloor();
    int frame = 0;
    for (auto _ : state)
    {
        if (throughTransforms)
            floor.MoveHalfThroughTransforms(++frame);
        else
            floor.MoveHalf(++frame);
        benchmark::ClobberMemory();
    }
}

void RunFloorReads(benchmark::State& state, bool throughTransforms)
{
    const Hierarchy hierarchy(static_cast<Shape>(state.range(0)));
    const CreationOrderFloor floor = hierarchy.MakeFloor();
    for (auto _ : state)
        benchmark::DoNotOptimize(throughTransforms ? floor.ReadWorldMatricesThroughTransforms()
                                                   : floor.ReadWorldMatrices());
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

void BM_FloorSetsInCreationOrder(benchmark::State& state) { RunFloorSets(state, false); }
void BM_FloorSetsThroughTransforms(benchmark::State& state) { RunFloorSets(state, true); }
void BM_FloorReadsInCreationOrder(benchmark::State& state) { RunFloorReads(state, false); }
void BM_FloorReadsThroughTransforms(benchmark::State& state) { RunFloorReads(state, true); }

void Shapes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("shape")->Arg(kDeepChains)->Arg(kWideFans)->Arg(kRandomTree)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FrameWithBatchedChanges)->Apply(Shapes);
BENCHMARK(BM_FrameWithBatchedChangesAndOnePass)->Apply(Shapes);
BENCHMARK(BM_FrameWithBatchedChangesAndJobs)->Apply(Shapes)->UseRealTime();
BENCHMARK(BM_FrameWithBatchedChangesAndOnePassReadThroughArrays)->Apply(Shapes);
BENCHMARK(BM_FrameWithBatchedChangesAndJobsReadThroughArrays)->Apply(Shapes)->UseRealTime();
BENCHMARK(BM_FrameWithImmediateChanges)->Apply(Shapes);
BENCHMARK(BM_FrameWithBatchedChangesAndOnePassAfterFarMoves)->Apply(Shapes);
BENCHMARK(BM_FrameWithBatchedChangesAndJobsAfterFarMoves)->Apply(Shapes)->UseRealTime();
BENCHMARK(BM_WorldMatricesAllValid)->Apply(Shapes);
BENCHMARK(BM_WorldMatricesAllValidThroughArrays)->Apply(Shapes);
BENCHMARK(BM_WorldMatricesAllValidCreatedDepthFirst)->Apply(Shapes);
BENCHMARK(BM_WorldMatricesAllValidAfterPass)->Apply(Shapes);
BENCHMARK(BM_WorldMatricesAllValidAfterPassCreatedDepthFirst)->Apply(Shapes);
BENCHMARK(BM_FrameWithBatchedChangesAndOnePassCreatedDepthFirst)->Apply(Shapes);
BENCHMARK(BM_FrameWithBatchedChangesBuiltByReparenting)->Apply(Shapes);
BENCHMARK(BM_FrameWithBatchedChangesCreatedDepthFirst)->Apply(Shapes);
BENCHMARK(BM_FrameWithBatchedChangesAndOnePassBuiltByReparenting)->Apply(Shapes);
BENCHMARK(BM_FirstFrameBuiltByReparenting)->Apply(Shapes)->Iterations(1);
BENCHMARK(BM_FirstFrameCreatedDepthFirstUnordered)->Apply(Shapes)->Iterations(1);
BENCHMARK(BM_OrderBuiltHierarchy)->Apply(Shapes);
BENCHMARK(BM_FrameWithBatchedChangesInPhases)->Apply(Shapes);
BENCHMARK(BM_MoveSubtreeAndOrder)->Apply(Shapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveSubtreeFloorArraysUnordered)->Apply(Shapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatBaselineFrame)->Apply(Shapes);
BENCHMARK(BM_FlatBaselineReads)->Apply(Shapes);
BENCHMARK(BM_FloorSetsInCreationOrder)->Apply(Shapes);
BENCHMARK(BM_FloorSetsThroughTransforms)->Apply(Shapes);
BENCHMARK(BM_FloorReadsInCreationOrder)->Apply(Shapes);
BENCHMARK(BM_FloorReadsThroughTransforms)->Apply(Shapes);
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
    CreateJobQueue();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    DestroyJobQueue();

    Object::RunCleanupCallbacks();
    StopRuntime();
    return 0;
}
