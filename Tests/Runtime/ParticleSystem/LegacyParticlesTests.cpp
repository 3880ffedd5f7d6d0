// The legacy particles: the per-class generators and their reseed after a
// level load, the frame update over the active emitters, and the ellipsoid
// emitter's counts, start values and stored form, and the mesh emitter's
// sources, the animator, and the world collider.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleUpdate.h"
#include "Runtime/ParticleSystem/Legacy/MeshParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/WorldParticleCollider.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Tests/Runtime/ParticleSystem/ParticleCollisionRecorder.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// Tests the legacy particle simulation by running whole frames and inspecting the emitter's array.
// The fixtures build on each other: the base one reseeds the generators and adds ellipsoid
// emitters, and those derived from it add a mesh, an animator or a collider over a stub floor. A
// frame lets an emitter make particles first, after which an animator or collider on the same
// object works on them within the same update. Without an animator nothing ages, so the emission
// tests can count particles undisturbed. The generators are shared by all emitters of a class, so
// an extra emitter changes the values the others draw.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class LegacyParticles : public ParticleScene
{
protected:
    // The generators outlive a single test, so each test starts them afresh and does not depend on
    // which tests ran before. The loop relies on the enumerators running from 0 up to kCount.
    LegacyParticles()
    {
        for (int i = 0; i < static_cast<int>(LegacyGenerator::kCount); ++i)
            ReseedLegacyRandom(static_cast<LegacyGenerator>(i));
    }

    EllipsoidParticleEmitter* AddEmitter(const Vector3f& position = Vector3f(0, 0, 0))
    {
        Moxel::GameObject* gameObject = MakeGameObject(position);
        auto* emitter = static_cast<EllipsoidParticleEmitter*>(
            AddComponentToGameObject(*gameObject, EllipsoidParticleEmitter::kClassID, nullptr));
        emitter->AwakeFromLoad(4);
        return emitter;
    }

    static void Frames(int count, float deltaTime)
    {
        for (int i = 0; i < count; ++i)
            UpdateLegacyParticles(deltaTime);
    }
};

// The seed becomes the first state word and each further word is the previous one × 1812433253 +
// 1. A float takes the low 23 bits over 2 to the power 23, so it can be 0 but never reaches 1.
TEST(LegacyRandom, SeedsAndStepsAsXorshift128)
{
    LegacyRandom random(2);
    uint32_t x = 2, y = x * 1812433253u + 1u, z = y * 1812433253u + 1u, w = z * 1812433253u + 1u;
    for (int i = 0; i < 5; ++i)
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        const float expected = static_cast<float>(w & 0x7FFFFFu) / 8388608.0f;
        EXPECT_EQ(expected, random.Next01()) << i;
    }
    // The first bound is weighted by the draw.
    LegacyRandom a(9), b(9);
    // Both generators have the same seed, so this draw is the one Range uses. A draw of 0.25 gives
    // 10 × 0.25 + 20 × 0.75 = 17.5, and a draw of 0 gives the second bound, not the first.
    const float r = a.Next01();
    EXPECT_FLOAT_EQ(10.0f * r + 20.0f * (1.0f - r), b.Range(10.0f, 20.0f));
}

// The default rate of 50 per second and life of 3 seconds give 150 particles, and one more makes
// 151. The 400 further frames last 8 seconds, enough for 400 births, so it is the limit that stops
// the count.
TEST_F(LegacyParticles, TheDefaultsReserve151AndHoldNoMoreWithoutAnAnimator)
{
    EllipsoidParticleEmitter* emitter = AddEmitter();
    Frames(1, 0.02f);
    EXPECT_EQ(151u, emitter->GetParticles().capacity());
    // A copy, because a reference would compare the particle with itself later.
    const LegacyParticle first = emitter->GetParticles()[0];
    Frames(400, 0.02f);
    ASSERT_EQ(151u, emitter->GetParticles().size());
    // Nothing ages or moves them.
    EXPECT_EQ(first.energy, emitter->GetParticles()[0].energy);
    EXPECT_EQ(first.position, emitter->GetParticles()[0].position);
}

// An empty array is what triggers a burst, so clearing it from outside brings another 10 in the
// next frame.
TEST_F(LegacyParticles, OneShotBurstsOnlyIntoAnEmptyArray)
{
    EllipsoidParticleEmitter* emitter = AddEmitter();
    emitter->SetOneShot(true);
    emitter->SetEmission(10.0f, 10.0f);
    Frames(1, 0.02f);
    EXPECT_EQ(10u, emitter->GetParticles().size());
    Frames(5, 0.02f);
    EXPECT_EQ(10u, emitter->GetParticles().size());
    emitter->GetParticles().clear();
    Frames(1, 0.02f);
    EXPECT_EQ(10u, emitter->GetParticles().size());
}

// 50 per second at 30 frames is 1.67 per frame, so frames make one or two. Dropping the fraction
// would give 30 after a second and rounding it up 60, instead of 50.
TEST_F(LegacyParticles, ARateCarriesItsFractionAcrossFrames)
{
    EllipsoidParticleEmitter* emitter = AddEmitter();
    // The long life raises the particle limit far above the 50 expected here, so it cannot hide a
    // wrong rate.
    emitter->SetEnergy(100.0f, 100.0f);
    size_t previous = 0;
    for (int frame = 0; frame < 30; ++frame)
    {
        UpdateLegacyParticles(1.0f / 30.0f);
        const size_t made = emitter->GetParticles().size() - previous;
        EXPECT_TRUE(made == 1 || made == 2) << frame << ": " << made;
        previous = emitter->GetParticles().size();
    }
    EXPECT_NEAR(50.0, static_cast<double>(previous), 1.0);
}

// The energy is the life of 3, plus the step of 0.02, plus a further 0.001. An animator takes the
// step off again in the same update, so the birth frame does not shorten the life.
TEST_F(LegacyParticles, ANewParticleCarriesTheFramesStepInItsEnergy)
{
    EllipsoidParticleEmitter* emitter = AddEmitter();
    Frames(1, 0.02f);
    const LegacyParticle& particle = emitter->GetParticles()[0];
    EXPECT_FLOAT_EQ(3.0f, particle.startEnergy);
    EXPECT_FLOAT_EQ(3.021f, particle.energy);
    EXPECT_EQ(0xFF, particle.color.a);
    EXPECT_FLOAT_EQ(0.1f, particle.size);
}

// An inner range of 1 puts particles on the surface alone, and 0 fills the whole ellipsoid. The
// default rate makes one particle in each frame of 0.02, hence at least five.
TEST_F(LegacyParticles, TheInnerRangeDecidesBetweenShellAndVolume)
{
    const Vector3f radii(2.0f, 1.0f, 0.5f);
    const Vector3f center(3.0f, 0.0f, -1.0f);
    for (float range : {1.0f, 0.0f})
    {
        EllipsoidParticleEmitter* emitter = AddEmitter(center);
        emitter->SetEllipsoid(radii, range);
        Frames(5, 0.02f);
        ASSERT_GE(emitter->GetParticles().size(), 5u);
        float smallest = 2.0f;
        for (const LegacyParticle& particle : emitter->GetParticles())
        {
            const Vector3f o = particle.position - center;
            // Dividing by the radii maps the ellipsoid to a unit sphere: the offset (2, 0, 0)
            // gives 1 and (0, 0.5, 0) gives 0.5.
            const float radius = std::sqrt(o.x * o.x / (radii.x * radii.x) + o.y * o.y / (radii.y * radii.y) +
                                           o.z * o.z / (radii.z * radii.z));
            smallest = std::min(smallest, radius);
            if (range == 1.0f)
            {
                EXPECT_NEAR(1.0f, radius, 1e-4f);
            }
            else
            {
                EXPECT_LE(radius, 1.0f + 1e-4f);
            }
        }
        if (range == 0.0f)
        {
            EXPECT_LT(smallest, 0.6f);
        }
    }
}

// A step of 0.00005 is too short to count as a frame, so it does not even mark the emitter as
// having emitted. Disabling later keeps the particles already made.
TEST_F(LegacyParticles, TinyStepsAndADisabledEmitterChangeNothing)
{
    EllipsoidParticleEmitter* emitter = AddEmitter();
    Frames(3, 0.00005f);
    EXPECT_TRUE(emitter->GetParticles().empty());
    EXPECT_FALSE(emitter->GetFrameState().hasEmitted);
    Frames(3, 0.02f);
    const size_t made = emitter->GetParticles().size();
    ASSERT_GT(made, 0u);
    emitter->SetEnabled(false);
    Frames(10, 0.02f);
    EXPECT_EQ(made, emitter->GetParticles().size());
}

// Deactivating takes the emitter off the active list and resets hasEmitted, but leaves its
// particles in place. Destroying the other emitter's object must not leave a list entry that the
// next frames would follow, and its pointer is dead from then on.
TEST_F(LegacyParticles, DeactivationLeavesTheListAndDestroyedEmittersAreSkipped)
{
    EllipsoidParticleEmitter* kept = AddEmitter();
    EllipsoidParticleEmitter* removed = AddEmitter();
    Frames(1, 0.02f);
    EXPECT_TRUE(removed->GetFrameState().hasEmitted);
    removed->Deactivate(0);
    EXPECT_FALSE(removed->IsInActiveList());
    EXPECT_FALSE(removed->GetFrameState().hasEmitted);
    const size_t before = removed->GetParticles().size();
    DestroyObjectWithChecks(&kept->GetGameObject(), false);
    Frames(2, 0.02f);
    EXPECT_EQ(before, removed->GetParticles().size());
}

// A scene load puts the generators back to the same state, so two runs after a load agree in every
// position. The third run has no load before it and differs, which shows that the match comes from
// the reseed.
TEST_F(LegacyParticles, ALevelLoadReplaysTheSameParticles)
{
    auto run = [this] {
        EllipsoidParticleEmitter* emitter = AddEmitter();
        emitter->SetEmission(20.0f, 80.0f);
        emitter->SetEnergy(1.0f, 4.0f);
        Frames(4, 0.02f);
        std::vector<Vector3f> positions;
        for (const LegacyParticle& particle : emitter->GetParticles())
            positions.push_back(particle.position);
        // The object has to go before the next run, or its emitter would take draws from the
        // shared generator.
        DestroyObjectWithChecks(&emitter->GetGameObject(), false);
        return positions;
    };
    GetGlobalCallbacks().didLoadScene.Invoke();
    const std::vector<Vector3f> first = run();
    GetGlobalCallbacks().didLoadScene.Invoke();
    const std::vector<Vector3f> second = run();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(first, run());
}

// A reserve of 151 is possible only if both the rate and the life are back at their defaults of 50
// and 3.
TEST_F(LegacyParticles, NonFiniteStoredValuesTakeTheirDefaults)
{
    EllipsoidParticleEmitter* emitter = AddEmitter();
    emitter->SetEmission(kNaN, std::numeric_limits<float>::infinity());
    emitter->SetEnergy(kNaN, kNaN);
    emitter->SetSize(kNaN, -kNaN);
    Frames(1, 0.02f);
    EXPECT_EQ(151u, emitter->GetParticles().capacity());
    EXPECT_FLOAT_EQ(0.1f, emitter->GetParticles()[0].size);
}

// 1e30 × 1e30 overflows a float to infinity, so the product must be clamped before it becomes a
// count. The reserve keeps one place more than the limit, and the size stops at the limit itself.
TEST_F(LegacyParticles, HugeEmissionSaturatesAtTheParticleLimit)
{
    EllipsoidParticleEmitter* emitter = AddEmitter();
    emitter->SetEmission(1e30f, 1e30f);
    emitter->SetEnergy(1e30f, 1e30f);
    Frames(2, 1.0f);
    EXPECT_EQ(kMaxLegacyParticles + 1, emitter->GetParticles().capacity());
    EXPECT_EQ(kMaxLegacyParticles, emitter->GetParticles().size());
}

// The first layout kept the emitter's velocity share 40 times larger.
struct StoredFirstLayoutEmitter
{
    // 2 / 40 = 0.05 is what the reader should arrive at.
    float emitterVelocityScale = 2.0f;
    float minEnergy = kNaN;
    static const char* GetTypeString() { return "EllipsoidParticleEmitter"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        TRANSFER(emitterVelocityScale);
        TRANSFER(minEnergy);
    }
};

TEST_F(LegacyParticles, FirstLayoutDataDividesTheVelocityShare)
{
    for (bool bigEndian : {false, true})
    {
        StoredFirstLayoutEmitter stored;
        EllipsoidParticleEmitter* read = AddEmitter();
        Convert(stored, *read, bigEndian);
        EXPECT_FLOAT_EQ(0.05f, read->GetEmitterVelocityScale());
    }
}

TEST_F(LegacyParticles, TheEmitterReadsBackAsItWasWritten)
{
    for (bool bigEndian : {false, true})
    {
        EllipsoidParticleEmitter* written = AddEmitter();
        written->SetEmission(7.0f, 7.0f);
        written->SetOneShot(true);
        written->SetEllipsoid(Vector3f(2.4f, 0.05f, 0.05f), 0.5f);
        const StoredForm form = Store(*written, bigEndian);
        EllipsoidParticleEmitter* read = AddEmitter();
        ReadConverting(form, *read, bigEndian);
        EXPECT_TRUE(read->IsOneShot());
        // Data in the current layout is not divided again, which would turn 0.05 into 0.00125.
        EXPECT_FLOAT_EQ(0.05f, read->GetEmitterVelocityScale());
        // A burst of the stored 7.
        read->SetEnergy(5.0f, 5.0f);
        // A one-shot emitter bursts only into an empty array. UpdateEmitter then steps this
        // emitter alone and leaves the written one untouched.
        read->GetParticles().clear();
        UpdateEmitter(*read, 0.02f);
        EXPECT_EQ(7u, read->GetParticles().size());
    }
}

const Vector3f kQuad[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

class LegacyMeshEmitter : public LegacyParticles
{
protected:
    // The fixture owns the meshes. They are destroyed before the base fixtures are torn down,
    // since a derived destructor runs first.
    ~LegacyMeshEmitter() override
    {
        for (Mesh* mesh : m_Meshes)
            DestroySingleObject(mesh);
    }

    MeshParticleEmitter* AddMeshEmitter(const std::vector<uint16_t>& indices, int32_t topology)
    {
        Mesh* mesh = ProduceObject<Mesh>();
        m_Meshes.push_back(mesh);
        mesh->SetVertices(kQuad, 4);
        const std::vector<Vector3f> normals(4, Vector3f(0, 0, 1));
        mesh->SetNormals(normals.data(), 4);
        EXPECT_TRUE(
            mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, topology, Mesh::kIndices16Bit));
        Moxel::GameObject* gameObject = MakeGameObject();
        auto* emitter = static_cast<MeshParticleEmitter*>(
            AddComponentToGameObject(*gameObject, MeshParticleEmitter::kClassID, nullptr));
        emitter->SetMesh(mesh->GetInstanceID());
        // With no share of the emitter's own motion, a particle's velocity comes from the settings
        // under test.
        emitter->SetEmitterVelocityShare(0.0f);
        emitter->AwakeFromLoad(4);
        return emitter;
    }

    // Exact comparison works because the emitter sits unrotated at the origin, so vertices arrive
    // unchanged. The result 4 means that the particle lies on no vertex.
    static size_t VertexOf(const LegacyParticle& particle)
    {
        for (size_t v = 0; v < 4; ++v)
            if (particle.position == kQuad[v])
                return v;
        return 4;
    }

    std::vector<Mesh*> m_Meshes;
};

// The position in the vertex list outlasts the frame and the clearing of the array. Six particles
// over four vertices end on vertex 1, so the next burst begins at 6 mod 4 = 2.
TEST_F(LegacyMeshEmitter, SystematicEmissionWalksTheVerticesAcrossFrames)
{
    MeshParticleEmitter* emitter = AddMeshEmitter({0, 1, 2, 0, 2, 3}, kMeshTopologyTriangles);
    emitter->SetSources(false, true);
    emitter->SetOneShot(true);
    emitter->SetEmission(6.0f, 6.0f);
    Frames(1, 0.02f);
    ASSERT_EQ(6u, emitter->GetParticles().size());
    const size_t expected[] = {0, 1, 2, 3, 0, 1};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], VertexOf(emitter->GetParticles()[i])) << i;
    emitter->GetParticles().clear();
    Frames(1, 0.02f);
    EXPECT_EQ(2u, VertexOf(emitter->GetParticles()[0]));
}

// Each triangle of the first strip, such as 0, 0, 1, repeats a vertex and has no area, and two
// indices form no triangle at all. The particles must then sit exactly on a vertex, not somewhere
// between.
TEST_F(LegacyMeshEmitter, SourcesWithoutAUsableTriangleFallBackOnRandomVertices)
{
    const struct
    {
        const char* name;
        std::vector<uint16_t> indices;
        int32_t topology;
    } cases[] = {
        {"degenerate strip", {0, 0, 1, 1, 2, 2}, kMeshTopologyTriangleStrip},
        {"two-index strip", {0, 1}, kMeshTopologyTriangleStrip},
    };
    for (const auto& c : cases)
    {
        MeshParticleEmitter* emitter = AddMeshEmitter(c.indices, c.topology);
        emitter->SetSources(true, false);
        Frames(3, 0.02f);
        ASSERT_FALSE(emitter->GetParticles().empty()) << c.name;
        for (const LegacyParticle& particle : emitter->GetParticles())
            EXPECT_LT(VertexOf(particle), 4u) << c.name;
    }
}

// Read as a strip, the same indices give 0 1 2, 1 2 0, 2 0 2 and 0 2 3. The third repeats a vertex
// and must not disturb the others. The normals point along z, so a normal velocity of 2 is the
// whole z velocity.
TEST_F(LegacyMeshEmitter, InterpolatedParticlesLieOnTheTrianglesAndLeaveAlongTheNormal)
{
    for (int32_t topology : {kMeshTopologyTriangles, kMeshTopologyTriangleStrip})
    {
        MeshParticleEmitter* emitter = AddMeshEmitter({0, 1, 2, 0, 2, 3}, topology);
        emitter->SetSources(true, false);
        emitter->SetNormalVelocity(2.0f, 2.0f);
        Frames(3, 0.02f);
        ASSERT_FALSE(emitter->GetParticles().empty());
        for (const LegacyParticle& particle : emitter->GetParticles())
        {
            EXPECT_NEAR(0.0f, particle.position.z, 1e-6f);
            EXPECT_GE(particle.position.x, -1e-6f);
            EXPECT_LE(particle.position.x, 1.0f + 1e-6f);
            EXPECT_NEAR(2.0f, particle.velocity.z, 1e-5f);
            EXPECT_GT(particle.energy, 0.0f);
        }
    }
}

// Particles are still added for points, but nothing fills them in. With no animator on the object
// they stay in the array and can be checked.
TEST_F(LegacyMeshEmitter, ATopologyWithoutTrianglesLeavesItsParticlesZeroed)
{
    MeshParticleEmitter* emitter = AddMeshEmitter({0, 1, 2, 3}, kMeshTopologyPoints);
    emitter->SetSources(true, false);
    Frames(2, 0.02f);
    ASSERT_FALSE(emitter->GetParticles().empty());
    for (const LegacyParticle& particle : emitter->GetParticles())
        EXPECT_EQ(0.0f, particle.energy);
}

class LegacyAnimator : public LegacyParticles
{
protected:
    // One particle of the given life and velocity, emitted once and animated.
    ParticleAnimator* AddAnimated(EllipsoidParticleEmitter*& emitter, float energy = 3.0f)
    {
        emitter = AddEmitter();
        emitter->SetOneShot(true);
        emitter->SetEmission(1.0f, 1.0f);
        emitter->SetEnergy(energy, energy);
        // An ellipsoid without extent puts the particle exactly at the emitter.
        emitter->SetEllipsoid(Vector3f(0, 0, 0), 0.0f);
        return static_cast<ParticleAnimator*>(
            AddComponentToGameObject(emitter->GetGameObject(), ParticleAnimator::kClassID, nullptr));
    }
};

// A life of 4 puts the five alpha keys one second apart. The tiny first update makes the particle
// with hardly any ageing, and the last step of 0.999 leaves it just alive, with about 0.002 of its
// energy.
TEST_F(LegacyAnimator, TheDefaultKeysFadeInAndOutOverALife)
{
    EllipsoidParticleEmitter* emitter = nullptr;
    AddAnimated(emitter, 4.0f);
    // Born at key 0, then at each quarter of the life the next key.
    const int expected[] = {10, 180, 255, 180, 10};
    const float steps[] = {0.0f, 1.0f, 1.0f, 1.0f, 0.999f};
    UpdateLegacyParticles(0.0001f);
    for (size_t k = 0; k < 5; ++k)
    {
        if (k > 0)
            UpdateLegacyParticles(steps[k]);
        ASSERT_EQ(1u, emitter->GetParticles().size()) << k;
        EXPECT_NEAR(expected[k], emitter->GetParticles()[0].color.a, 2) << k;
    }
}

TEST_F(LegacyAnimator, EnergyReachingZeroRemovesTheParticleThatFrame)
{
    EllipsoidParticleEmitter* emitter = nullptr;
    AddAnimated(emitter, 1.0f);
    emitter->SetEmit(true);
    UpdateLegacyParticles(0.5f);
    ASSERT_EQ(1u, emitter->GetParticles().size());
    // With emission on, the one-shot emitter would refill the emptied array in a later frame.
    emitter->SetEmit(false);
    // What is left is exactly the next step.
    emitter->GetParticles()[0].energy = 0.25f;
    UpdateLegacyParticles(0.25f);
    EXPECT_TRUE(emitter->GetParticles().empty());
}

// A damping of 0.5 halves the velocity once per second, so 8 becomes 4 whether the second has 10
// frames or 60. Applied in full on each frame it would leave 8 / 1024 after ten.
TEST_F(LegacyAnimator, DampingIsPerSecondAtAnyFrameRate)
{
    for (int frames : {10, 60})
    {
        EllipsoidParticleEmitter* emitter = nullptr;
        ParticleAnimator* animator = AddAnimated(emitter, 100.0f);
        animator->SetDamping(0.5f);
        UpdateLegacyParticles(0.0001f);
        emitter->SetEmit(false);
        // The velocity is set after the birth frame so that exactly one second of damping acts on
        // it.
        emitter->GetParticles()[0].velocity = Vector3f(8, 0, 0);
        Frames(frames, 1.0f / static_cast<float>(frames));
        EXPECT_NEAR(4.0f, emitter->GetParticles()[0].velocity.x, 1e-3f) << frames;
    }
}

// A growth of 1 doubles the size each second: 0.1 becomes 0.2 after one, and the maximum looks
// ahead to the end of the 3-second life, 0.1 × 2 × 2 × 2 = 0.8. A shrinking particle is largest at
// birth, so its maximum stays 0.1.
TEST_F(LegacyAnimator, GrowthWidensTheGrownMaximumOnlyWhenItGrows)
{
    const struct
    {
        float grow, size, grownMax;
    } cases[] = {
        {-0.5f, 0.05f, 0.1f},
        {1.0f, 0.2f, 0.1f * 8.0f},
    };
    for (const auto& c : cases)
    {
        EllipsoidParticleEmitter* emitter = nullptr;
        ParticleAnimator* animator = AddAnimated(emitter);
        animator->SetSizeGrow(c.grow);
        UpdateLegacyParticles(1.0f);
        EXPECT_NEAR(c.size, emitter->GetParticles()[0].size, 1e-5f) << c.grow;
        EXPECT_NEAR(c.grownMax, emitter->GetFrameState().grownMaxSize, 1e-5f) << c.grow;
    }
}

TEST_F(LegacyAnimator, StoppedSimulationFreezesWhileEmissionGoesOn)
{
    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleAnimator* animator = AddAnimated(emitter);
    emitter->SetOneShot(false);
    emitter->SetEmission(50.0f, 50.0f);
    animator->SetStopSimulation(true);
    // The force would change the velocity if the simulation ran, so an unchanged velocity proves
    // that it is stopped.
    animator->SetForce(Vector3f(0, -10, 0));
    Frames(2, 0.1f);
    const size_t count = emitter->GetParticles().size();
    const LegacyParticle first = emitter->GetParticles()[0];
    Frames(2, 0.1f);
    EXPECT_GT(emitter->GetParticles().size(), count);
    EXPECT_EQ(first.energy, emitter->GetParticles()[0].energy);
    EXPECT_EQ(first.velocity, emitter->GetParticles()[0].velocity);
}

TEST_F(LegacyAnimator, AnAutodestructingBurstDestroysItsObjectWithoutASecondBurst)
{
    auto* delayedCalls = ProduceObject<DelayedCallManager>();
    SetManagerPtrInContext(8, delayedCalls);
    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleAnimator* animator = AddAnimated(emitter, 0.5f);
    emitter->SetEmission(4.0f, 4.0f);
    animator->SetAutodestruct(true);
    // The ID is kept because the pointers to the object are dead once it is destroyed.
    const int32_t objectID = emitter->GetGameObject().GetInstanceID();
    UpdateLegacyParticles(0.1f);
    EXPECT_EQ(4u, emitter->GetParticles().size());
    EXPECT_EQ(ParticleAnimator::kAutodestructAfterParticles, animator->GetAutodestructState());
    // After the birth frame 0.501 of the energy is left, so five steps of 0.1 do not quite use it
    // up and the sixth removes the particles. The frame after that finds the array empty and would
    // burst again if the destruction were not pending.
    Frames(6, 0.1f);
    EXPECT_TRUE(emitter->GetParticles().empty());
    Frames(1, 0.1f);
    EXPECT_TRUE(emitter->GetParticles().empty());
    // The queued destruction runs when the calls are cleared.
    EXPECT_NE(nullptr, Object::IDToPointer(objectID));
    delayedCalls->ClearAll();
    EXPECT_EQ(nullptr, Object::IDToPointer(objectID));
    // The context lets go of the manager before it is destroyed, so no lookup can return a dead
    // pointer.
    SetManagerPtrInContext(8, nullptr);
    DestroySingleObject(delayedCalls);
}

// The floor y = 0, hit from above by rays on any layer of the mask.
class LegacyFloor final : public IRaycast
{
public:
    int BatchIntersect(const BatchedSegment*, int, BatchedHit*, uint32_t, bool) override { return 0; }
    bool Raycast(const Ray& ray, uint32_t layerMask, RaycastHit& hit, float maxDistance) override
    {
        ++rays;
        // Level and rising rays miss, which also rules out a division by zero below. A ray that
        // starts under the floor misses as well.
        if (layerMask == 0 || ray.direction.y >= 0.0f || ray.origin.y < 0.0f)
            return false;
        // From height 0.05 straight down the distance is 0.05. It is a true length only for a
        // direction of length 1.
        const float distance = ray.origin.y / -ray.direction.y;
        if (distance > maxDistance)
            return false;
        hit = RaycastHit{};
        hit.point = ray.GetPoint(distance);
        hit.normal = Vector3f(0, 1, 0);
        hit.distance = distance;
        return true;
    }
    void RaycastAll(const Ray&, uint32_t, std::vector<RaycastHit>&, float) override {}
    Moxel::GameObject* GetHitGameObject(const RaycastHit&) override { return floor; }

    Moxel::GameObject* floor = nullptr;
    int rays = 0;
};

class LegacyCollider : public LegacyParticles
{
protected:
    LegacyCollider()
    {
        SetIRaycast(&m_Floor);
        ParticleCollisionMessages().clear();
    }
    // The raycaster is registered globally, so it has to be withdrawn before m_Floor is destroyed
    // with the fixture.
    ~LegacyCollider() override { SetIRaycast(nullptr); }

    // A one-particle emitter 0.05 above the floor whose particle falls at 10.
    WorldParticleCollider* AddFalling(EllipsoidParticleEmitter*& emitter)
    {
        emitter = AddEmitter(Vector3f(0, 0.05f, 0));
        emitter->SetOneShot(true);
        emitter->SetEmission(1.0f, 1.0f);
        emitter->SetEllipsoid(Vector3f(0, 0, 0), 0.0f);
        // Emission is off and the particle is spawned by hand, so the update neither adds a second
        // one nor replaces one that was killed.
        emitter->SetEmit(false);
        emitter->SpawnParticles(1, 50.0f);
        LegacyParticle& particle = emitter->GetParticles()[0];
        // The particle is placed where its step ends. At speed 10 a step of 0.01 covers 0.1, so
        // its path ran from y 0.05 down to −0.05 and crosses the floor.
        particle.position = Vector3f(0, -0.05f, 0);
        particle.velocity = Vector3f(0, -10.0f, 0);
        particle.size = 0.2f;
        return static_cast<WorldParticleCollider*>(
            AddComponentToGameObject(emitter->GetGameObject(), WorldParticleCollider::kClassID, nullptr));
    }

    LegacyFloor m_Floor;
};

// The default factor of 0.5 turns a fall at 10 into a rise at 5. The particle ends at 0.51 × its
// size of 0.2, that is 0.102 above the hit point, slightly more than half its size.
TEST_F(LegacyCollider, AFallBouncesUpAtTheFactorAboveTheHit)
{
    EllipsoidParticleEmitter* emitter = nullptr;
    AddFalling(emitter);
    UpdateLegacyParticles(0.01f);
    ASSERT_EQ(1u, emitter->GetParticles().size());
    const LegacyParticle& particle = emitter->GetParticles()[0];
    EXPECT_NEAR(5.0f, particle.velocity.y, 1e-4f);
    EXPECT_NEAR(0.51f * 0.2f, particle.position.y, 1e-5f);
}

TEST_F(LegacyCollider, LossesKillsAndMasksDecideWhatSurvives)
{
    const struct
    {
        const char* name;
        float energyLoss, minKillVelocity;
        uint32_t mask;
        bool survives, hits;
    } cases[] = {
        {"plain bounce", 0.0f, 0.0f, ~0u, true, true},
        {"loss of the whole life", 3.1f, 0.0f, ~0u, false, true},
        {"bounce slower than the kill speed", 0.0f, 6.0f, ~0u, false, true},
        {"bounce above the kill speed", 0.0f, 1.0f, ~0u, true, true},
        {"no layers", 0.0f, 0.0f, 0u, true, false},
    };
    for (const auto& c : cases)
    {
        EllipsoidParticleEmitter* emitter = nullptr;
        WorldParticleCollider* collider = AddFalling(emitter);
        collider->SetBounce(0.5f, c.energyLoss, c.minKillVelocity);
        collider->SetCollidesWith(c.mask);
        UpdateLegacyParticles(0.01f);
        EXPECT_EQ(c.survives ? 1u : 0u, emitter->GetParticles().size()) << c.name;
        if (c.survives)
        {
            // The sign of the vertical velocity tells a bounce from a miss.
            EXPECT_EQ(c.hits, emitter->GetParticles()[0].velocity.y > 0.0f) << c.name;
        }
    }
}

TEST_F(LegacyCollider, EachHitTellsTheParticlesObjectFirstThenTheHitOne)
{
    EllipsoidParticleEmitter* emitter = nullptr;
    WorldParticleCollider* collider = AddFalling(emitter);
    collider->SetSendCollisionMessage(true);
    emitter->GetGameObject().SetName("Drips");
    AddRenderer(emitter->GetGameObject());
    Moxel::GameObject* floor = MakeGameObject();
    floor->SetName("Floor");
    AddRenderer(*floor);
    // The stub returns this object for a hit, which makes it the second receiver.
    m_Floor.floor = floor;
    UpdateLegacyParticles(0.01f);
    ASSERT_EQ(2u, ParticleCollisionMessages().size());
    EXPECT_EQ("Drips", ParticleCollisionMessages()[0].receiver);
    EXPECT_EQ("Floor", ParticleCollisionMessages()[0].other);
    EXPECT_EQ("Floor", ParticleCollisionMessages()[1].receiver);
    EXPECT_EQ("Drips", ParticleCollisionMessages()[1].other);
}

// The second emitter would make one particle in this step of 0.02. Its empty array shows that the
// running update noticed the deactivation and passed it over instead of working from an outdated
// list.
TEST_F(LegacyCollider, AHandlerThatDeactivatesAnotherEmitterStopsItsUpdate)
{
    EllipsoidParticleEmitter* first = nullptr;
    WorldParticleCollider* collider = AddFalling(first);
    collider->SetSendCollisionMessage(true);
    AddRenderer(first->GetGameObject());
    m_Floor.floor = MakeGameObject();
    AddRenderer(*m_Floor.floor);
    EllipsoidParticleEmitter* second = AddEmitter();
    OnParticleCollisionReceived() = [second](Moxel::GameObject&) { second->Deactivate(0); };
    UpdateLegacyParticles(0.02f);
    // The handler is shared between tests and holds a pointer to this test's emitter, so it is
    // removed before that emitter goes away.
    OnParticleCollisionReceived() = nullptr;
    EXPECT_FALSE(second->IsInActiveList());
    EXPECT_TRUE(second->GetParticles().empty());
}
}  // namespace
