// The terrain collider: its height-field surface as rays meet it, its place
// in the heightmap's list through rebuilds and the data's destruction, the
// trigger warning, its stored form, and the tree colliders: grid cells,
// layers, unsupported prototypes and trees whose stored values are unusable.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Interfaces/ITerrainPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/TerrainPhysics/TerrainCollider.h"
#include "Runtime/TerrainPhysics/TerrainPhysicsModule.h"
#include "Tests/Runtime/Physics/Scene/PhysicsSceneFixture.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Terrain/TerrainFixtures.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Builds a small rough terrain for each test and checks its collider from outside: rays cast
// straight down give the surface height, and the list of tree actors shows which grid cell got
// which shapes. The fixture makes the data, PlaceTerrain puts a collider on it, and a test adds
// prototypes and trees before that call, because assigning the data is what builds the shapes.
// Later tests damage, rebuild or destroy the data under a live collider, and the last ones check
// the stored form.
constexpr float kRayHeight = 500.0f;
const Vector3f kDown(0.0f, -1.0f, 0.0f);
const Vector3f kTerrainPosition(3.0f, 1.0f, -2.0f);
// Prefabs stand far below the terrain, out of its rays' way.
const Vector3f kPrefabPosition(0.0f, -1000.0f, 0.0f);
constexpr int kTreeLayer = 9;
constexpr const char* kUnsupported = "is not supported on terrain at the moment";

// A rough field: samples from a small linear congruential sequence.
int16_t RoughSample(int x, int y)
{
    // The arithmetic is unsigned, so overflow wraps and the same cell gives the same sample on
    // each run. The remainder keeps samples in 0 to 29999, inside int16_t. For (0, 0) the state
    // goes from 17 to 1042201148, shifted to 4071098, which leaves 21098.
    uint32_t state = static_cast<uint32_t>(x * 7919 + y * 104729 + 17);
    state = state * 1664525u + 1013904223u;
    return static_cast<int16_t>((state >> 8) % 30000);
}

TreeInstance Tree(float x, float z, int32_t prototype = 0, float width = 1.0f, float height = 1.0f)
{
    // The position is a fraction of the terrain's size, not metres: x = 0.5 stands halfway across.
    // The index picks an entry of the prototype list.
    TreeInstance tree;
    tree.position = Vector3f(x, 0.0f, z);
    tree.widthScale = width;
    tree.heightScale = height;
    tree.index = prototype;
    return tree;
}

int CountActors(const TerrainCollider& collider)
{
    // The list has one entry per grid cell, and a cell without tree shapes holds null, so its size
    // and this count differ.
    int actors = 0;
    for (physx::PxRigidStatic* actor : collider.GetTreeActors())
        actors += actor != nullptr ? 1 : 0;
    return actors;
}

int CountTreeShapes(const TerrainCollider& collider)
{
    // Null cells must be skipped here before the actor is asked for its shapes.
    int shapes = 0;
    for (physx::PxRigidStatic* actor : collider.GetTreeActors())
        shapes += actor != nullptr ? static_cast<int>(actor->getNbShapes()) : 0;
    return shapes;
}

class TerrainColliderTest : public PhysicsScene
{
protected:
    void SetUp() override
    {
        PhysicsScene::SetUp();
        m_Data = ProduceObject<TerrainData>();
        // The test of unusable trees looks for this name in the logged message.
        m_Data->SetName("Verge");
        FillHeightmap(m_Data->GetHeightmap(), 1, RoughSample, Vector3f(1.0f, 20.0f, 1.5f));
        // Runs after the samples are filled in, so that the data wakes with a complete heightmap.
        m_Data->AwakeFromLoad(0);
    }
    void TearDown() override
    {
        // The scene goes down before the data its colliders refer to. The pointer is null when a
        // test has already destroyed the data itself.
        PhysicsScene::TearDown();
        if (m_Data != nullptr)
            DestroySingleObject(m_Data);
    }

    TerrainCollider& PlaceTerrain(const char* name = "Terrain", bool trees = true)
    {
        Moxel::GameObject& terrain = Make(name);
        terrain.QueryTransform()->SetPosition(kTerrainPosition);
        TerrainCollider& collider = AddTo<TerrainCollider>(terrain);
        // Set before the data, so that the build started by assigning the data already sees the
        // flag.
        collider.SetEnableTreeColliders(trees);
        collider.SetTerrainData(PPtr<TerrainData>(m_Data->GetInstanceID()));
        return collider;
    }

    // A tree prototype whose prefab carries a collider of T on a child of the given layer.
    template <class T>
    void AddPrototype(int layer = kTreeLayer)
    {
        // Each call appends one prototype, so the first call's prototype has index 0, the default
        // of Tree. The collider sits on a child 2 m above the root, which lets a test tell whether
        // the child's offset and layer reach the tree's shape.
        Moxel::GameObject& prefab = Make("Tree Prefab");
        prefab.QueryTransform()->SetPosition(kPrefabPosition);
        Moxel::GameObject& trunk = Make("Trunk", &prefab);
        trunk.SetLayer(static_cast<uint32_t>(layer));
        trunk.QueryTransform()->SetLocalPosition(Vector3f(0.0f, 2.0f, 0.0f));
        AddTo<T>(trunk);
        m_Data->GetTreeDatabase().GetTreePrototypes().push_back(
            TreePrototype{PPtr<Moxel::GameObject>(prefab.GetInstanceID()), 1.0f});
    }

    void PlantTrees(int count, float x = 0.1f, float z = 0.1f)
    {
        // All the trees share one spot, so they fall into one cell however fine the grid is.
        for (int i = 0; i < count; ++i)
            m_Data->GetTreeDatabase().GetInstances().push_back(Tree(x, z));
    }

    float HitHeightAt(float x, float z)
    {
        // The ray runs from y = 500 down to y = -500 and so ends above the prefabs at -1000; the
        // mask ~0u lets in all layers. A miss gives NaN, which fails every near or greater-than
        // check, so a missing surface cannot pass for a height.
        RaycastHit hit{};
        if (!m_Manager->Raycast(Ray{Vector3f(x, kRayHeight, z), kDown}, hit, ~0u, 2.0f * kRayHeight))
            return std::numeric_limits<float>::quiet_NaN();
        return hit.point.y;
    }

    TerrainData* m_Data = nullptr;
};

TEST_F(TerrainColliderTest, RaysMeetTheSurfaceAtTheInterpolatedHeightOfEveryCell)
{
    TerrainCollider& collider = PlaceTerrain();
    ASSERT_NE(nullptr, collider.GetShape());
    const Heightmap& heightmap = m_Data->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    // The tolerance follows the vertical scale: a scale of 20 allows 0.002.
    const float tolerance = 1e-4f * heightmap.GetScale().y;
    const int cells = heightmap.GetWidth() - 1;
    // Two points per cell, one on each side of its diagonal.
    for (const Vector2f offset : {Vector2f(0.5f, 0.5f), Vector2f(0.75f, 0.25f), Vector2f(0.25f, 0.75f)})
        for (int x = 0; x < cells; ++x)
            for (int y = 0; y < cells; ++y)
            {
                // u and v are fractions of the whole field, as the heightmap expects them. With 32
                // cells, cell 8 and an offset of 0.5 give 8.5 / 32 = 0.265625.
                const float u = (static_cast<float>(x) + offset.x) / static_cast<float>(cells);
                const float v = (static_cast<float>(y) + offset.y) / static_cast<float>(cells);
                const float expected = kTerrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
                ASSERT_NEAR(expected, HitHeightAt(kTerrainPosition.x + u * size.x, kTerrainPosition.z + v * size.z),
                            tolerance)
                    << "cell " << x << "," << y;
            }
    EXPECT_FLOAT_EQ(1.0f / size.x, collider.GetInverseTerrainSize().x);
    EXPECT_FLOAT_EQ(1.0f / 20.0f, collider.GetInverseTerrainSize().y);
}

TEST_F(TerrainColliderTest, TheTerrainManagerAnswersTheSameHeightAsTheSurface)
{
    PlaceTerrain();
    float height = 0.0f;
    const Vector3f point(kTerrainPosition.x + 10.3f, 0.0f, kTerrainPosition.z + 20.1f);
    ASSERT_TRUE(GetITerrainManager()->GetTerrainHeight(m_Data, kTerrainPosition, point, height));
    // The ray's hit is in world space, so the manager's answer must include the terrain's own y of
    // 1.
    EXPECT_NEAR(height, HitHeightAt(point.x, point.z), 1e-4f * 20.0f);
    // With the terrain at x = 3, the world origin is at local x = -3, off the field, so there is
    // no height to answer.
    EXPECT_FALSE(GetITerrainManager()->GetTerrainHeight(m_Data, kTerrainPosition, Vector3f(0.0f, 0.0f, 0.0f), height));
    EXPECT_FALSE(GetITerrainManager()->GetTerrainHeight(nullptr, kTerrainPosition, point, height));
}

TEST_F(TerrainColliderTest, MovingTheTerrainMovesItsSurface)
{
    TerrainCollider& collider = PlaceTerrain();
    const float before = HitHeightAt(kTerrainPosition.x + 1.0f, kTerrainPosition.z + 1.0f);
    // Only the transform is set; the test makes no call on the collider, so the surface has to
    // follow by itself.
    collider.GetGameObject().QueryTransform()->SetPosition(kTerrainPosition + Vector3f(0.0f, 5.0f, 0.0f));
    EXPECT_NEAR(before + 5.0f, HitHeightAt(kTerrainPosition.x + 1.0f, kTerrainPosition.z + 1.0f), 1e-3f);
}

TEST_F(TerrainColliderTest, SettingTheTriggerOnlyWarns)
{
    TerrainCollider& collider = PlaceTerrain();
    LogCapture log;
    collider.SetIsTrigger(true);
    EXPECT_TRUE(log.Contains("TerrainColliders can no longer act as triggers since Moxel 5.0"));
    // The setter leaves both the stored flag and the shape's own flag as they were.
    EXPECT_FALSE(collider.GetIsTrigger());
    EXPECT_FALSE(collider.GetShape()->getFlags() & physx::PxShapeFlag::eTRIGGER_SHAPE);
}

TEST_F(TerrainColliderTest, ARebuiltHeightmapRecreatesEveryColliderOfItsList)
{
    TerrainCollider& first = PlaceTerrain("First");
    TerrainCollider& second = PlaceTerrain("Second");
    // 16383 is about half the largest 16-bit sample, so a height of 20 gives a flat surface 10
    // above the terrain's origin, and the hit is expected at 1 + 10 = 11 wherever the ray falls.
    FillHeightmap(
        m_Data->GetHeightmap(), 1, [](int, int) { return int16_t{16383}; }, Vector3f(1.0f, 20.0f, 1.5f));
    m_Data->GetHeightmap().RecreatePhysics();
    // Both terrains stand in the same place, so one ray could not tell which of them was rebuilt;
    // each shape is checked by itself.
    ASSERT_NE(nullptr, first.GetShape());
    ASSERT_NE(nullptr, second.GetShape());
    EXPECT_NEAR(kTerrainPosition.y + 10.0f, HitHeightAt(kTerrainPosition.x + 4.2f, kTerrainPosition.z + 7.7f), 1e-3f);
}

TEST_F(TerrainColliderTest, ADamagedHeightmapLeavesItsCollidersWithoutAShape)
{
    TerrainCollider& collider = PlaceTerrain();
    // Changes the level count without touching the samples, so the two no longer agree. Waking the
    // data again finds this, logs it and takes the shape away from the collider built earlier.
    m_Data->GetHeightmap().m_Levels = 3;
    LogCapture log;
    m_Data->AwakeFromLoad(0);
    EXPECT_TRUE(log.Contains("has a damaged heightmap"));
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_TRUE(std::isnan(HitHeightAt(kTerrainPosition.x + 1.0f, kTerrainPosition.z + 1.0f)));
}

TEST_F(TerrainColliderTest, DestroyingTheDataReleasesTheShapesOfUsersAndOthers)
{
    TerrainCollider& user = PlaceTerrain("User");
    TerrainCollider& other = PlaceTerrain("Other");
    // Only the first object becomes a user of the data, so the second collider has to be reached
    // without a user entry.
    m_Data->AddUser(user.GetGameObjectPtr());
    DestroySingleObject(m_Data);
    // Keeps TearDown from destroying the data a second time.
    m_Data = nullptr;
    EXPECT_EQ(nullptr, user.GetShape());
    EXPECT_EQ(nullptr, other.GetShape());
    EXPECT_TRUE(std::isnan(HitHeightAt(kTerrainPosition.x + 1.0f, kTerrainPosition.z + 1.0f)));
}

TEST_F(TerrainColliderTest, AUserWithOnlyAColliderHearsTheDataGoAway)
{
    TerrainCollider& collider = PlaceTerrain();
    m_Data->AddUser(collider.GetGameObjectPtr());
    // A loaded notice leaves the shape alone. The notice of destruction releases it even though
    // the data itself still exists at that point.
    m_Data->NotifyUsers(kTerrainChangedLoaded);
    EXPECT_NE(nullptr, collider.GetShape());
    m_Data->NotifyUsers(kTerrainChangedWillBeDestroyed);
    EXPECT_EQ(nullptr, collider.GetShape());
}

TEST_F(TerrainColliderTest, TheModuleAddsAColliderForTheTerrain)
{
    TerrainPhysicsModule module;
    Moxel::GameObject& terrain = Make("Added");
    // The object has no terrain collider yet, so the module must add one as well as assign the
    // data.
    module.SetTerrainColliderData(terrain, m_Data);
    auto* collider = terrain.QueryComponent<TerrainCollider>();
    ASSERT_NE(nullptr, collider);
    EXPECT_EQ(m_Data->GetInstanceID(), collider->GetTerrainData().GetInstanceID());
    EXPECT_NE(nullptr, collider->GetShape());
}

TEST_F(TerrainColliderTest, TreesFillOneCellUpTo64AndAGridBeyond)
{
    AddPrototype<BoxCollider>();
    const struct
    {
        int trees;
        // The counts fit a square grid whose side is the root of trees / 64, rounded up: 65 trees
        // give 1.008 and so 2 by 2 cells, 257 give 2.004 and so 3 by 3.
        size_t cells;
    } cases[] = {{64, 1}, {65, 4}, {257, 9}};
    for (const auto& c : cases)
    {
        // The trees are replaced before a new terrain is placed. Terrains of earlier cases stay in
        // the scene, but the counts come from this case's collider only.
        m_Data->GetTreeDatabase().GetInstances().clear();
        PlantTrees(c.trees);
        TerrainCollider& collider = PlaceTerrain();
        EXPECT_EQ(c.cells, collider.GetTreeActors().size()) << c.trees;
        EXPECT_EQ(1, CountActors(collider)) << c.trees;
        EXPECT_EQ(c.trees, CountTreeShapes(collider)) << c.trees;
    }
}

TEST_F(TerrainColliderTest, ATreeAtTheFarEdgeTakesTheNextRowsFirstCellOrTheLast)
{
    AddPrototype<BoxCollider>();
    const struct
    {
        float z;
        // 65 trees make a 2 by 2 grid, and x = 1.0 lands in column 2, one past the end. With z =
        // 0.2 the cell is 0 * 2 + 2 = 2, the first of the next row; with z = 0.9 it would be 1 * 2
        // + 2 = 4 and is held to the last, 3. The other 64 trees are in cell 0, so the expected
        // cell holds one shape.
        size_t cell;
    } cases[] = {{0.2f, 2}, {0.9f, 3}};
    for (const auto& c : cases)
    {
        m_Data->GetTreeDatabase().GetInstances().clear();
        PlantTrees(64);
        m_Data->GetTreeDatabase().GetInstances().push_back(Tree(1.0f, c.z));
        TerrainCollider& collider = PlaceTerrain();
        ASSERT_EQ(4u, collider.GetTreeActors().size());
        ASSERT_NE(nullptr, collider.GetTreeActors()[c.cell]) << c.z;
        EXPECT_EQ(1u, collider.GetTreeActors()[c.cell]->getNbShapes()) << c.z;
    }
}

TEST_F(TerrainColliderTest, TreeShapesStandWhereTheTreesDoAndCarryTheirLayer)
{
    AddPrototype<SphereCollider>();
    m_Data->GetTreeDatabase().GetInstances().push_back(Tree(0.5f, 0.25f, 0, 2.0f, 3.0f));
    TerrainCollider& collider = PlaceTerrain();
    ASSERT_EQ(1, CountTreeShapes(collider));
    physx::PxShape* shape = nullptr;
    collider.GetTreeActors()[0]->getShapes(&shape, 1);
    const Vector3f size = m_Data->GetHeightmap().GetSize();
    // The trunk's 2 m offset scales with the tree's height.
    const physx::PxTransform local = shape->getLocalPose();
    // The pose is relative to the terrain, so the terrain's own position is not part of it; x and
    // z are the tree's fractions times the size.
    EXPECT_NEAR(0.5f * size.x, local.p.x, 1e-4f);
    EXPECT_NEAR(3.0f * 2.0f, local.p.y, 1e-4f);
    EXPECT_NEAR(0.25f * size.z, local.p.z, 1e-4f);
    // The mask picks the layer out of word0, which may carry other bits. The layer is that of the
    // trunk, the child holding the collider.
    EXPECT_EQ(static_cast<uint32_t>(kTreeLayer), shape->getSimulationFilterData().word0 & Collider::kLayerBits);
    EXPECT_EQ(static_cast<uint32_t>(kTreeLayer), shape->getQueryFilterData().word0 & Collider::kLayerBits);
    EXPECT_EQ(collider.GetShape()->getSimulationFilterData().word1, shape->getSimulationFilterData().word1);
    // A query that reads the shape's user data arrives at the terrain collider, not at the
    // prefab's collider.
    EXPECT_EQ(&collider, shape->userData);
    // A ray down onto the tree meets its sphere, above the ground.
    const Vector3f treeTop = kTerrainPosition + Vector3f(local.p.x, 0.0f, local.p.z);
    EXPECT_GT(HitHeightAt(treeTop.x, treeTop.z), kTerrainPosition.y + 5.0f);
}

TEST_F(TerrainColliderTest, WithoutTreeCollidersOnlyTheSurfaceIsBuilt)
{
    AddPrototype<BoxCollider>();
    PlantTrees(3);
    TerrainCollider& collider = PlaceTerrain("Terrain", false);
    EXPECT_NE(nullptr, collider.GetShape());
    EXPECT_TRUE(collider.GetTreeActors().empty());
}

TEST_F(TerrainColliderTest, AMeshColliderPrototypeWarnsOncePerCreationAndAddsNoShapes)
{
    AddPrototype<MeshCollider>();
    PlantTrees(3);
    LogCapture log;
    TerrainCollider& collider = PlaceTerrain();
    // Three trees share the prototype but give one warning, so it is tied to the prototype within
    // a build, not to each tree. The explicit Create below is a second build and warns again.
    EXPECT_EQ(1u, log.Count(kUnsupported));
    EXPECT_TRUE(collider.GetTreeActors().empty());
    collider.Create(nullptr);
    EXPECT_EQ(2u, log.Count(kUnsupported));
}

TEST_F(TerrainColliderTest, UnusableTreesAreSkippedAndTheOthersKept)
{
    AddPrototype<CapsuleCollider>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Only the first and last trees are usable. A zero or NaN scale, a NaN coordinate, or an index
    // outside the single prototype, such as 7 or -1, drops a tree. The bad ones stand between the
    // good ones, so a build that stopped at the first bad tree would give 1 shape instead of 2.
    DynamicArray<TreeInstance>& trees = m_Data->GetTreeDatabase().GetInstances();
    trees.push_back(Tree(0.2f, 0.2f));
    trees.push_back(Tree(0.3f, 0.3f, 0, 0.0f));
    trees.push_back(Tree(0.4f, 0.4f, 0, nan));
    trees.push_back(Tree(0.5f, 0.5f, 0, 1.0f, nan));
    trees.push_back(Tree(nan, 0.5f));
    trees.push_back(Tree(0.5f, nan));
    trees.push_back(Tree(0.6f, 0.6f, 7));
    trees.push_back(Tree(0.7f, 0.7f, -1));
    trees.push_back(Tree(0.8f, 0.8f));
    LogCapture log;
    TerrainCollider& collider = PlaceTerrain();
    EXPECT_EQ(2, CountTreeShapes(collider));
    // Three trees have a bad scale, yet one message is expected. Its number matches their
    // prototype index, not a place in the tree list, where entry 0 is usable.
    EXPECT_EQ(1u, log.Count("Tree 0 of 'Verge' has no collider: its scale is not usable"));
    EXPECT_NE(nullptr, collider.GetShape());
}

// The terrain collider's stored form of before the rename of its tree flag.
struct TerrainColliderBeforeRename
{
    DECLARE_SERIALIZE(TerrainCollider)
    PPtr<Object> gameObject;
    PPtr<Object> material;
    bool enabled = true;
    PPtr<Object> terrainData;
    // False is the opposite of what a new collider starts with, so the test can see that the value
    // was read.
    bool createTreeColliders = false;
};

template <class TransferFunction>
void TerrainColliderBeforeRename::Transfer(TransferFunction& transfer)
{
    // Names and order here make up the stored form; only the tree flag's name differs from the one
    // the collider writes now.
    transfer.Transfer(gameObject, "m_GameObject");
    transfer.Transfer(material, "m_Material");
    transfer.Transfer(enabled, "m_Enabled");
    // Pads after the one-byte flag, so that the reference after it starts aligned.
    transfer.Align();
    transfer.Transfer(terrainData, "m_TerrainData");
    transfer.Transfer(createTreeColliders, "m_CreateTreeColliders");
}

TEST_F(TerrainColliderTest, TheOldTreeFlagNameReadsIntoTheNewOne)
{
    TerrainColliderBeforeRename old;
    Moxel::GameObject& terrain = Make("Read");
    auto& collider = AddTo<TerrainCollider>(terrain);
    // The flag must be true beforehand; otherwise a read that ignored the old name would leave the
    // same false and go unnoticed.
    ASSERT_TRUE(collider.GetEnableTreeColliders());
    ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(old, TerrainCollider::kClassID), collider).converted);
    EXPECT_FALSE(collider.GetEnableTreeColliders());
}

TEST_F(TerrainColliderTest, TheStoredFormHoldsNoTriggerAndEndsWithTheTreeFlag)
{
    std::vector<std::string> fields = TopLevelFields<TerrainCollider>();
    std::string all;
    for (const std::string& field : fields)
        all += field + "\n";
    EXPECT_EQ(std::string::npos, all.find("m_IsTrigger"));
    // npos is the largest size_t, so a field that is missing on the left-hand side fails its
    // comparison.
    EXPECT_LT(all.find("m_Material"), all.find("m_Enabled"));
    EXPECT_LT(all.find("m_Enabled"), all.find("PPtr<TerrainData> m_TerrainData"));
    EXPECT_NE(std::string::npos, all.find("1 bool m_EnableTreeColliders"));
}
}  // namespace
