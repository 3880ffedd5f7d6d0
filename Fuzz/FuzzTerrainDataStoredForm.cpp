// Fuzz target: the terrain data's and the terrain collider's stored forms,
// read from serialized files by the plain and byte-swapped readers (the
// heightmap, splat, detail and tree records). A read terrain data runs its
// consistency check and its awake checks, gets a terrain collider with tree
// colliders (its prototypes pointed at a prefab with a box), and answers 100
// rays and 100 height samples at points the input chooses. The seeds are
// files the tools' writer makes of a small rough terrain with a layer, a
// detail patch and trees, and of a collider, in both byte orders.
// Whatever was read, every answered height and every hit is finite.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/TerrainPhysics/TerrainCollider.h"
#include "Tests/Support/PhysicsClassCallbacks.h"

namespace
{
constexpr int kTerrainDataFileVersion = 15;
constexpr int kQueries = 100;
constexpr int kLevels = 1;
constexpr int kSide = 33;
const Vector3f kTerrainPosition(2.0f, -1.0f, 3.0f);

struct TerrainDataSeed
{
    int classID;
    DynamicArray<uint8_t> bytes{kMemTempAllocId};
};

std::vector<TerrainDataSeed>* g_TerrainDataSeeds = nullptr;
TerrainCollider* g_Collider = nullptr;
Moxel::GameObject* g_Prefab = nullptr;
PhysicsManager* g_Manager = nullptr;

template <class T>
void AddTerrainDataSeed(T& value, bool bigEndian)
{
    SerializedFileWriter writer(kTerrainDataFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(T::kClassID));
    g_TerrainDataSeeds->push_back(TerrainDataSeed{T::kClassID});
    writer.Write(g_TerrainDataSeeds->back().bytes);
}

void FillSeedTerrain(TerrainData& data)
{
    Heightmap& heightmap = data.GetHeightmap();
    heightmap.m_Width = heightmap.m_Height = kSide;
    heightmap.m_Levels = kLevels;
    heightmap.m_Scale = Vector3f(1.0f, 8.0f, 2.0f);
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y)
            heightmap.m_Heights.push_back(static_cast<int16_t>((x * 7919 + y * 104729) % 30000));
    const auto patches = static_cast<size_t>(Heightmap::PatchCountForLevels(kLevels));
    heightmap.m_PrecomputedError.resize_initialized(patches, 0.5f);
    heightmap.m_MinMaxPatchHeights.resize_initialized(2 * patches, 0.5f);
    data.GetSplatDatabase().m_Splats.push_back(SplatPrototype());
    DetailDatabase& details = data.GetDetailDatabase();
    details.m_PatchCount = 1;
    details.m_PatchSamples = 2;
    details.m_DetailPrototypes.push_back(DetailPrototype());
    details.m_Patches.resize_initialized(1);
    details.m_Patches[0].layerIndices.push_back(0);
    details.m_Patches[0].numberOfObjects.resize_initialized(4, 3);
    TreeDatabase& trees = data.GetTreeDatabase();
    trees.GetTreePrototypes().push_back(TreePrototype());
    for (int i = 0; i < 3; ++i)
    {
        TreeInstance tree;
        tree.position = Vector3f(0.25f * static_cast<float>(i + 1), 0.0f, 0.5f);
        tree.widthScale = tree.heightScale = 1.0f;
        tree.color = ColorRGBA32(10, 20, 30, 40);
        trees.GetInstances().push_back(tree);
    }
}

void BuildTerrainDataSeeds()
{
    g_TerrainDataSeeds = new std::vector<TerrainDataSeed>();
    for (bool bigEndian : {false, true})
    {
        TerrainData* data = ProduceObject<TerrainData>();
        data->SetName("Verge");
        FillSeedTerrain(*data);
        AddTerrainDataSeed(*data, bigEndian);
        DestroySingleObject(data);
        TerrainCollider collider(kMemBaseObjectId, kCreateAndRegister);
        AddTerrainDataSeed(collider, bigEndian);
    }
}

// A point of the input's choice around the terrain, from a small sequence.
Vector3f NextPoint(uint32_t& state)
{
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    return Vector3f(kTerrainPosition.x - 5.0f + 80.0f * next(), 50.0f, kTerrainPosition.z - 5.0f + 80.0f * next());
}

// The query points' sequence starts from the selector and the input's first bytes.
uint32_t SequenceStart(const FuzzInput& input)
{
    uint32_t start = input.selector;
    for (size_t i = 0; i < input.size && i < sizeof(uint32_t); ++i)
        start = start * 257u + input.bytes[i];
    return start;
}

void TerrainDataQuery(TerrainData& data, uint32_t seed)
{
    for (TreePrototype& prototype : data.GetTreeDatabase().GetTreePrototypes())
        prototype.prefab = PPtr<Moxel::GameObject>(g_Prefab->GetInstanceID());
    data.CheckConsistency();
    data.AwakeFromLoad(0);
    g_Collider->SetTerrainData(PPtr<TerrainData>(data.GetInstanceID()));
    uint32_t state = seed;
    for (int i = 0; i < kQueries; ++i)
    {
        RaycastHit hit{};
        if (g_Manager->Raycast(Ray{NextPoint(state), Vector3f(0.0f, -1.0f, 0.0f)}, hit, ~0u, 1000.0f))
            FuzzCheck(std::isfinite(hit.point.y) && std::isfinite(hit.distance));
        float height = 0.0f;
        if (GetITerrainManager()->GetTerrainHeight(&data, kTerrainPosition, NextPoint(state), height))
            FuzzCheck(std::isfinite(height));
    }
    g_Collider->SetTerrainData(PPtr<TerrainData>());
    FuzzCheck(g_Collider->GetShape() == nullptr);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterPhysicsClassCallbacks();
    RegisterClassCallbacksOf<TerrainData>();
    RegisterClassCallbacksOf<TerrainCollider>(&TerrainCollider::InitializeClass);
    StartObjectModel();
    SetIPhysics(new PhysicsModule());
    SetITerrainManager(new TerrainManager());
    g_Manager = ProduceObject<PhysicsManager>();
    SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, g_Manager);
    g_Manager->AwakeFromLoad(0);
    g_Prefab = &CreateGameObject("Tree Prefab", "Transform", "BoxCollider", nullptr);
    g_Prefab->QueryTransform()->SetPosition(Vector3f(0.0f, -500.0f, 0.0f));
    Moxel::GameObject& terrain = CreateGameObject("Terrain", "Transform", nullptr);
    terrain.QueryTransform()->SetPosition(kTerrainPosition);
    g_Collider = static_cast<TerrainCollider*>(AddComponent(terrain, TerrainCollider::kClassID, nullptr));
    BuildTerrainDataSeeds();
}

void FuzzOneInput(const FuzzInput& input)
{
    const TerrainDataSeed& seed = (*g_TerrainDataSeeds)[input.selector % g_TerrainDataSeeds->size()];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    if (seed.classID == TerrainData::kClassID)
    {
        ReadStoredFileIntoNew<TerrainData>(bytes,
                                           [&](TerrainData& data) { TerrainDataQuery(data, SequenceStart(input)); });
        return;
    }
    ReadStoredFileIntoNew<TerrainCollider>(bytes, [](TerrainCollider& collider) {
        FuzzCheck(!collider.GetIsTrigger());
        (void)collider.GetEnableTreeColliders();
    });
}
