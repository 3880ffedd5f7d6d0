// The kit's cloth: fabric cooking from triangles and quads (phases,
// tethers, bad descriptions), the cloth actor in a scene (membership,
// stepping under gravity with a fixed row, stretch limits, spheres and
// capsules with swept contact and the collision mass scale, motion
// constraints, frame motion, sleep, world bounds).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/PhysicsKit/PxCloth.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/PhysicsTestScene.h"

namespace
{
using physx::PxVec3;

float Distance(const PxVec3& a, const PxVec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Particles and the triangles and quads between them.
struct ClothPatch
{
    // The description only borrows: its pointers lead into the patch's vectors, so the patch must
    // outlive it and must not grow while it is in use. Taking the address of particles[0] also
    // needs at least one particle.
    physx::PxClothMeshDesc Desc() const
    {
        physx::PxClothMeshDesc desc;
        // Position and inverse weight sit side by side in one particle record, so both views share
        // the record's size as stride and differ only in where they start.
        desc.points = {static_cast<physx::PxU32>(particles.size()), sizeof(physx::PxClothParticle), &particles[0].pos};
        desc.invMasses = {static_cast<physx::PxU32>(particles.size()), sizeof(physx::PxClothParticle),
                          &particles[0].invWeight};
        // The strides are in bytes and cover one whole face: three 16-bit indices make 6, four
        // make 8. An empty list gives a count of 0, so a patch may hold triangles, quads or both.
        desc.triangles = {static_cast<physx::PxU32>(triangles.size() / 3), 6, triangles.data()};
        desc.quads = {static_cast<physx::PxU32>(quads.size() / 4), 8, quads.data()};
        desc.flags = physx::PxMeshFlag::e16_BIT_INDICES;
        return desc;
    }

    std::vector<physx::PxClothParticle> particles;
    std::vector<uint16_t> triangles;
    std::vector<uint16_t> quads;
};

// A square grid of side points in the xy plane, spacing apart, hanging down
// from its top row, which is fixed when pinTop is set; two triangles a
// cell, or one quad a cell when asked.
struct Grid : ClothPatch
{
    // Particles are stored row by row, so the one at (row, column) has index row * side + column;
    // the tests below rely on this when they pick particles by number. Indices are narrowed to 16
    // bits, which limits side to 256.
    Grid(int side, float spacing, bool pinTop, bool useQuads = false) : side(side)
    {
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column)
            {
                physx::PxClothParticle particle;
                particle.pos = PxVec3(static_cast<float>(column) * spacing, -static_cast<float>(row) * spacing, 0.0f);
                // An inverse weight of 0 stands for infinite mass: the solver cannot move such a
                // particle.
                particle.invWeight = pinTop && row == 0 ? 0.0f : 1.0f;
                particles.push_back(particle);
            }
        for (int row = 0; row + 1 < side; ++row)
            for (int column = 0; column + 1 < side; ++column)
            {
                // The corners of a cell: a, b to its right, c below a, d below b. In a grid of
                // side 3 the first cell has a 0, b 1, c 3 and d 4, giving triangles (0, 3, 1) and
                // (1, 3, 4), which share the diagonal 1-3, or the quad (0, 1, 4, 3). The quad
                // lists d before c to walk round the cell; in the order a, b, c, d two of its
                // sides would be diagonals.
                const uint16_t a = static_cast<uint16_t>(row * side + column);
                const uint16_t b = static_cast<uint16_t>(a + 1);
                const uint16_t c = static_cast<uint16_t>(a + side);
                const uint16_t d = static_cast<uint16_t>(c + 1);
                if (useQuads)
                    quads.insert(quads.end(), {a, b, d, c});
                else
                    triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
    }

    int side;
};

// One triangle: particle 1 free at `free`, particles 0 and 2 fixed far
// above and below it, so that its edges to them are vertical.
ClothPatch Triangle(const PxVec3& free)
{
    ClothPatch patch;
    // The edges to the free particle span 0.5 in x but 5 in y when it lies at y 0, so cooking puts
    // them in the vertical phase. A single triangle shares no edge, so there is no bending pair
    // either, and a test that sets the vertical stiffness to 0 leaves the particle free of its
    // edges.
    patch.particles = {
        {PxVec3(free.x - 0.5f, 5.0f, 0.0f), 0.0f}, {free, 1.0f}, {PxVec3(free.x - 0.5f, -5.0f, 0.0f), 0.0f}};
    patch.triangles = {0, 1, 2};
    return patch;
}

// Gives each test a scene of its own and releases what the test made there. Cloths come from Make
// or MakeStill, which record them for TearDown; Place or SwingOut may then overwrite their
// particles, Run steps the scene, and Particles reads the outcome back.
class KitCloth : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Scene = CreateTestScene(-10.0f, &physx::PxDefaultSimulationFilterShader);
        ASSERT_NE(nullptr, m_Scene);
    }
    void TearDown() override
    {
        for (physx::PxCloth* cloth : m_Cloths)
        {
            // The fabric has to be fetched while the cloth still exists. The cloth goes first
            // because it uses the fabric, and the scene goes last, after the actors in it.
            physx::PxClothFabric* fabric = cloth->getFabric();
            cloth->release();
            fabric->release();
        }
        m_Scene->release();
    }

    // Cooks a new fabric for every cloth, never a shared one, so that TearDown can release one
    // fabric per cloth. The gravity direction given to the cooker is -y, which decides which edges
    // count as vertical.
    physx::PxCloth* Make(const ClothPatch& grid, const physx::PxTransform& pose = physx::PxTransform())
    {
        physx::PxClothFabric* fabric =
            physx::PxClothFabricCreate(*gPhysicsSDK, grid.Desc(), PxVec3(0.0f, -1.0f, 0.0f), true);
        EXPECT_NE(nullptr, fabric);
        physx::PxCloth* cloth = gPhysicsSDK->createCloth(pose, *fabric, grid.particles.data(), 0);
        m_Scene->addActor(*cloth);
        m_Cloths.push_back(cloth);
        return cloth;
    }

    // Each simulate is paired with a blocking fetchResults, so the step is complete before the
    // next one starts or a test reads particles. At the default step 60 frames are one second.
    void Run(int frames, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_Scene->simulate(dt, nullptr);
            m_Scene->fetchResults(true);
        }
    }

    // A cloth that only its own edges, shapes and constraints move: no
    // gravity, no tethers, one solver iteration a frame of 1/60 s.
    physx::PxCloth* MakeStill(const ClothPatch& patch)
    {
        physx::PxCloth* cloth = Make(patch);
        cloth->setActorFlag(physx::PxActorFlag::eDISABLE_GRAVITY, true);
        cloth->setTetherConfig({0.0f, 1.0f});
        // With 60 iterations a second a step of 1/60 s gets exactly one, which lets the tests work
        // out end positions by hand. A test that needs two iterations raises this to 120
        // afterwards.
        cloth->setSolverFrequency(60.0f);
        return cloth;
    }

    // The grid turned from the xy plane into the xz plane about its top
    // row, at rest; the particles it starts from.
    static std::vector<physx::PxClothParticle> SwingOut(physx::PxCloth& cloth, const Grid& grid)
    {
        // A particle at (x, -0.5, 0) goes to (x, 0, 0.5), so every edge keeps its length and the
        // top row, at y 0, stays where it was. The old z is discarded, which is right only for a
        // grid still in the xy plane.
        std::vector<physx::PxClothParticle> start = grid.particles;
        for (physx::PxClothParticle& particle : start)
            particle.pos = PxVec3(particle.pos.x, 0.0f, -particle.pos.y);
        cloth.setParticles(start.data(), nullptr);
        return start;
    }

    // Particle i at `now`, having come from `before`.
    static void Place(physx::PxCloth& cloth, physx::PxU32 i, const PxVec3& now, const PxVec3& before)
    {
        // The solver takes a particle's velocity from the difference between its two positions.
        // Both lists start as the same copy, so every particle except i is at rest, while i
        // carries on by now minus before: from -2.0 to -0.5 means another 1.5 in the next step of
        // equal length.
        std::vector<physx::PxClothParticle> current = Particles(cloth);
        std::vector<physx::PxClothParticle> previous = current;
        current[i].pos = now;
        previous[i].pos = before;
        cloth.setParticles(current.data(), previous.data());
    }

    // Copies the particles while the lock is held and unlocks before returning, so a caller can go
    // on to set particles or step the scene without holding a pointer into the cloth's own data.
    static std::vector<physx::PxClothParticle> Particles(physx::PxCloth& cloth)
    {
        physx::PxClothParticleData* data = cloth.lockParticleData();
        std::vector<physx::PxClothParticle> copy(data->particles, data->particles + cloth.getNbParticles());
        data->unlock();
        return copy;
    }

    physx::PxScene* m_Scene = nullptr;
    // The cloths TearDown will release, in order of creation. A test that releases one itself must
    // also take it out of this list, or it would be released twice.
    std::vector<physx::PxCloth*> m_Cloths;
};

TEST_F(KitCloth, FabricSplitsEdgesByGravityAndTethersFreeParticlesToTheFixedRow)
{
    // Side 3 gives 9 particles in 4 cells, so 8 triangles. Their 24 sides make 16 distinct edges:
    // 8 on the rim used once and 8 inside used twice.
    const Grid grid(3, 1.0f, true);
    physx::PxClothFabric* fabric =
        physx::PxClothFabricCreate(*gPhysicsSDK, grid.Desc(), PxVec3(0.0f, -1.0f, 0.0f), true);
    ASSERT_NE(nullptr, fabric);
    EXPECT_EQ(9u, fabric->getNbParticles());
    // 6 vertical edges, 6 horizontal, 4 diagonals (at 45 degrees: horizontal).
    EXPECT_EQ(6u, fabric->getNbConstraints(physx::PxClothFabricPhaseType::eVERTICAL));
    EXPECT_EQ(10u, fabric->getNbConstraints(physx::PxClothFabricPhaseType::eHORIZONTAL));
    // One bending pair across each of the 8 edges shared by two triangles.
    EXPECT_EQ(8u, fabric->getNbConstraints(physx::PxClothFabricPhaseType::eBENDING));
    // One tether for each free particle: 9 less the 3 of the fixed row.
    EXPECT_EQ(6u, fabric->getNbTethers());
    fabric->release();

    // With no particle of inverse weight 0 there is nothing to tether to.
    const Grid free(3, 1.0f, false);
    fabric = physx::PxClothFabricCreate(*gPhysicsSDK, free.Desc(), PxVec3(0.0f, -1.0f, 0.0f), false);
    ASSERT_NE(nullptr, fabric);
    EXPECT_EQ(0u, fabric->getNbTethers());
    fabric->release();
}

TEST_F(KitCloth, BadDescriptionsAreReportedAndGiveNoFabric)
{
    const Grid grid(2, 1.0f, true);
    physx::PxClothMeshDesc noTriangles = grid.Desc();
    // This grid has no quads, so without its triangles the description has no faces at all.
    noTriangles.triangles.count = 0;
    physx::PxClothMeshDesc outOfRange = grid.Desc();
    // The description keeps a pointer to these indices, so the vector has to live until the loop
    // below has cooked from it. The grid has 4 particles, so 9 is past the last valid index, 3.
    std::vector<uint16_t> bad = {0, 1, 9};
    outOfRange.triangles = {1, 6, bad.data()};
    const Grid quadGrid(2, 1.0f, true, true);
    physx::PxClothMeshDesc quadOutOfRange = quadGrid.Desc();
    std::vector<uint16_t> badQuad = {0, 1, 3, 9};
    quadOutOfRange.quads = {1, 8, badQuad.data()};
    physx::PxClothMeshDesc narrowQuads = quadGrid.Desc();
    // Four 16-bit indices need 8 bytes, so with a stride of 6 neighbouring quads would overlap.
    narrowQuads.quads.stride = 6;
    LogCapture log;
    for (const physx::PxClothMeshDesc& desc : {noTriangles, outOfRange, quadOutOfRange, narrowQuads})
        EXPECT_EQ(nullptr, physx::PxClothFabricCreate(*gPhysicsSDK, desc, PxVec3(0.0f, -1.0f, 0.0f), true));
    // The description without faces and the one with the narrow stride share this message, while
    // each bad index has its own. The counts 2, 1 and 1 add up to the four refusals, one report
    // each.
    EXPECT_EQ(2u, log.Count("invalid cloth mesh description"));
    EXPECT_EQ(1u, log.Count("triangle index out of range"));
    EXPECT_EQ(1u, log.Count("quad index out of range"));
}

TEST_F(KitCloth, SceneListsItsClothsAndForgetsAReleasedOne)
{
    const Grid grid(2, 1.0f, true);
    physx::PxCloth* first = Make(grid);
    Make(grid);
    EXPECT_EQ(2u, m_Scene->getNbActors(physx::PxActorTypeSelectionFlag::eCLOTH));
    EXPECT_EQ(0u, m_Scene->getNbActors(physx::PxActorTypeSelectionFlag::eRIGID_DYNAMIC));
    physx::PxCloth* listed[2] = {};
    EXPECT_EQ(2u, m_Scene->getActors(physx::PxActorTypeSelectionFlag::eCLOTH, listed, 2));
    // The scene is expected to list cloths in the order they were added.
    EXPECT_EQ(first, listed[0]);
    EXPECT_EQ(m_Scene, first->getScene());
    physx::PxClothFabric* fabric = first->getFabric();
    first->release();
    fabric->release();
    // The first cloth made is the first in the list. Left there, it would be released again in
    // TearDown.
    m_Cloths.erase(m_Cloths.begin());
    EXPECT_EQ(1u, m_Scene->getNbActors(physx::PxActorTypeSelectionFlag::eCLOTH));
}

TEST_F(KitCloth, HangingClothFallsWhileItsFixedRowStaysAndEdgesKeepTheirLength)
{
    const Grid grid(5, 0.25f, true);
    physx::PxCloth* cloth = Make(grid);
    // Four iterations in each frame of 1/60 s, for stiffer edges than one iteration would give.
    cloth->setSolverFrequency(240.0f);
    cloth->setTetherConfig({1.0f, 1.0f});
    cloth->setDampingCoefficient(PxVec3(0.2f, 0.2f, 0.2f));
    // Swung out to the side: the free rows fall down toward -y under gravity.
    const std::vector<physx::PxClothParticle> start = SwingOut(*cloth, grid);
    Run(240);
    const std::vector<physx::PxClothParticle> end = Particles(*cloth);
    for (int column = 0; column < grid.side; ++column)
        EXPECT_FLOAT_EQ(start[column].pos.x, end[column].pos.x);
    const physx::PxClothParticle& corner = end[end.size() - 1];
    // Four rows of 0.25 hang 1.0 below the fixed row when fully down. The lower bound allows 5
    // percent of stretch; the upper one shows that the cloth, which started at y 0, has swung most
    // of the way.
    EXPECT_LT(corner.pos.y, -0.7f);
    EXPECT_GT(corner.pos.y, -1.05f);
    // Walks down the first column, whose neighbours are side apart in index: 0 and 5, then 5 and
    // 10, and so on.
    for (int row = 0; row + 1 < grid.side; ++row)
        EXPECT_NEAR(0.25f, Distance(end[row * grid.side].pos, end[(row + 1) * grid.side].pos), 0.03f);
}

TEST_F(KitCloth, CollisionSpheresAndCapsulesKeepParticlesOutside)
{
    struct Case
    {
        const char* name;
        std::vector<physx::PxClothCollisionSphere> spheres;
        bool capsule;
    };
    const Case cases[] = {
        {"sphere", {{PxVec3(0.5f, -1.0f, 0.0f), 0.4f}}, false},
        {"capsule", {{PxVec3(-0.5f, -1.0f, 0.0f), 0.3f}, {PxVec3(1.5f, -1.0f, 0.0f), 0.3f}}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Unpinned, and laid flat at y 0 by the loop below: x runs from 0 to 1 and z from 0.5 to
        // -0.5, centred above the shape at y -1. The sphere's top is at -0.6, so the cloth falls
        // freely before it touches.
        Grid grid(5, 0.25f, false);
        for (physx::PxClothParticle& particle : grid.particles)
            particle.pos = PxVec3(particle.pos.x, 0.0f, particle.pos.y + 0.5f);
        physx::PxCloth* cloth = Make(grid);
        // A capsule names its two ends by sphere index, so the spheres must be set before it is
        // added.
        cloth->setCollisionSpheres(c.spheres.data(), static_cast<physx::PxU32>(c.spheres.size()));
        if (c.capsule)
            cloth->addCollisionCapsule(0, 1);
        Run(90);
        for (const physx::PxClothParticle& particle : Particles(*cloth))
        {
            // The capsule's axis runs along x from -0.5 to 1.5, so for a particle between those
            // ends the nearest axis point has the particle's own x. Both end spheres have the same
            // radius, so the first one's holds along the whole length.
            const PxVec3 centre = c.capsule ? PxVec3(particle.pos.x, -1.0f, 0.0f) : c.spheres[0].pos;
            EXPECT_GE(Distance(particle.pos, centre), c.spheres[0].radius - 1e-3f);
        }
    }
}

TEST_F(KitCloth, MotionConstraintsHoldFreeParticlesWithinTheirRadius)
{
    const Grid grid(3, 0.5f, false);
    physx::PxCloth* cloth = Make(grid);
    // The limits are passed as a bare pointer without a count, so there must be one for each
    // particle, in particle order.
    std::vector<physx::PxClothParticleMotionConstraints> limits(grid.particles.size());
    for (size_t i = 0; i < limits.size(); ++i)
        limits[i] = {grid.particles[i].pos, i < 3 ? 0.0f : 0.05f};
    cloth->setMotionConstraints(limits.data());
    EXPECT_EQ(9u, cloth->getNbMotionConstraints());
    Run(30);
    std::vector<physx::PxClothParticle> end = Particles(*cloth);
    for (size_t i = 0; i < end.size(); ++i)
        EXPECT_LE(Distance(end[i].pos, grid.particles[i].pos), limits[i].radius + 1e-4f) << i;
    // Shows that the limits leave room to move: the last particle sags within its radius of 0.05
    // instead of being frozen at its start.
    EXPECT_LT(end[8].pos.y, grid.particles[8].pos.y - 0.005f);
    // Without them nothing holds the cloth up.
    cloth->setMotionConstraints(nullptr);
    EXPECT_EQ(0u, cloth->getNbMotionConstraints());
    Run(30);
    end = Particles(*cloth);
    // Half a second of free fall from rest at 10 per second squared is about 1.25, so a drop of
    // more than 1 means that even the row with radius 0 has been let go.
    EXPECT_LT(end[0].pos.y, grid.particles[0].pos.y - 1.0f);
}

TEST_F(KitCloth, WorldBoundsFollowTheGlobalPoseAndTheTargetPoseMovesTheFrame)
{
    const Grid grid(2, 1.0f, true);
    physx::PxCloth* cloth = Make(grid, physx::PxTransform(PxVec3(10.0f, 0.0f, 0.0f), physx::PxQuat()));
    physx::PxBounds3 bounds = cloth->getWorldBounds(1.0f);
    EXPECT_FLOAT_EQ(10.0f, bounds.minimum.x);
    EXPECT_FLOAT_EQ(11.0f, bounds.maximum.x);
    EXPECT_FLOAT_EQ(-1.0f, bounds.minimum.y);
    cloth->setActorFlag(physx::PxActorFlag::eDISABLE_GRAVITY, true);
    // With no inertia from the frame's motion and no gravity, the particles keep their places
    // relative to the frame. The bounds then shift by exactly the frame's 10, with no lag or
    // swing.
    cloth->setInertiaScale(0.0f);
    cloth->setTargetPose(physx::PxTransform(PxVec3(20.0f, 0.0f, 0.0f), physx::PxQuat()));
    // The target pose is reached by simulating, so one step has to run before the bounds are read
    // again.
    Run(1);
    bounds = cloth->getWorldBounds(1.0f);
    EXPECT_NEAR(20.0f, bounds.minimum.x, 1e-4f);
    EXPECT_NEAR(21.0f, bounds.maximum.x, 1e-4f);
}

TEST_F(KitCloth, AStillClothFallsAsleepAndWakesOnRequest)
{
    const Grid grid(2, 1.0f, true);
    physx::PxCloth* cloth = Make(grid);
    // The cloth starts at its rest shape, so without gravity nothing moves it and its speed stays
    // under the sleep threshold set next. It still starts awake and needs simulated time to fall
    // asleep.
    cloth->setActorFlag(physx::PxActorFlag::eDISABLE_GRAVITY, true);
    cloth->setSleepLinearVelocity(0.1f);
    EXPECT_FALSE(cloth->isSleeping());
    Run(60);
    EXPECT_TRUE(cloth->isSleeping());
    cloth->wakeUp();
    EXPECT_FALSE(cloth->isSleeping());
    cloth->putToSleep();
    EXPECT_TRUE(cloth->isSleeping());
}
TEST_F(KitCloth, QuadsCookIntoStretchShearingAndBendingPhases)
{
    const Grid grid(3, 1.0f, true, true);
    physx::PxClothFabric* fabric =
        physx::PxClothFabricCreate(*gPhysicsSDK, grid.Desc(), PxVec3(0.0f, -1.0f, 0.0f), true);
    ASSERT_NE(nullptr, fabric);
    // The quads' 12 sides, 6 of them along gravity; both diagonals of each
    // of the 4 quads; across each of the 4 sides two quads share, the
    // corners one step beyond it on either side, 6 distinct pairs.
    EXPECT_EQ(6u, fabric->getNbConstraints(physx::PxClothFabricPhaseType::eVERTICAL));
    // The triangle grid of the same size has 10 here, because its 4 diagonals count as horizontal.
    // Quad diagonals go to the shearing phase instead.
    EXPECT_EQ(6u, fabric->getNbConstraints(physx::PxClothFabricPhaseType::eHORIZONTAL));
    EXPECT_EQ(8u, fabric->getNbConstraints(physx::PxClothFabricPhaseType::eSHEARING));
    // Each shared side gives two pairs, 8 in all, but two come up twice. Side 1-4 gives 0-2 and
    // 3-5, side 4-7 gives 3-5 and 6-8; side 3-4 gives 0-6 and 1-7, side 4-5 gives 1-7 and 2-8.
    // Without 3-5 and 1-7 repeated, 6 remain.
    EXPECT_EQ(6u, fabric->getNbConstraints(physx::PxClothFabricPhaseType::eBENDING));
    EXPECT_EQ(6u, fabric->getNbTethers());
    fabric->release();

    // Swung out to the side, a quad cloth falls with its cells held square.
    physx::PxCloth* cloth = Make(grid);
    cloth->setSolverFrequency(240.0f);
    cloth->setDampingCoefficient(PxVec3(0.2f, 0.2f, 0.2f));
    SwingOut(*cloth, grid);
    Run(240);
    const std::vector<physx::PxClothParticle> end = Particles(*cloth);
    // These are the two diagonals of the first cell. If the cell sheared into a rhombus, one would
    // grow and the other shrink even with all sides at length 1, so both are checked.
    EXPECT_NEAR(std::sqrt(2.0f), Distance(end[0].pos, end[4].pos), 0.05f);
    EXPECT_NEAR(std::sqrt(2.0f), Distance(end[1].pos, end[3].pos), 0.05f);
    EXPECT_LT(end[8].pos.y, -0.5f) << "the free rows fall";
    EXPECT_NEAR(1.0f, Distance(end[4].pos, end[7].pos), 0.03f);
}

TEST_F(KitCloth, StretchLimitsLeaveEdgesSlackBetweenThemAndPullThemBackBeyond)
{
    struct Case
    {
        const char* name;
        physx::PxClothStretchConfig config;
        // Both lengths are also the free particle's x, because the fixed end of the edge lies at x
        // 0.
        float startLength;
        float endLength;
    };
    // The configuration lists stiffness, multiplier, compression limit and stretch limit; with
    // rest length 1 the limits read as lengths. Half stiff, an excess of 0.5 loses 0.25 and ends
    // at 1.25. Between 0.5 and 1.2 the multiplier scales the correction: 1.1 loses 0.1 * 1 * 0.5
    // and ends at 1.05. Beyond a limit the edge returns to that limit, not to 1.
    const Case cases[] = {
        {"stiff to the rest length", {1.0f, 1.0f, 1.0f, 1.0f}, 1.5f, 1.0f},
        {"half stiff", {0.5f, 1.0f, 1.0f, 1.0f}, 1.5f, 1.25f},
        {"slack within the limits", {1.0f, 0.0f, 0.5f, 1.2f}, 1.1f, 1.1f},
        {"half the multiplied stiffness within", {1.0f, 0.5f, 0.5f, 1.2f}, 1.1f, 1.05f},
        {"back to the stretch limit", {1.0f, 0.0f, 0.5f, 1.2f}, 1.5f, 1.2f},
        {"back to the compression limit", {1.0f, 0.0f, 0.5f, 1.2f}, 0.3f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The free particle's one horizontal edge, of rest length 1, to a
        // fixed particle; its vertical edges go slack.
        ClothPatch patch;
        patch.particles = {
            {PxVec3(0.0f, 0.0f, 0.0f), 0.0f}, {PxVec3(1.0f, 0.0f, 0.0f), 1.0f}, {PxVec3(0.0f, 3.0f, 0.0f), 0.0f}};
        patch.triangles = {0, 1, 2};
        physx::PxCloth* cloth = MakeStill(patch);
        cloth->setStretchConfig(physx::PxClothFabricPhaseType::eVERTICAL, {0.0f, 1.0f, 1.0f, 1.0f});
        cloth->setStretchConfig(physx::PxClothFabricPhaseType::eHORIZONTAL, c.config);
        // The same point serves as current and previous position, so the particle has no velocity
        // and its whole movement comes from the edge.
        const PxVec3 start(c.startLength, 0.0f, 0.0f);
        Place(*cloth, 1, start, start);
        // Just one frame, and so one iteration: a second would move the half stiff edge on from
        // 1.25.
        Run(1);
        EXPECT_NEAR(c.endLength, Particles(*cloth)[1].pos.x, 1e-5f);
    }

    physx::PxCloth* cloth = MakeStill(Triangle(PxVec3(0.0f, 0.0f, 0.0f)));
    const physx::PxClothStretchConfig kept{0.5f, 0.5f, 0.5f, 1.5f};
    cloth->setStretchConfig(physx::PxClothFabricPhaseType::eHORIZONTAL, kept);
    LogCapture log;
    // Each entry breaks one range while the rest stay valid: stiffness above 1, a negative
    // multiplier, a compression limit above 1, a stretch limit below 1.
    for (const physx::PxClothStretchConfig& bad :
         {physx::PxClothStretchConfig{1.5f, 1.0f, 1.0f, 1.0f}, physx::PxClothStretchConfig{1.0f, -1.0f, 1.0f, 1.0f},
          physx::PxClothStretchConfig{1.0f, 1.0f, 1.1f, 1.0f}, physx::PxClothStretchConfig{1.0f, 1.0f, 1.0f, 0.9f}})
        cloth->setStretchConfig(physx::PxClothFabricPhaseType::eHORIZONTAL, bad);
    EXPECT_EQ(4u, log.Count("invalid stretch config"));
    // A refused configuration must leave the earlier one whole. The kept values differ from all
    // the refused ones, so a partial overwrite would show.
    const physx::PxClothStretchConfig now = cloth->getStretchConfig(physx::PxClothFabricPhaseType::eHORIZONTAL);
    EXPECT_EQ(kept.stiffness, now.stiffness);
    EXPECT_EQ(kept.stiffnessMultiplier, now.stiffnessMultiplier);
    EXPECT_EQ(kept.compressionLimit, now.compressionLimit);
    EXPECT_EQ(kept.stretchLimit, now.stretchLimit);
}

TEST_F(KitCloth, SweptContactStopsAFastParticleWhereItEnteredAShapeItWouldCross)
{
    struct Case
    {
        const char* name;
        std::vector<physx::PxClothCollisionSphere> spheres;
        bool capsule;
        bool swept;
        float endX;
    };
    // One step carries the particle from x -0.5 to 1.0, across a shape of
    // radius 0.2 round the origin: it enters it at x -0.2.
    const std::vector<physx::PxClothCollisionSphere> sphere = {{PxVec3(0.0f, 0.0f, 0.0f), 0.2f}};
    // The capsule stands along y, with its ends at -1 and 1. The particle passes at y 0, a
    // distance of 1 from either end sphere, so only the body between them can stop it.
    const std::vector<physx::PxClothCollisionSphere> ends = {{PxVec3(0.0f, -1.0f, 0.0f), 0.2f},
                                                             {PxVec3(0.0f, 1.0f, 0.0f), 0.2f}};
    // Without the sweep the particle ends at 1.0, well outside the shape, so a test of its end
    // position alone finds no contact.
    const Case cases[] = {
        {"through a sphere", sphere, false, false, 1.0f},
        {"stopped by a sphere", sphere, false, true, -0.2f},
        {"through a capsule", ends, true, false, 1.0f},
        {"stopped by a capsule", ends, true, true, -0.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        physx::PxCloth* cloth = MakeStill(Triangle(PxVec3(-2.0f, 0.0f, 0.0f)));
        // The step takes the particle far from its two fixed neighbours; with any stiffness left,
        // those edges would pull it back and change the end position.
        cloth->setStretchConfig(physx::PxClothFabricPhaseType::eVERTICAL, {0.0f, 1.0f, 1.0f, 1.0f});
        cloth->setClothFlag(physx::PxClothFlag::eSWEPT_CONTACT, c.swept);
        cloth->setCollisionSpheres(c.spheres.data(), static_cast<physx::PxU32>(c.spheres.size()));
        if (c.capsule)
            cloth->addCollisionCapsule(0, 1);
        Place(*cloth, 1, PxVec3(-0.5f, 0.0f, 0.0f), PxVec3(-2.0f, 0.0f, 0.0f));
        Run(1);
        const PxVec3 end = Particles(*cloth)[1].pos;
        EXPECT_NEAR(c.endX, end.x, 1e-3f);
        EXPECT_NEAR(0.0f, end.y, 1e-5f);
    }

    // A particle sliding over a sphere stays on its side and slides on.
    physx::PxCloth* cloth = MakeStill(Triangle(PxVec3(-2.0f, 0.0f, 0.0f)));
    cloth->setStretchConfig(physx::PxClothFabricPhaseType::eVERTICAL, {0.0f, 1.0f, 1.0f, 1.0f});
    cloth->setClothFlag(physx::PxClothFlag::eSWEPT_CONTACT, true);
    cloth->setCollisionSpheres(sphere.data(), 1);
    // The step of 0.05 takes x from -0.05 to 0 at height 0.2, from a distance of about 0.206 to
    // exactly the radius. Swept contact must not hold back a particle that only grazes the
    // surface.
    Place(*cloth, 1, PxVec3(-0.05f, 0.2f, 0.0f), PxVec3(-0.1f, 0.2f, 0.0f));
    Run(1);
    const PxVec3 slid = Particles(*cloth)[1].pos;
    EXPECT_NEAR(0.0f, slid.x, 1e-4f);
    EXPECT_NEAR(0.2f, Distance(slid, PxVec3(0.0f, 0.0f, 0.0f)), 1e-4f);
}

TEST_F(KitCloth, ACollidingParticleWeighsMoreAgainstItsEdgesByTheCollisionMassScale)
{
    // Two free particles on one horizontal edge of rest length 1, pulled
    // together at half stiffness from 2 apart over two iterations; the
    // first iteration leaves particle 1 inside a sphere, whose push makes
    // it heavier in the second. Full damping keeps the first iteration's
    // motion out of the second.
    const float scales[] = {0.0f, 1.0f, 9.0f};
    // Two entries for each scale, particle 0 and then particle 1.
    std::vector<physx::PxClothParticle> ends;
    for (float scale : scales)
    {
        SCOPED_TRACE(scale);
        ClothPatch patch;
        patch.particles = {
            {PxVec3(0.0f, 0.0f, 0.0f), 1.0f}, {PxVec3(1.0f, 0.0f, 0.0f), 1.0f}, {PxVec3(0.5f, 5.0f, 0.0f), 0.0f}};
        patch.triangles = {0, 1, 2};
        physx::PxCloth* cloth = MakeStill(patch);
        cloth->setSolverFrequency(120.0f);
        cloth->setStretchConfig(physx::PxClothFabricPhaseType::eVERTICAL, {0.0f, 1.0f, 1.0f, 1.0f});
        cloth->setStretchConfig(physx::PxClothFabricPhaseType::eHORIZONTAL, {0.5f, 1.0f, 1.0f, 1.0f});
        cloth->setDampingCoefficient(PxVec3(1.0f, 1.0f, 1.0f));
        cloth->setCollisionMassScale(scale);
        // The first iteration removes half of the excess of 1, shared equally: particle 0 goes to
        // 0.25 and particle 1 to 1.75. That is 0.5 above this centre and inside the radius of 0.6.
        // The centre lies straight below, so the push is along y and leaves x to the edge.
        const physx::PxClothCollisionSphere sphere{PxVec3(1.75f, -0.5f, 0.0f), 0.6f};
        cloth->setCollisionSpheres(&sphere, 1);
        Place(*cloth, 1, PxVec3(2.0f, 0.0f, 0.0f), PxVec3(2.0f, 0.0f, 0.0f));
        Run(1);
        const std::vector<physx::PxClothParticle> particles = Particles(*cloth);
        ends.push_back(particles[0]);
        ends.push_back(particles[1]);
    }
    // Index i is particle 0 at this scale and i - 2 the same particle at the previous one. The
    // pair is drawn together, particle 0 towards +x and particle 1 towards -x, so a larger x means
    // more movement for the first and less for the second.
    for (size_t i = 2; i < ends.size(); i += 2)
    {
        EXPECT_GT(ends[i + 1].pos.x, ends[i - 1].pos.x + 1e-3f) << "the heavier particle moves less";
        EXPECT_GT(ends[i].pos.x, ends[i - 2].pos.x + 1e-3f) << "its partner moves more";
    }

    physx::PxCloth* cloth = MakeStill(Triangle(PxVec3(0.0f, 0.0f, 0.0f)));
    cloth->setCollisionMassScale(2.0f);
    LogCapture log;
    cloth->setCollisionMassScale(-1.0f);
    EXPECT_EQ(1u, log.Count("scale must not be negative"));
    EXPECT_EQ(2.0f, cloth->getCollisionMassScale());
}
}  // namespace
