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
// with the one the walk up leaves in a forest prepared the same way.
void ExpectTheWalkUpsCacheFromEachStart(const std::function<void(Forest&)>& update)
{
    for (const StartingState& state : kStartingStates)
    {
        SCOPED_TRACE(state.name);
        Forest reference;
        state.prepare(reference);
        const std::vector<CachedMatrix> expected = reference.ComputeEach();
        Forest forest;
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

TEST_P(TransformUpdateJobs, EachRootIsUpdatedByItsJob)
{
    ExpectTheWalkUpsCacheFromEachStart(
        [](Forest& forest)
        {
            JobFence fence;
            ScheduleWorldMatrixUpdates(fence, forest.roots.data(), static_cast<int>(forest.roots.size()));
            SyncJobFence(fence);
        });
}

INSTANTIATE_FOR_WORKER_COUNTS(TransformUpdateJobs);
