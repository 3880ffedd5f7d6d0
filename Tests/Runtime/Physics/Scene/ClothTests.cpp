// The Cloth component over the real kit: creation from the renderer's mesh
// and its failures, the range-checked parameters, the skinning hand-over's
// constraints and teleport, the write-back, the colliders, the random
// acceleration and the cloth scene's life in the frame's cloth step.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CookingFixture.h"
#include "Platform/PhysicsKit/PxCloth.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Runs Cloth components on a small grid mesh and checks both the component and the PxCloth it
// creates. The tests play the frame's part by hand: UpdateForFrame advances the blend weight and
// sets the acceleration, SetUpSkinning hands over the skinned vertices and builds the constraints,
// and the write-back mixes simulated positions into that same buffer. The buffer therefore has to
// stay alive until the write-back, which is called directly or happens within the manager's
// PhysicsClothUpdate. The cloths share the global gClothScene, which goes in the cloth step after
// the last of them is released.
constexpr int kSide = 3;
// Bytes per vertex: a position and a normal of 12 bytes each.
constexpr int kStride = 24;

// A kSide x kSide grid in the xy plane, one unit apart, facing +z.
std::vector<Vector3f> GridPoints()
{
    // A point's index is row * 3 + column, with rows going down in y: point 4 is (1, -1, 0), the
    // middle, and point 8 is (2, -2, 0).
    std::vector<Vector3f> points;
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column)
            points.emplace_back(static_cast<float>(column), -static_cast<float>(row), 0.0f);
    return points;
}

std::vector<uint16_t> GridTriangles()
{
    std::vector<uint16_t> indices;
    for (int row = 0; row + 1 < kSide; ++row)
        for (int column = 0; column + 1 < kSide; ++column)
        {
            // Index of the cell's upper left corner. The first cell gives the triangles 0, 3, 1
            // and 1, 3, 4, which run counter-clockwise seen from +z. Four cells make 8 triangles,
            // or 24 indices.
            const auto a = static_cast<uint16_t>(row * kSide + column);
            indices.insert(indices.end(), {a, static_cast<uint16_t>(a + kSide), static_cast<uint16_t>(a + 1),
                                           static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + kSide),
                                           static_cast<uint16_t>(a + kSide + 1)});
        }
    return indices;
}

class ClothScene : public CookingScene
{
protected:
    void SetUp() override
    {
        CookingScene::SetUp();
        // The random state is shared by all cloths, so resetting it gives each test the same
        // sequence whatever ran before.
        Cloth::ResetRandom();
    }

    Cloth& MakeCloth(Mesh& mesh, const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f))
    {
        Moxel::GameObject& gameObject = Make("cloth");
        gameObject.QueryTransform()->SetLocalScale(scale);
        auto& renderer = AddTo<SkinnedMeshRenderer>(gameObject);
        // The mesh has to be set before the Cloth is added, because the cloth is created from the
        // renderer's mesh.
        renderer.SetMesh(mesh.GetInstanceID());
        Cloth& cloth = AddTo<Cloth>(gameObject);
        // Adding the component may already have created the kit's cloth, in which case it is kept.
        if (cloth.GetKitCloth() == nullptr)
            cloth.Create();
        return cloth;
    }

    Mesh& Grid() { return MakeMesh("grid", GridPoints(), {{GridTriangles()}}); }

    // The skinned buffer: positions and normals (+z) interleaved.
    static std::vector<uint8_t> SkinnedBuffer(const std::vector<Vector3f>& points)
    {
        std::vector<uint8_t> buffer(points.size() * kStride);
        const Vector3f normal(0.0f, 0.0f, 1.0f);
        for (size_t i = 0; i < points.size(); ++i)
        {
            // Copied bytewise because a byte buffer does not promise the alignment of a Vector3f.
            std::memcpy(&buffer[i * kStride], &points[i], sizeof(Vector3f));
            std::memcpy(&buffer[i * kStride + 12], &normal, sizeof(Vector3f));
        }
        return buffer;
    }

    static Vector3f PositionAt(const std::vector<uint8_t>& buffer, int i)
    {
        Vector3f v;
        std::memcpy(&v, &buffer[static_cast<size_t>(i) * kStride], sizeof(Vector3f));
        return v;
    }
};

TEST_F(ClothScene, ANewClothIsUnconstrainedWithoutTethersAndLivesInTheClothScene)
{
    Cloth& cloth = MakeCloth(Grid());
    physx::PxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(nullptr, kit);
    EXPECT_EQ(kSide * kSide, cloth.GetParticleCount());
    ASSERT_EQ(static_cast<size_t>(kSide * kSide), cloth.GetCoefficients().size());
    for (const ClothConstrainCoefficients& c : cloth.GetCoefficients())
    {
        EXPECT_EQ(Cloth::kUnconstrained, c.maxDistance);
        EXPECT_EQ(Cloth::kUnconstrained, c.collisionSphereDistance);
    }
    EXPECT_FALSE(cloth.HasFixedParticles());
    // Tethers tie particles to fixed ones; as none is fixed here, they are switched off.
    EXPECT_EQ(0.0f, kit->getTetherConfig().stiffness);
    EXPECT_EQ(&cloth, kit->userData);
    EXPECT_EQ(gClothScene, kit->getScene());
    EXPECT_EQ(&cloth, cloth.GetGameObject().QueryComponent<SkinnedMeshRenderer>()->GetCloth());

    // Blended in, unconstrained particles send no motion constraints.
    cloth.UpdateForFrame(0.2f, 5.0f);
    std::vector<uint8_t> buffer = SkinnedBuffer(GridPoints());
    // Positions and normals share one buffer and one stride, the normals starting 12 bytes in.
    cloth.SetUpSkinning(buffer.data(), buffer.data() + 12, nullptr, kStride);
    EXPECT_EQ(0u, kit->getNbMotionConstraints());
    EXPECT_EQ(0u, kit->getNbSeparationConstraints());
}

TEST_F(ClothScene, CreationFailuresAreReportedAndLeaveNoKitCloth)
{
    {
        LogCapture log;
        // This cloth belongs to no game object, so there is no renderer to be found, and the test
        // has to destroy it itself.
        Cloth* alone = ProduceObject<Cloth>();
        alone->Create();
        EXPECT_EQ(nullptr, alone->GetKitCloth());
        EXPECT_EQ(1u, log.Count("Cannot initialize Cloth: Missing SkinnedMeshRenderer component"));
        DestroySingleObject(alone);
    }
    Cloth& cloth = MakeCloth(Grid());
    for (ClothConstrainCoefficients& c : cloth.GetCoefficients())
        c.maxDistance = 0.0f;
    LogCapture log;
    // The cloth was created before its particles were fixed by a maxDistance of 0. The failing
    // Create must therefore also let go of the kit's cloth that already exists.
    cloth.Create();
    EXPECT_EQ(nullptr, cloth.GetKitCloth());
    EXPECT_EQ(1u, log.Count("All cloth particles are fixed so the Cloth component is not initialized"));
}

TEST_F(ClothScene, OutOfRangeParametersAreReportedAndCorrected)
{
    struct Case
    {
        const char* name;
        // Plain function pointers are enough, since the lambdas below capture nothing.
        void (*store)(Cloth&);
        float (*read)(const Cloth&);
        const char* message;
        // The value read back after the correction: a friction of 2 becomes 1, a damping of 3
        // becomes 1, a bending stiffness of -1 becomes 0.
        float stored;
    };
    const Case cases[] = {
        {"friction 2", [](Cloth& c) { c.SetFriction(2.0f); }, [](const Cloth& c) { return c.GetFriction(); },
         "value must be smaller than or equal to 1", 1.0f},
        {"solver frequency 0", [](Cloth& c) { c.SetSolverFrequency(0); },
         [](const Cloth& c) { return static_cast<float>(c.GetSolverFrequency()); },
         "value must be greater than or equal to 1", 1.0f},
        {"stretching 0", [](Cloth& c) { c.SetStretchingStiffness(0.0f); },
         [](const Cloth& c) { return c.GetStretchingStiffness(); }, "value must be greater than 0", 0.0f},
        {"bending -1", [](Cloth& c) { c.SetBendingStiffness(-1.0f); },
         [](const Cloth& c) { return c.GetBendingStiffness(); }, "value must be greater than or equal to 0", 0.0f},
        {"damping 3", [](Cloth& c) { c.SetDamping(3.0f); }, [](const Cloth& c) { return c.GetDamping(); },
         "value must be smaller than or equal to 1", 1.0f},
        {"collision mass -1", [](Cloth& c) { c.SetCollisionMassScale(-1.0f); },
         [](const Cloth& c) { return c.GetCollisionMassScale(); }, "value must be greater than or equal to 0", 0.0f},
        {"sleep -1", [](Cloth& c) { c.SetSleepThreshold(-1.0f); }, [](const Cloth& c) { return c.GetSleepThreshold(); },
         "value must be greater than or equal to 0", 0.0f},
    };
    Cloth& cloth = MakeCloth(Grid());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the count of one belongs to that setter alone.
        LogCapture log;
        c.store(cloth);
        EXPECT_EQ(c.stored, c.read(cloth));
        EXPECT_EQ(1u, log.Count(c.message));
    }
    // The corrected values, not the ones asked for, have also reached the kit's living cloth.
    EXPECT_EQ(1.0f, cloth.GetKitCloth()->getSolverFrequency());
    EXPECT_EQ(1.0f, cloth.GetKitCloth()->getFrictionCoefficient());
}

TEST_F(ClothScene, DegenerateTrianglesAreDroppedBeforeTheFabric)
{
    std::vector<uint16_t> indices = GridTriangles();
    // Names point 3 twice, so the triangle has no area.
    indices.insert(indices.end(), {3, 3, 7});
    Cloth& cloth = MakeCloth(MakeMesh("grid", GridPoints(), {{indices}}));
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    const std::vector<uint16_t>& triangles = cloth.GetTriangles();
    // Equal sizes show that just the added triangle was dropped and no good one went with it.
    EXPECT_EQ(GridTriangles().size(), triangles.size());
    for (size_t t = 0; t < triangles.size(); t += 3)
        EXPECT_TRUE(triangles[t] != triangles[t + 1] && triangles[t + 1] != triangles[t + 2] &&
                    triangles[t] != triangles[t + 2]);
}

TEST_F(ClothScene, AReplacedMeshRecreatesTheClothAndEmptiesTheCoefficients)
{
    // The coefficients are changed from their default so that any carried over to the new mesh
    // would show below.
    Cloth& cloth = MakeCloth(Grid());
    for (ClothConstrainCoefficients& c : cloth.GetCoefficients())
        c.maxDistance = 0.5f;
    std::vector<Vector3f> small = {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {1, -1, 0}};
    Mesh& other = MakeMesh("small", small, {{{0, 2, 1, 1, 2, 3}}});
    cloth.GetGameObject().QueryComponent<SkinnedMeshRenderer>()->SetMesh(other.GetInstanceID());
    // The buffer has to match the new mesh's four vertices, not the nine of the grid.
    std::vector<uint8_t> buffer = SkinnedBuffer(small);
    // No Create is called: by the end of this hand-over the cloth has to have noticed the new mesh
    // by itself.
    cloth.SetUpSkinning(buffer.data(), buffer.data() + 12, nullptr, kStride);
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    EXPECT_EQ(4, cloth.GetParticleCount());
    // Nine coefficients say nothing about four other particles, so the new cloth starts out
    // unconstrained.
    ASSERT_EQ(4u, cloth.GetCoefficients().size());
    for (const ClothConstrainCoefficients& c : cloth.GetCoefficients())
        EXPECT_EQ(Cloth::kUnconstrained, c.maxDistance);
}

TEST_F(ClothScene, ASpherePairNamingOneColliderGivesOneSphereAndNoCapsule)
{
    Mesh& mesh = Grid();
    SphereCollider& sphere = Place<SphereCollider>("ball", Vector3f(1.0f, -1.0f, 1.0f));
    // MakeCloth is not used here, as the pair has to be in the list before the Create that is
    // tested.
    Moxel::GameObject& gameObject = Make("cloth");
    AddTo<SkinnedMeshRenderer>(gameObject).SetMesh(mesh.GetInstanceID());
    Cloth& cloth = AddTo<Cloth>(gameObject);
    ClothSphereColliderPair pair;
    // A capsule spans two different spheres. With the same collider at both ends there is nothing
    // to span, and the sphere must not be counted twice.
    pair.first = pair.second = PPtr<SphereCollider>(sphere.GetInstanceID());
    cloth.GetSphereColliders().push_back(pair);
    cloth.Create();
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    EXPECT_EQ(1u, cloth.GetKitCloth()->getNbCollisionSpheres());
    EXPECT_EQ(0u, cloth.GetKitCloth()->getNbCollisionCapsules());
    ASSERT_EQ(1u, cloth.GetCollisionSpheres().size());
    // The cloth sits at the origin, so the ball's z of 1 is the same in the cloth's space.
    EXPECT_NEAR(1.0f, cloth.GetCollisionSpheres()[0].pos.z, kPhysicsTolerance);
    EXPECT_NEAR(0.5f, cloth.GetCollisionSpheres()[0].radius, kPhysicsTolerance);
}

TEST_F(ClothScene, RandomAccelerationVariesOnlyItsOwnAxisWithinItsAmplitude)
{
    Cloth& cloth = MakeCloth(Grid());
    cloth.SetRandomAcceleration(Vector3f(1.0f, 0.0f, 0.0f));
    cloth.SetExternalAcceleration(Vector3f(0.0f, 0.0f, 2.0f));
    std::vector<float> xs;
    for (int frame = 0; frame < 20; ++frame)
    {
        cloth.UpdateForFrame(0.02f, 50.0f);
        const physx::PxVec3 a = cloth.GetKitCloth()->getExternalAcceleration();
        // The random part lies above -1 and reaches up to 1. The axes with an amplitude of 0 show
        // the external acceleration exactly.
        EXPECT_GT(a.x, -1.0f);
        EXPECT_LE(a.x, 1.0f);
        EXPECT_EQ(0.0f, a.y);
        EXPECT_EQ(2.0f, a.z);
        xs.push_back(a.x);
    }
    // A value drawn once and then kept would pass the range checks above, so the first and last
    // frames are compared too.
    EXPECT_NE(xs.front(), xs.back());
}

TEST_F(ClothScene, RootScaleScalesMotionAndSeparationRadiiButNotTheSeparationDepth)
{
    Cloth& cloth = MakeCloth(Grid(), Vector3f(2.0f, 2.0f, 2.0f));
    // The 0.25 limits how far a particle may move, the 0.1 is its distance to the separation
    // sphere.
    for (ClothConstrainCoefficients& c : cloth.GetCoefficients())
        c = {0.25f, 0.1f};
    // 0.2 s is longer than the tenth of a second the blend takes, so the cloth is fully blended
    // in. The second argument is the reciprocal of the first.
    cloth.UpdateForFrame(0.2f, 5.0f);
    std::vector<uint8_t> buffer = SkinnedBuffer(GridPoints());
    cloth.SetUpSkinning(buffer.data(), buffer.data() + 12, nullptr, kStride);
    physx::PxCloth* kit = cloth.GetKitCloth();
    // The kit copies the constraints into the caller's array, which needs room for one per
    // particle.
    std::vector<physx::PxClothParticleMotionConstraints> motion(kit->getNbParticles());
    std::vector<physx::PxClothParticleSeparationConstraint> separation(kit->getNbParticles());
    ASSERT_TRUE(kit->getMotionConstraints(motion.data()));
    ASSERT_TRUE(kit->getSeparationConstraints(separation.data()));
    // r = min(extent length, 2 x 0.25) = 0.5; depth 0.1 + 0.5 along -z.
    for (size_t k = 0; k < motion.size(); ++k)
    {
        // The distance of 0.25 times the root scale of 2.
        EXPECT_NEAR(0.5f, motion[k].radius, kPhysicsTolerance);
        // The r of 0.5 is scaled by 2 once more.
        EXPECT_NEAR(1.0f, separation[k].radius, kPhysicsTolerance);
        // The depth of 0.6 is not scaled; with the scale it would be -1.2.
        EXPECT_NEAR(-0.6f, separation[k].pos.z, kPhysicsTolerance);
    }
}

TEST_F(ClothScene, EnablingAfterDisablingTeleportsAndBlendsInOverATenthOfASecond)
{
    Cloth& cloth = MakeCloth(Grid());
    cloth.SetEnabled(false);
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping());
    cloth.SetEnabled(true);
    EXPECT_FALSE(cloth.GetKitCloth()->isSleeping());
    EXPECT_EQ(0.0f, cloth.GetBlendWeight());
    // The skinned mesh is 3 units away from where the cloth was left, so the jump has to appear as
    // a teleport and not as a pull on the particles.
    std::vector<Vector3f> moved = GridPoints();
    for (Vector3f& p : moved)
        p.z += 3.0f;
    std::vector<uint8_t> buffer = SkinnedBuffer(moved);
    cloth.SetUpSkinning(buffer.data(), buffer.data() + 12, nullptr, kStride);
    physx::PxClothParticleData* data = cloth.GetKitCloth()->lockParticleData();
    ASSERT_NE(nullptr, data);
    EXPECT_NEAR(3.0f, data->particles[4].pos.z, kPhysicsTolerance);
    data->particles[4].pos.z = 5.0f;  // as if simulated away
    // The lock has to be released before the cloth is used again.
    data->unlock();
    // 0.05 s is half of the tenth of a second, hence a weight of 0.5.
    cloth.UpdateForFrame(0.05f, 20.0f);
    EXPECT_NEAR(0.5f, cloth.GetBlendWeight(), kPhysicsTolerance);
    // Writes into the buffer given to SetUpSkinning, which also still holds the skinned positions
    // for the blend.
    cloth.WriteBack();
    // Halfway between the simulated 5 and the skinned 3.
    EXPECT_NEAR(4.0f, PositionAt(buffer, 4).z, kPhysicsTolerance);
    // Another 0.05 s completes the blend.
    cloth.UpdateForFrame(0.05f, 20.0f);
    EXPECT_EQ(1.0f, cloth.GetBlendWeight());
}

TEST_F(ClothScene, TheClothSceneGoesInTheFrameAfterItsLastClothAndComesBack)
{
    Cloth& cloth = MakeCloth(Grid());
    ASSERT_NE(nullptr, gClothScene);
    m_Manager->PhysicsClothUpdate(0.02f);
    EXPECT_NE(nullptr, gClothScene);
    // Releasing the last cloth leaves the scene standing; the next cloth step removes it.
    cloth.Release();
    EXPECT_NE(nullptr, gClothScene);
    m_Manager->PhysicsClothUpdate(0.02f);
    EXPECT_EQ(nullptr, gClothScene);
    // Create has to bring the scene back before it can put the cloth into it.
    cloth.Create();
    EXPECT_NE(nullptr, gClothScene);
    EXPECT_EQ(gClothScene, cloth.GetKitCloth()->getScene());
}

TEST_F(ClothScene, PausedTimeLeavesTheClothUnsimulatedButWritesItBack)
{
    Cloth& cloth = MakeCloth(Grid());
    cloth.UpdateForFrame(0.2f, 5.0f);
    std::vector<uint8_t> buffer = SkinnedBuffer(GridPoints());
    cloth.SetUpSkinning(buffer.data(), buffer.data() + 12, nullptr, kStride);
    const Vector3f sentinel(9.0f, 9.0f, 9.0f);
    // Overwrites the last vertex, so that finding (2, -2) there again proves that the write-back
    // ran.
    std::memcpy(&buffer[8 * kStride], &sentinel, sizeof(Vector3f));
    // With no time passed the simulation is skipped but the write-back is not.
    m_Manager->PhysicsClothUpdate(0.0f);
    // Written back, and not moved by gravity.
    EXPECT_NEAR(2.0f, PositionAt(buffer, 8).x, kPhysicsTolerance);
    EXPECT_NEAR(-2.0f, PositionAt(buffer, 8).y, kPhysicsTolerance);
    // 0.1 s of gravity is enough to pull the free vertex more than 0.01 below its start at -2.
    m_Manager->PhysicsClothUpdate(0.1f);
    EXPECT_LT(PositionAt(buffer, 8).y, -2.01f);
}
}  // namespace
