// Global skeleton poses from local ones: a parent's scale, rotation and
// translation carried down a chain, the same answer computed in place, and
// nodes whose parent does not come first left as they are.
#include <gtest/gtest.h>

#include "Runtime/Animation/Kinetra/Skeleton.h"

namespace
{
using kinetra::math::xform;

class GlobalSkeletonPose : public testing::Test
{
protected:
    // A skeleton of the given parents (node 0 the root) with a local pose:
    // the root moved and turned a quarter about z, every node one unit along
    // x from its parent and scaled by 2.
    void Build(std::initializer_list<int32_t> parents)
    {
        m_Skeleton = kinetra::CreateSkeleton(static_cast<uint32_t>(parents.size()), 0, m_Arena);
        ASSERT_NE(nullptr, m_Skeleton);
        uint32_t node = 0;
        for (int32_t parent : parents)
            m_Skeleton->m_Node[node++].m_ParentId = parent;
        m_Local = kinetra::CreateSkeletonPose(*m_Skeleton, m_Arena);
        m_Global = kinetra::CreateSkeletonPose(*m_Skeleton, m_Arena);
        ASSERT_TRUE(m_Local != nullptr && m_Global != nullptr);
        const float half = 0.70710678f;
        for (xform& x : m_Local->m_X)
        {
            x.t = {1.0f, 0.0f, 0.0f, 0.0f};
            x.s = {2.0f, 2.0f, 2.0f, 1.0f};
        }
        m_Local->m_X[0].t = {5.0f, 0.0f, 0.0f, 0.0f};
        m_Local->m_X[0].q = {0.0f, 0.0f, half, half};
    }

    static void ExpectTransform(const xform& x, float tx, float ty, float scale)
    {
        EXPECT_NEAR(tx, x.t.x, 1e-5f);
        EXPECT_NEAR(ty, x.t.y, 1e-5f);
        EXPECT_NEAR(0.0f, x.t.z, 1e-5f);
        EXPECT_NEAR(scale, x.s.x, 1e-5f);
        EXPECT_NEAR(0.70710678f, x.q.z, 1e-5f);
        EXPECT_NEAR(0.70710678f, x.q.w, 1e-5f);
    }

    kinetra::memory::ChainedAllocator m_Arena{4096};
    kinetra::Skeleton* m_Skeleton = nullptr;
    kinetra::SkeletonPose* m_Local = nullptr;
    kinetra::SkeletonPose* m_Global = nullptr;
};

TEST_F(GlobalSkeletonPose, AChainCarriesItsParentsScaleRotationAndTranslation)
{
    Build({-1, 0, 1});
    kinetra::SkeletonPoseComputeGlobal(*m_Skeleton, *m_Local, *m_Global);
    ExpectTransform(m_Global->m_X[0], 5.0f, 0.0f, 2.0f);
    // One unit along x scaled by 2 and turned onto y.
    ExpectTransform(m_Global->m_X[1], 5.0f, 2.0f, 4.0f);
    ExpectTransform(m_Global->m_X[2], 5.0f, 6.0f, 8.0f);

    // In place, each parent is already global when its child is reached.
    kinetra::SkeletonPoseComputeGlobal(*m_Skeleton, *m_Local, *m_Local);
    for (uint32_t node = 0; node < 3; ++node)
    {
        EXPECT_NEAR(m_Global->m_X[node].t.y, m_Local->m_X[node].t.y, 1e-5f) << node;
        EXPECT_NEAR(m_Global->m_X[node].s.x, m_Local->m_X[node].s.x, 1e-5f) << node;
    }
}

TEST_F(GlobalSkeletonPose, ANodeWhoseParentDoesNotComeFirstKeepsItsLocalTransform)
{
    Build({-1, 2, 1, 9, -4});
    kinetra::SkeletonPoseComputeGlobal(*m_Skeleton, *m_Local, *m_Global);
    for (uint32_t node : {1u, 3u, 4u})
    {
        EXPECT_EQ(1.0f, m_Global->m_X[node].t.x) << node;
        EXPECT_EQ(2.0f, m_Global->m_X[node].s.x) << node;
    }
    // Node 2's parent, node 1, came first: it is placed under it.
    EXPECT_NEAR(3.0f, m_Global->m_X[2].t.x, 1e-5f);
}
}  // namespace
