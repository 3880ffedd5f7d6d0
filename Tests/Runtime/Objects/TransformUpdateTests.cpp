// The batched world-matrix pass and its job form: the same matrices and type
// bits, to the bit, as the per-transform cached walk, whatever was valid before.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Objects/TransformUpdate.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

namespace
{
constexpr int kChainLength = 40;
constexpr int kRootCount = 3;

struct CachedMatrix
{
    Matrix4x4f matrix;
    uint8_t bits;
};

// Per root: a 40-deep chain with a branch of two under every fifth level;
// mirrored, uniform and non-uniform scales along the way.
class Forest
{
public:
    // Each transform's parent by index (-1 for a root), parents first.
    explicit Forest(const std::vector<int>& parents)
    {
        for (size_t i = 0; i < parents.size(); ++i)
        {
            Transform* parent = parents[i] < 0 ? nullptr : all[static_cast<size_t>(parents[i])];
            Transform& transform = Add(parent, static_cast<int>(i % 97));
            if (parent == nullptr)
                roots.push_back(&transform);
        }
    }
    Forest()
    {
        for (int root = 0; root < kRootCount; ++root)
        {
            Transform* parent = nullptr;
            for (int level = 0; level < kChainLength; ++level)
            {
                Transform& link = Add(parent, level + root);
                if (parent == nullptr)
                    roots.push_back(&link);
                if (level % 5 == 2)
                    Add(&Add(&link, level * 3), level * 7);
                parent = &link;
            }
        }
    }
    ~Forest()
    {
        for (Transform* transform : all)
            DestroySingleObject(transform);
    }

    std::vector<CachedMatrix> ComputeEach()
    {
        std::vector<CachedMatrix> matrices(all.size());
        for (size_t i = 0; i < all.size(); ++i)
            matrices[i].bits = all[i]->CalculateLocalToWorldMatrixCached(matrices[i].matrix);
        return matrices;
    }

    void InvalidateAll()
    {
        for (Transform* root : roots)
            root->InvalidateCachedMatrices();
    }

    std::vector<Transform*> all;
    std::vector<Transform*> roots;

private:
    Transform& Add(Transform* parent, int seed)
    {
        Transform& transform = *ProduceObject<Transform>();
        transform.Reset();
        if (parent != nullptr)
            SetParentInternal(transform, parent);
        const float f = static_cast<float>(seed);
        transform.SetLocalPosition(Vector3f(0.1f * f, 1.0f, -0.25f * f));
        transform.SetLocalRotation(NormalizeSafe(Quaternionf(0.03f * static_cast<float>(seed % 4), 0.05f, 0.0f, 1.0f)));
        const Vector3f scales[] = {{1.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, 1.0f}, {1.1f, 1.1f, 1.1f}, {1.2f, 0.9f, 1.0f}};
        transform.SetLocalScale(scales[seed % 4]);
        all.push_back(&transform);
        return transform;
    }
};

void ExpectSameCache(const std::vector<CachedMatrix>& expected, Forest& forest)
{
    for (size_t i = 0; i < forest.all.size(); ++i)
    {
        SCOPED_TRACE(i);
        Transform& transform = *forest.all[i];
        ASSERT_TRUE(transform.HasValidMatrix());
        Matrix4x4f matrix;
        EXPECT_EQ(expected[i].bits, transform.CalculateLocalToWorldMatrixCached(matrix));
        EXPECT_EQ(0, std::memcmp(&expected[i].matrix, &matrix, sizeof(matrix)));
    }
}

// What is valid before the pass.
struct StartingState
{
    const char* name;
    std::function<void(Forest&)> prepare;
};

const StartingState kStartingStates[] = {
    {"AllInvalid", [](Forest& forest) { forest.InvalidateAll(); }},
    // Valid below invalid ancestors, as the deep walk leaves them.
    {"DeepWalked",
     [](Forest& forest)
     {
         forest.InvalidateAll();
         Matrix4x4f unused;
         CalculateLocalToWorldMatrixDeep(*forest.all[forest.all.size() / 2], unused);
         forest.all.back()->CalculateLocalToWorldMatrixCached(unused);
     }},
    {"OneLeafChanged",
     [](Forest& forest)
     {
         forest.ComputeEach();
         forest.all.back()->SetLocalPositionWithoutNotification(Vector3f(3.0f, 0.0f, 0.0f));
         forest.roots.back()->FlushPendingChanges();
     }},
};

// Runs the update on a forest in each starting state and compares its cache
// with the one the walk up leaves in a forest prepared the same way; the
// default forest unless parents are given.
void ExpectTheWalkUpsCacheFromEachStart(const std::function<void(Forest&)>& update,
                                        const std::vector<int>& parents = {})
{
    for (const StartingState& state : kStartingStates)
    {
        SCOPED_TRACE(state.name);
        Forest reference = parents.empty() ? Forest() : Forest(parents);
        state.prepare(reference);
        const std::vector<CachedMatrix> expected = reference.ComputeEach();
        Forest forest = parents.empty() ? Forest() : Forest(parents);
        state.prepare(forest);
        update(forest);
        ExpectSameCache(expected, forest);
    }
}
}  // namespace

TEST(TransformUpdate, ThePassCachesWhatTheWalkUpWould)
{
    ExpectTheWalkUpsCacheFromEachStart(
        [](Forest& forest)
        {
            for (Transform* root : forest.roots)
                root->UpdateSubtreeWorldMatrices();
        });
}

using TransformUpdateJobs = JobQueueWorkers;

namespace
{
// Whether a root was one job or cut into ranges, its arrays end marked all
// valid, so that reads skip the nodes' states.
void UpdateAsJobs(Forest& forest)
{
    JobFence fence;
    ScheduleWorldMatrixUpdates(fence, forest.roots.data(), static_cast<int>(forest.roots.size()));
    SyncJobFence(fence);
    for (Transform* root : forest.roots)
        EXPECT_TRUE(root->GetHierarchyArrays().AllMatricesValid());
}
}  // namespace

TEST_P(TransformUpdateJobs, EachRootIsUpdatedByItsJob)
{
    ExpectTheWalkUpsCacheFromEachStart(UpdateAsJobs);
}

// Hierarchies large enough to be cut into ranges: a fan of 3,000 pairs and a
// chain of 3,000 with a fan of 2,000 at its end, whose top is passed level by
// level before the ranges below it.
TEST_P(TransformUpdateJobs, LargeHierarchiesCutIntoRangesCacheWhatTheWalkUpWould)
{
    std::vector<int> parents = {-1};
    for (int i = 0; i < 3000; ++i)
    {
        parents.push_back(0);
        parents.push_back(static_cast<int>(parents.size()) - 1);
    }
    const int chainRoot = static_cast<int>(parents.size());
    parents.push_back(-1);
    for (int i = 1; i < 3000; ++i)
        parents.push_back(static_cast<int>(parents.size()) - 1);
    const int chainEnd = static_cast<int>(parents.size()) - 1;
    for (int i = 0; i < 2000; ++i)
        parents.push_back(chainEnd);
    ASSERT_EQ(chainRoot + 5000, static_cast<int>(parents.size()));
    ExpectTheWalkUpsCacheFromEachStart(UpdateAsJobs, parents);
}

INSTANTIATE_FOR_WORKER_COUNTS(TransformUpdateJobs);
