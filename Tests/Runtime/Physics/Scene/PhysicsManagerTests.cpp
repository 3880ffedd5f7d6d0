// The physics manager: its stored form (the old bounce-threshold name, the
// solver count's range, the layer matrix always 32 rows), the kit's default
// material, the contact offset and layer-pair rules, Reset, the scene's
// rebuild after an unload, and the kit's shutdown and failed start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "PhysicsSceneFixture.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsKitCallbacks.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr uint32_t kAll = PhysicsManager::kAllLayersCollide;

// The manager's fields as another program stored them, the bounce
// threshold under its old, misspelt name.
struct StoredPhysicsSettings
{
    static const char* GetTypeString() { return "PhysicsManager"; }
    // The layout follows the order of these calls. The default material is left out, so the
    // manager also has to cope with stored data that lacks one of its fields.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(gravity, "m_Gravity");
        transfer.Transfer(bounce, "m_BounceTreshold");
        transfer.Transfer(sleep, "m_SleepThreshold");
        transfer.Transfer(contactOffset, "m_DefaultContactOffset");
        transfer.Transfer(solverIterations, "m_SolverIterationCount");
        transfer.Transfer(hitTriggers, "m_RaycastsHitTriggers");
        transfer.Transfer(adaptiveForce, "m_EnableAdaptiveForce");
        // The two flags take two bytes, so two bytes of padding bring the matrix to a four-byte
        // boundary.
        transfer.Align();
        transfer.Transfer(matrix, "m_LayerCollisionMatrix");
    }
    // Differs from the -9.81 that Reset gives, so a test can tell a loaded gravity from a default
    // one.
    Vector3f gravity{0.0f, -3.0f, 0.0f};
    float bounce = 7.0f;
    float sleep = 0.25f;
    float contactOffset = 0.02f;
    int solverIterations = 6;
    bool hitTriggers = false;
    bool adaptiveForce = false;
    std::vector<uint32_t> matrix = std::vector<uint32_t>(32, kAll);
};

// The ASSERT ends only this function, not the calling test. After a failed read the test goes on
// with the manager's old values, and its later checks may fail as well.
void ReadInto(StoredPhysicsSettings stored, PhysicsManager& manager)
{
    ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(stored, PhysicsManager::kClassID), manager).read);
}

// Returns null when the kit holds no material, so the caller asserts the result before using it.
physx::PxMaterial* KitFirstMaterial()
{
    physx::PxMaterial* material = nullptr;
    gPhysicsSDK->getMaterials(&material, 1, 0);
    return material;
}

using PhysicsManagerTest = PhysicsScene;

TEST_F(PhysicsManagerTest, TheTypeTreeHoldsTheSettingsInOrder)
{
    // Each line gives depth, type, name, size in bytes, flags and version. Sizes add up over the
    // children: Vector3f is 3 x 4 = 12 and PPtr is 4 + 8 = 12, while -1 marks a size that is not
    // fixed. The whole list is compared, so adding, renaming or moving a setting fails here.
    const std::vector<std::string> expected = {
        "0 PhysicsManager Base -1 0x8000 v1",
        "1 Vector3f m_Gravity 12 0x200800 v1",
        "2 float x 4 0x200800 v1",
        "2 float y 4 0x200800 v1",
        "2 float z 4 0x200800 v1",
        "1 PPtr<PhysicMaterial> m_DefaultMaterial 12 0x800 v1",
        "2 int m_FileID 4 0x801 v1",
        "2 SInt64 m_PathID 8 0x801 v1",
        "1 float m_BounceThreshold 4 0x800 v1",
        "1 float m_SleepThreshold 4 0x0 v1",
        "1 float m_DefaultContactOffset 4 0x0 v1",
        "1 int m_SolverIterationCount 4 0x0 v1",
        "1 bool m_RaycastsHitTriggers 1 0x0 v1",
        "1 bool m_EnableAdaptiveForce 1 0x4000 v1",
        "1 vector m_LayerCollisionMatrix -1 0x0 v1",
        "2 Array Array -1 0x0 v1 array",
        "3 int size 4 0x0 v1",
        "3 unsigned int data 4 0x0 v1",
    };
    EXPECT_EQ(expected, ManagerTreeLines<PhysicsManager>());
}

TEST_F(PhysicsManagerTest, StoredDataFillsTheSettingsTheOldBounceNameIncluded)
{
    // A manager apart from the fixture's, so loading these values leaves the running scene's
    // settings alone.
    LocalManager<PhysicsManager> manager;
    ReadInto(StoredPhysicsSettings{}, *manager);
    EXPECT_EQ(7.0f, manager->GetBounceThreshold());
    EXPECT_EQ(-3.0f, manager->GetGravity().y);
    EXPECT_EQ(0.25f, manager->GetSleepThreshold());
    EXPECT_EQ(0.02f, manager->GetDefaultContactOffset());
    EXPECT_FALSE(manager->GetRaycastsHitTriggers());
}

TEST_F(PhysicsManagerTest, TheSolverIterationCountLoadsWithinOneToAHundred)
{
    const struct
    {
        int stored;
        int loaded;
    } cases[] = {{0, 1}, {-4, 1}, {1, 1}, {37, 37}, {100, 100}, {500, 100}};
    for (const auto& c : cases)
    {
        StoredPhysicsSettings stored;
        stored.solverIterations = c.stored;
        LocalManager<PhysicsManager> manager;
        ReadInto(stored, *manager);
        EXPECT_EQ(c.loaded, manager->GetSolverIterationCount()) << c.stored;
    }
}

TEST_F(PhysicsManagerTest, TheStoredMatrixAlwaysLoadsAsThirtyTwoRows)
{
    const struct
    {
        // An empty matrix loads with every layer colliding. Three rows keep their values, so row 2
        // is 4, and the missing 29 are filled with all bits set. Of forty rows the last eight are
        // dropped.
        std::vector<uint32_t> stored;
        uint32_t row2;
        uint32_t row31;
    } cases[] = {
        {{}, kAll, kAll},
        {{1u, 2u, 4u}, 4u, kAll},
        {std::vector<uint32_t>(40, 9u), 9u, 9u},
    };
    for (const auto& c : cases)
    {
        StoredPhysicsSettings stored;
        stored.matrix = c.stored;
        LocalManager<PhysicsManager> manager;
        ReadInto(stored, *manager);
        // Has to be an ASSERT: the lines below index rows 2 and 31, which would read past the end
        // of a shorter matrix.
        ASSERT_EQ(32u, manager->GetLayerCollisionMatrix().size()) << c.stored.size() << " stored rows";
        EXPECT_EQ(c.row2, manager->GetLayerCollisionMatrix()[2]);
        EXPECT_EQ(c.row31, manager->GetLayerCollisionMatrix()[31]);
        // Bit 0 of row 31 is set in every case, both in a filled row and in 9 (binary 1001), so
        // the pair collides and is not ignored.
        EXPECT_FALSE(manager->GetIgnoreCollision(31, 0)) << "row 31 is read without reading past the rows";
    }
}

TEST_F(PhysicsManagerTest, ALayerPairReadsOnlyTheFirstLayersRow)
{
    StoredPhysicsSettings stored;
    // Clears bit 5 in row 3 only. The pair (3, 5) looks at row 3, bit 5, and is ignored; (5, 3)
    // looks at row 5, bit 3, which is still set. The matrix is not made symmetric on loading, so
    // the order of the arguments matters.
    stored.matrix[3] = kAll & ~(1u << 5);
    LocalManager<PhysicsManager> manager;
    ReadInto(stored, *manager);
    EXPECT_TRUE(manager->GetIgnoreCollision(3, 5));
    EXPECT_FALSE(manager->GetIgnoreCollision(5, 3)) << "row 5 still has bit 3";

    LogCapture log;
    // A layer out of range, in either argument, is logged and answered with false, which means
    // that the pair is not ignored.
    EXPECT_FALSE(manager->GetIgnoreCollision(3, 40));
    EXPECT_FALSE(manager->GetIgnoreCollision(-1, 3));
    EXPECT_EQ(2u, log.Count("layer numbers must be between 0 and 31"));
}

TEST_F(PhysicsManagerTest, TheDefaultContactOffsetMustBeAboveZero)
{
    LogCapture log;
    // Zero is refused as well as negative values. A refused value leaves the previous offset, here
    // still the default, in place.
    for (float refused : {0.0f, -0.5f})
    {
        m_Manager->SetDefaultContactOffset(refused);
        EXPECT_EQ(PhysicsManager::kDefaultContactOffset, m_Manager->GetDefaultContactOffset()) << refused;
    }
    EXPECT_EQ(2u, log.Count("The default contact offset must be greater than zero"));
    m_Manager->SetDefaultContactOffset(0.05f);
    EXPECT_EQ(0.05f, m_Manager->GetDefaultContactOffset());
}

TEST_F(PhysicsManagerTest, WithoutADefaultMaterialTheKitsFirstMaterialHasTheDefaults)
{
    physx::PxMaterial* first = KitFirstMaterial();
    ASSERT_NE(nullptr, first);
    // Spoils two of the values first, so the check below proves that awaking writes the defaults
    // again and does not merely find them untouched.
    first->setDynamicFriction(0.1f);
    first->setRestitution(0.9f);
    m_Manager->AwakeFromLoad(0);
    EXPECT_EQ(0.6f, first->getDynamicFriction());
    EXPECT_EQ(0.6f, first->getStaticFriction());
    EXPECT_EQ(0.0f, first->getRestitution());
}

TEST_F(PhysicsManagerTest, ResetRestoresGravityBounceSolverAndMatrixRows)
{
    StoredPhysicsSettings stored;
    stored.solverIterations = 20;
    // Loading fills this single row up to 32. Reset must then leave row 0 at 5, because it only
    // makes sure that the rows are there and does not clear them.
    stored.matrix = {5u};
    ReadInto(stored, *m_Manager);
    m_Manager->Reset();
    EXPECT_EQ(-9.81f, m_Manager->GetGravity().y);
    EXPECT_EQ(PhysicsManager::kDefaultBounceThreshold, m_Manager->GetBounceThreshold());
    EXPECT_EQ(PhysicsManager::kDefaultSolverIterationCount, m_Manager->GetSolverIterationCount());
    ASSERT_EQ(32u, m_Manager->GetLayerCollisionMatrix().size());
    EXPECT_EQ(5u, m_Manager->GetLayerCollisionMatrix()[0]) << "present rows keep their values";
    // Reset covers only some of the settings, so the sleep threshold keeps its loaded value.
    EXPECT_EQ(0.25f, m_Manager->GetSleepThreshold()) << "other settings keep theirs";
}

TEST_F(PhysicsManagerTest, AnUnloadThatLeftNoActorRebuildsTheScene)
{
    physx::PxScene* before = gPhysicsScene;
    BoxCollider& box = PlaceBox("Kept", Vector3f(0.0f, 0.0f, 5.0f));
    // Stands in for the end of a scene unload. The box still has an actor in the physics scene, so
    // the scene must be kept: a rebuild would lose it.
    GetGlobalCallbacks().didDestroySceneObjects.Invoke();
    EXPECT_EQ(before, gPhysicsScene) << "an actor remains";
    EXPECT_EQ("Kept", FirstHit(Vector3f(0.0f, 0.0f, 0.0f), kAlongZ));

    DestroyGameObjectHierarchy(box.GetGameObject());
    GetGlobalCallbacks().didDestroySceneObjects.Invoke();
    // The new scene's address is not compared with the old one, since an allocator may hand out
    // the same address again. What counts is that the scene exists, reports to the manager and
    // takes new colliders.
    ASSERT_NE(nullptr, gPhysicsScene);
    // The cast gives the address of the manager's callback part, which is the pointer type the
    // scene returns.
    EXPECT_EQ(static_cast<physx::PxSimulationEventCallback*>(m_Manager), gPhysicsScene->getSimulationEventCallback());
    // The comma operator places the box before the ray is cast, all within the one expression.
    EXPECT_EQ("New", (PlaceBox("New", Vector3f(0.0f, 0.0f, 5.0f)), FirstHit(Vector3f(0.0f, 0.0f, 0.0f), kAlongZ)));
}

TEST_F(PhysicsManagerTest, ShutdownReleasesTheKitAndStartUpMakesItAgain)
{
    BoxCollider& survivor = PlaceBox("Survivor", Vector3f(0.0f, 0.0f, 5.0f));
    Moxel::GameObject& cart = Make("Cart");
    Rigidbody& body = AddTo<Rigidbody>(cart);
    AddTo<BoxCollider>(cart);
    // The game objects live on through the shutdown, so their components must let go of shapes and
    // actors while the kit still exists. Pointers kept beyond this would refer to freed kit
    // objects.
    CleanupPhysicsManagerClass();
    EXPECT_EQ(nullptr, survivor.GetShape()) << "colliders that outlive the kit keep no shape";
    EXPECT_EQ(nullptr, body.GetActor());
    EXPECT_EQ(nullptr, gPhysicsScene);
    EXPECT_EQ(nullptr, gCooking);
    EXPECT_EQ(nullptr, gPhysicsSDK);
    EXPECT_EQ(nullptr, gFoundation);
    // Asks the kit itself, not the engine's pointer. The kit allows one foundation per process, so
    // one that was left behind would make the start-up below fail.
    EXPECT_EQ(nullptr, physx::PxGetFoundation());
    // Besides being tested, this gives the fixture's tear-down and the following tests a running
    // kit again.
    InitializePhysicsManagerClass();
    ASSERT_NE(nullptr, gPhysicsScene);
    EXPECT_EQ("Again", (PlaceBox("Again", Vector3f(0.0f, 0.0f, 5.0f)), FirstHit(Vector3f(0.0f, 0.0f, 0.0f), kAlongZ)));
}

// A kit that cannot start leaves the engine running without physics.
TEST_F(PhysicsManagerTest, CouldNotLoadPhysicsLeavesEveryFollowingStepDoingNothing)
{
    // The body runs in a forked child, so breaking the kit there leaves this process untouched.
    // The child first shuts the kit down to free the single foundation, then takes it for itself.
    // Its exit code holds one bit for each failed check: 1 for the missing report, 2 for a setter
    // that still logged, 4 for a ray that hit and 8 for a remaining shape, SDK or scene. A result
    // of 6 would mean that the setter logged and the ray hit.
    EXPECT_EXIT(
        {
            CleanupPhysicsManagerClass();
            NovodexAllocator allocator;
            ErrorStream errors;
            // The kit takes one foundation per process: the manager's start-up is refused.
            physx::PxFoundation* taken = physx::PxCreateFoundation(physx::PX_PHYSICS_VERSION, allocator, errors);
            LogCapture log;
            InitializePhysicsManagerClass();
            const bool reported = log.Contains("Couldn't load physics");
            BoxCollider& box = PlaceBox("Box", Vector3f(0.0f, 0.0f, 5.0f));
            m_Manager->SetDefaultContactOffset(-1.0f);
            const bool quiet = !log.Contains("contact offset");
            const bool missed = FirstHit(Vector3f(0.0f, 0.0f, 0.0f), kAlongZ) == "(none)";
            const bool shapeless = box.GetShape() == nullptr && gPhysicsSDK == nullptr && gPhysicsScene == nullptr;
            CleanupPhysicsManagerClass();
            taken->release();
            // The forked child skips the exit handlers: the job workers were not forked with it.
            std::_Exit((reported ? 0 : 1) | (quiet ? 0 : 2) | (missed ? 0 : 4) | (shapeless ? 0 : 8));
        },
        testing::ExitedWithCode(0), "");
}
}  // namespace
