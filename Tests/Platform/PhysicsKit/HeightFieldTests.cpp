// The kit's height field over its 32-bit sample words: the cell split the
// tessellation bit selects, as a downward ray sees it, rays of any length
// and slant finding the same surface, the refusal of mixed
// bits and of bad descriptions, and the values it keeps without using.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using physx::PX_MAX_F32;
using physx::PxHeightFieldSample;

constexpr float kRayHeight = 100.0f;
constexpr float kHitTolerance = 1e-3f;

uint32_t SampleWord(int16_t height, bool tessellated)
{
    return static_cast<uint16_t>(height) | (tessellated ? PxHeightFieldSample::kTessellationBit : 0u);
}

physx::PxHeightFieldDesc Describe(const std::vector<uint32_t>& words, uint32_t rows, uint32_t columns)
{
    physx::PxHeightFieldDesc desc;
    desc.nbRows = rows;
    desc.nbColumns = columns;
    desc.samples.data = words.data();
    desc.samples.stride = sizeof(uint32_t);
    return desc;
}

// One 2 × 2 field on a static actor in the scene, its far corner raised.
class KitHeightField : public testing::Test
{
protected:
    void Build(bool tessellated)
    {
        // Row-major: (row, column) is element row * 2 + column; (1, 1) is high.
        const std::vector<uint32_t> words = {SampleWord(0, tessellated), SampleWord(0, tessellated),
                                             SampleWord(0, tessellated), SampleWord(kCornerHeight, tessellated)};
        m_Field = gPhysicsSDK->createHeightField(Describe(words, 2, 2));
        ASSERT_NE(nullptr, m_Field);
        m_Actor = gPhysicsSDK->createRigidStatic(physx::PxTransform());
        physx::PxMaterial* material = nullptr;
        gPhysicsSDK->getMaterials(&material, 1, 0);
        ASSERT_NE(nullptr, m_Actor->createShape(physx::PxHeightFieldGeometry(m_Field, kHeightScale, 1.0f, 1.0f),
                                                &material, 1, physx::PxShapeFlag::eSCENE_QUERY_SHAPE));
        gPhysicsScene->addActor(*m_Actor);
    }
    void TearDown() override
    {
        if (m_Actor != nullptr)
            m_Actor->release();
        if (m_Field != nullptr)
            m_Field->release();
    }
    float HitHeight(float x, float z, float length = 2.0f * kRayHeight)
    {
        physx::PxRaycastBuffer hit;
        if (!gPhysicsScene->raycast(physx::PxVec3(x, kRayHeight, z), physx::PxVec3(0.0f, -1.0f, 0.0f), length, hit) ||
            !hit.hasBlock)
            return -1.0f;
        return kRayHeight - hit.block.distance;
    }

    static constexpr int16_t kCornerHeight = 1000;
    static constexpr float kHeightScale = 0.01f;
    physx::PxHeightField* m_Field = nullptr;
    physx::PxRigidStatic* m_Actor = nullptr;
};

TEST_F(KitHeightField, TheTessellationBitSplitsEachCellFromItsFirstCorner)
{
    Build(true);
    // (0.6, 0.2) lies in the triangle (0, 0), (1, 0), (1, 1): 0.2 of the corner's 10.
    EXPECT_NEAR(2.0f, HitHeight(0.6f, 0.2f), kHitTolerance);
    EXPECT_NEAR(2.0f, HitHeight(0.2f, 0.6f), kHitTolerance);
}

TEST_F(KitHeightField, WithoutTheBitEachCellIsSplitTheOtherWay)
{
    Build(false);
    // (0.6, 0.2) lies in the flat triangle (0, 0), (1, 0), (0, 1).
    EXPECT_NEAR(0.0f, HitHeight(0.6f, 0.2f), kHitTolerance);
}

// Only the stretch of a ray inside the field's box is walked cell by cell,
// so a ray of unbounded length returns, and the distance still counts from
// the ray's own origin wherever it starts and however it slants.
TEST_F(KitHeightField, RaysOfAnyLengthAndSlantFindTheSurfaceAtTheirOwnDistance)
{
    Build(true);
    EXPECT_NEAR(2.0f, HitHeight(0.6f, 0.2f, PX_MAX_F32), kHitTolerance);
    EXPECT_EQ(-1.0f, HitHeight(0.6f, 0.2f, kRayHeight - 11.0f)) << "a ray ending above the field's box";
    EXPECT_EQ(-1.0f, HitHeight(1.6f, 0.2f, PX_MAX_F32)) << "a ray passing beside the field";
    const struct
    {
        physx::PxVec3 origin;
        physx::PxVec3 target;  // a point on the surface
    } rays[] = {
        {{-50.0f, 40.0f, 0.2f}, {0.6f, 2.0f, 0.2f}},  // from far outside, slanting down across the box
        {{0.6f, 0.5f, 0.2f}, {0.6f, 2.0f, 0.2f}},  // from inside the box below the surface, upwards
        {{0.2f, 9.0f, 0.2f}, {0.5f, 5.0f, 0.5f}},  // from inside the box, slanting
    };
    for (const auto& ray : rays)
    {
        const float dx = ray.target.x - ray.origin.x, dy = ray.target.y - ray.origin.y,
                    dz = ray.target.z - ray.origin.z;
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        const physx::PxVec3 direction(dx / length, dy / length, dz / length);
        physx::PxRaycastBuffer hit;
        ASSERT_TRUE(gPhysicsScene->raycast(ray.origin, direction, PX_MAX_F32, hit) && hit.hasBlock);
        EXPECT_NEAR(length, hit.block.distance, kHitTolerance);
        EXPECT_NEAR(ray.target.y, hit.block.position.y, kHitTolerance);
    }
}

TEST_F(KitHeightField, KeepsItsSamplesThicknessAndEdgeThreshold)
{
    const std::vector<uint32_t> words = {SampleWord(-3, true), SampleWord(7, true), SampleWord(32766, true),
                                         SampleWord(1, true)};
    physx::PxHeightFieldDesc desc = Describe(words, 2, 2);
    desc.thickness = -2.5f;
    desc.convexEdgeThreshold = 4.0f;
    m_Field = gPhysicsSDK->createHeightField(desc);
    ASSERT_NE(nullptr, m_Field);
    EXPECT_EQ(-3.0f, m_Field->getHeight(0, 0));
    EXPECT_EQ(7.0f, m_Field->getHeight(0, 1));
    EXPECT_EQ(32766.0f, m_Field->getHeight(1, 0));
    EXPECT_EQ(-2.5f, m_Field->getThickness());
    EXPECT_EQ(4.0f, m_Field->getConvexEdgeThreshold());
}

TEST(KitHeightFieldRefusals, BadDescriptionsAndMixedBitsAreInvalidParameters)
{
    const std::vector<uint32_t> mixed = {SampleWord(0, true), SampleWord(0, false), SampleWord(0, true),
                                         SampleWord(0, true)};
    const std::vector<uint32_t> even(4, SampleWord(0, true));
    struct Case
    {
        const char* what;
        physx::PxHeightFieldDesc desc;
        const char* message;
    } cases[] = {
        {"mixed bits", Describe(mixed, 2, 2), "tessellation bits differ"},
        {"one row", Describe(even, 1, 4), "desc.isValid() failed"},
        {"no samples", Describe(even, 2, 2), "desc.isValid() failed"},
        {"short stride", Describe(even, 2, 2), "desc.isValid() failed"},
    };
    cases[2].desc.samples.data = nullptr;
    cases[3].desc.samples.stride = 2;
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(nullptr, gPhysicsSDK->createHeightField(c.desc)) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
    }
}
}  // namespace

namespace
{
// A body that falls onto a field stops on its surface, not on what lies below.
TEST(KitHeightFieldContacts, ABallDroppedOnAFlatFieldRestsOnItsSurface)
{
    const std::vector<uint32_t> words(4, SampleWord(100, true));
    physx::PxHeightField* field = gPhysicsSDK->createHeightField(Describe(words, 2, 2));
    ASSERT_NE(nullptr, field);
    physx::PxMaterial* material = nullptr;
    gPhysicsSDK->getMaterials(&material, 1, 0);
    physx::PxRigidStatic* ground = gPhysicsSDK->createRigidStatic(physx::PxTransform());
    ASSERT_NE(nullptr, ground->createShape(physx::PxHeightFieldGeometry(field, 0.01f, 4.0f, 4.0f), &material, 1,
                                           physx::PxShapeFlag::eSIMULATION_SHAPE));
    physx::PxRigidDynamic* ball =
        gPhysicsSDK->createRigidDynamic(physx::PxTransform(physx::PxVec3(2.0f, 2.0f, 2.0f), physx::PxQuat(0, 0, 0, 1)));
    ASSERT_NE(nullptr,
              ball->createShape(physx::PxSphereGeometry(0.25f), &material, 1, physx::PxShapeFlag::eSIMULATION_SHAPE));
    gPhysicsScene->addActor(*ground);
    gPhysicsScene->addActor(*ball);
    ground->setGlobalPose(physx::PxTransform(physx::PxVec3(-1.0f, 0.0f, 1.0f), physx::PxQuat(0, 0, 0, 1)), true);
    for (int step = 0; step < 120; ++step)
    {
        gPhysicsScene->simulate(1.0f / 60.0f);
        gPhysicsScene->fetchResults(true);
    }
    EXPECT_NEAR(1.25f, ball->getGlobalPose().p.y, 0.01f);
    ball->release();
    ground->release();
    field->release();
}
}  // namespace
