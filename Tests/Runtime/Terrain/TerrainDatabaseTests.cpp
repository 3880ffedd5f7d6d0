// The splat, detail and tree databases: their defaults, the bytes their
// stored forms take, the version upgrade of detail layers, the defaults that
// older stored forms keep, and tree colours across byte orders.
#include <gtest/gtest.h>

#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "TerrainFixtures.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// These tests measure and read back the stored forms of terrain databases without any stored asset
// files. Sizes come from writing an object and counting its bytes. Upgrades are checked by storing
// a cut-down struct that stands for an older layout, then reading that form into the current type
// through the converting read. The damage and byte order tests work on a whole terrain asset from
// the shared fixture instead: one alters its databases and wakes it as if loaded, the other reads
// it back in both byte orders.
constexpr size_t kBoundsBytes = 24;
constexpr size_t kCountBytes = 4;
// Three position floats, two scales and the rotation make 24 bytes; two colours of 4 bytes and the
// index bring it to 36.
constexpr size_t kTreeInstanceBytes = 36;
// A 12-byte reference and the 4-byte bend factor.
constexpr size_t kTreePrototypeBytes = 16;

// The splat database as stored before the two material flags.
struct SplatDatabaseWithoutMaterialFlags
{
    // The macro is given the current type's name, not this struct's, so the stored form passes for
    // an old one of that type. The members likewise keep the names the current type uses.
    DECLARE_SERIALIZE(SplatDatabase)
    DynamicArray<SplatPrototype> m_Splats;
    DynamicArray<PPtr<Texture2D>> m_AlphaTextures;
    // This and the next two values differ from the current defaults of 512, 512 and -1, so a field
    // that failed to arrive would show in the test.
    int32_t m_AlphamapResolution = 256;
    int32_t m_BaseMapResolution = 128;
    int32_t m_ColorSpace = 1;
};

template <class TransferFunction>
void SplatDatabaseWithoutMaterialFlags::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order in the stored form. The two material flags are left
    // out on purpose; adding them here would defeat the test that reads this form.
    TRANSFER(m_Splats);
    TRANSFER(m_AlphaTextures);
    TRANSFER(m_AlphamapResolution);
    TRANSFER(m_BaseMapResolution);
    TRANSFER(m_ColorSpace);
}

// A tree prototype as stored before its bend factor.
struct TreePrototypeWithoutBend
{
    DECLARE_SERIALIZE(TreePrototype)
    PPtr<Moxel::GameObject> prefab;
};

template <class TransferFunction>
void TreePrototypeWithoutBend::Transfer(TransferFunction& transfer)
{
    // Only the reference is written, so the reader finds no bend factor and has to supply one.
    TRANSFER(prefab);
}

// A detail layer of version 1, which had no usePrototypeMesh.
struct DetailPrototypeVersion1
{
    DECLARE_SERIALIZE(DetailPrototype)
    PPtr<Moxel::GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    // Unlike the current default of 1, so the test can tell a value that was read from one that
    // was never touched.
    float minWidth = 3.0f;
};

template <class TransferFunction>
void DetailPrototypeVersion1::Transfer(TransferFunction& transfer)
{
    // No version is set here, which is what makes the stored layer count as version 1.
    TRANSFER(prototype);
    TRANSFER(prototypeTexture);
    TRANSFER(minWidth);
}

TEST(SplatDatabaseData, ANewDatabaseAndLayerHaveTheirDefaults)
{
    // The null argument stands for the owning terrain data: these defaults need no asset around
    // them.
    const SplatDatabase database(nullptr);
    EXPECT_TRUE(database.m_Splats.empty());
    EXPECT_EQ(512, database.m_AlphamapResolution);
    EXPECT_EQ(512, database.m_BaseMapResolution);
    EXPECT_EQ(-1, database.m_ColorSpace);
    EXPECT_TRUE(database.m_MaterialRequiresMetallic);
    EXPECT_TRUE(database.m_MaterialRequiresSmoothness);
    EXPECT_TRUE(database.IsBaseMapDirty());
    const SplatPrototype layer;
    EXPECT_EQ(15.0f, layer.tileSize.x);
    EXPECT_EQ(15.0f, layer.tileSize.y);
    EXPECT_EQ(0.0f, layer.tileOffset.x);
    EXPECT_EQ(0.0f, layer.smoothness);
}

// Without the padding the two bools would end the record at 22 bytes; with it an empty database
// takes 8 + 12 + 4 = 24. One layer adds 24 + 36 = 60, giving 84.
TEST(SplatDatabaseData, TheTrailingBoolsArePaddedToFourBytes)
{
    SplatDatabase database(nullptr);
    // Two counts, three ints, two bools and two bytes of padding.
    EXPECT_EQ(2 * kCountBytes + 12 + 4, WriteStored(database).size());
    database.m_Splats.push_back(SplatPrototype());
    // Two references of 12 bytes, 2 + 2 + 4 floats and the smoothness.
    EXPECT_EQ(2 * kCountBytes + 12 + 4 + 2 * 12 + 9 * 4, WriteStored(database).size());
}

TEST(SplatDatabaseData, AStoredFormWithoutTheMaterialFlagsReadsThemTrue)
{
    for (bool bigEndian : {false, true})
    {
        SplatDatabaseWithoutMaterialFlags old;
        const StoredForm form = Store(old, bigEndian);
        SplatDatabase database(nullptr);
        // Both flags are true before the read, so the expectations below hold when the read leaves
        // fields that the form lacks as they were.
        database.m_MaterialRequiresMetallic = database.m_MaterialRequiresSmoothness = true;
        ReadConverting(form, database, bigEndian);
        EXPECT_EQ(256, database.m_AlphamapResolution) << bigEndian;
        EXPECT_EQ(128, database.m_BaseMapResolution);
        EXPECT_EQ(1, database.m_ColorSpace);
        EXPECT_TRUE(database.m_MaterialRequiresMetallic);
        EXPECT_TRUE(database.m_MaterialRequiresSmoothness);
    }
}

TEST(SplatDatabaseData, OnlyAChangedMaterialFlagIsNotedForTheBaseMap)
{
    TerrainData* data = ProduceObject<TerrainData>();
    SplatDatabase& database = data->GetSplatDatabase();
    database.SetMaterialRequiresMetallic(false);
    EXPECT_FALSE(database.m_MaterialRequiresMetallic);
    EXPECT_TRUE(database.IsBaseMapDirty());
    DestroySingleObject(data);
}

TEST(DetailDatabaseData, ANewDatabaseAndLayerHaveTheirDefaults)
{
    // The detail database is handed a pointer to the tree database, so the trees are declared
    // first and outlive it.
    TreeDatabase trees(nullptr);
    const DetailDatabase database(nullptr, &trees);
    EXPECT_TRUE(database.m_Patches.empty());
    EXPECT_TRUE(database.m_DetailPrototypes.empty());
    EXPECT_EQ(0, database.m_PatchCount);
    EXPECT_EQ(8, database.m_PatchSamples);
    EXPECT_FLOAT_EQ(0.7f, database.m_WavingGrassTint.r);
    EXPECT_FLOAT_EQ(0.6f, database.m_WavingGrassTint.g);
    EXPECT_FLOAT_EQ(0.5f, database.m_WavingGrassTint.b);
    EXPECT_EQ(0.0f, database.m_WavingGrassTint.a);
    EXPECT_EQ(0.5f, database.m_WavingGrassStrength);
    EXPECT_EQ(0.5f, database.m_WavingGrassAmount);
    EXPECT_EQ(0.5f, database.m_WavingGrassSpeed);
    EXPECT_TRUE(database.ArePrototypesDirty());
    const DetailPrototype layer;
    EXPECT_EQ(1.0f, layer.minWidth);
    EXPECT_EQ(2.0f, layer.maxWidth);
    EXPECT_EQ(1.0f, layer.minHeight);
    EXPECT_EQ(2.0f, layer.maxHeight);
    EXPECT_EQ(10.0f, layer.noiseSpread);
    EXPECT_EQ(1.0f, layer.bendFactor);
    EXPECT_EQ(1.0f, layer.lightmapFactor);
    EXPECT_EQ(2, layer.renderMode);
    EXPECT_EQ(0, layer.usePrototypeMesh);
    // The default colours are byte values divided by 255, hence the comparison that tolerates
    // rounding.
    EXPECT_FLOAT_EQ(249.0f / 255.0f, layer.healthyColor.g);
    EXPECT_FLOAT_EQ(205.0f / 255.0f, layer.dryColor.r);
}

// Both arrays hold five single bytes, and each is padded to 8 after its own 4-byte count. With the
// bounds that is 24 + 4 + 8 + 4 + 8 = 48 bytes.
TEST(DetailDatabaseData, AFiveLayerPatchTakesItsCountsAndPaddedBytes)
{
    DetailPatch patch;
    for (uint8_t layer = 0; layer < 5; ++layer)
    {
        patch.layerIndices.push_back(layer);
        patch.numberOfObjects.push_back(layer);
    }
    EXPECT_EQ(kBoundsBytes + 4 + 8 + 4 + 8, WriteStored(patch).size());
}

// The upgrade must look the object up, not just test the reference for zero: the third case has a
// nonzero ID that belongs to no object and still gets 0.
TEST(DetailDatabaseData, AVersion1LayerUsesItsMeshWhenItsGameObjectExists)
{
    Moxel::GameObject& grass = CreateGameObject("Grass", "Transform", nullptr);
    const struct
    {
        const char* what;
        int32_t prototype;
        int32_t usesMesh;
    } cases[] = {{"existing game object", grass.GetInstanceID(), 1}, {"none", 0, 0}, {"missing", 987654, 0}};
    for (const auto& c : cases)
    {
        DetailPrototypeVersion1 old;
        old.prototype.SetInstanceID(c.prototype);
        const StoredForm form = Store(old, false);
        DetailPrototype layer;
        ReadConverting(form, layer, false);
        EXPECT_EQ(c.usesMesh, layer.usePrototypeMesh) << c.what;
        // The stored width arrives while the render mode, which the old form lacks, keeps its
        // default of 2.
        EXPECT_EQ(3.0f, layer.minWidth) << c.what;
        EXPECT_EQ(2, layer.renderMode) << c.what;
    }
    DestroyGameObjectHierarchy(grass);
}

// The game object exists, so the version 1 rule would turn the mesh on. A stored 0 surviving shows
// that the upgrade is not applied to current layers.
TEST(DetailDatabaseData, AVersion2LayerKeepsItsStoredChoice)
{
    Moxel::GameObject& grass = CreateGameObject("Grass", "Transform", nullptr);
    DetailPrototype written;
    written.prototype.SetInstanceID(grass.GetInstanceID());
    written.usePrototypeMesh = 0;
    const StoredForm form = Store(written, false);
    DetailPrototype layer;
    // A value that is neither 0 nor 1, so a read that skipped the field would be noticed.
    layer.usePrototypeMesh = 5;
    ReadConverting(form, layer, false);
    EXPECT_EQ(0, layer.usePrototypeMesh);
    DestroyGameObjectHierarchy(grass);
}

class DetailDamage : public TerrainDataTest
{
protected:
    DetailDatabase& Details() { return m_Data->GetDetailDatabase(); }
    // Makes an undamaged grid of count × count empty patches, so the only damage a test sees is
    // what it adds itself.
    void Grid(int count, int samples)
    {
        Details().m_PatchCount = count;
        Details().m_PatchSamples = samples;
        Details().m_Patches.clear();
        Details().m_Patches.resize_initialized(static_cast<size_t>(count) * static_cast<size_t>(count));
    }
};

// A 2 × 2 grid needs four patches, so three are too few. The two sample cases store the one patch
// their count asks for, which leaves the sample number as the only thing wrong. In each case the
// load drops the patches and sets the count to 0, and a later lookup finds an empty patch.
TEST_F(DetailDamage, AGridOfTheWrongSizeKeepsNoPatches)
{
    const struct
    {
        const char* what;
        int count, samples, stored;
    } cases[] = {
        {"one patch short", 2, 8, 3}, {"negative count", -1, 8, 0},  {"count past 1024", 1025, 8, 0},
        {"no samples", 1, 0, 1},      {"samples past 64", 1, 65, 1},
    };
    for (const auto& c : cases)
    {
        Details().m_PatchCount = c.count;
        Details().m_PatchSamples = c.samples;
        Details().m_Patches.clear();
        Details().m_Patches.resize_initialized(static_cast<size_t>(c.stored));
        // A new capture for each case, so a message logged for an earlier one cannot satisfy this
        // check.
        LogCapture log;
        m_Data->AwakeFromLoad(0);
        EXPECT_TRUE(log.Contains("Terrain data 'Hills' has damaged details")) << c.what;
        EXPECT_TRUE(Details().m_Patches.empty()) << c.what;
        EXPECT_EQ(0, Details().m_PatchCount) << c.what;
        EXPECT_TRUE(Details().IsPatchEmpty(0, 0)) << c.what;
    }
}

// A patch needs layers × samples × samples counts. With 2 samples a side the good patch needs 2 ×
// 4 = 8 and has them; the bad one needs 4 and has 3. Only the bad patch loses its contents, the
// rest of the grid stays.
TEST_F(DetailDamage, APatchWhoseCountsDoNotFillItsLayersIsEmptied)
{
    Grid(2, 2);
    // Patch (1, 0): two layers of 2 × 2 cells; patch (0, 1) one byte short.
    DetailPatch& good = Details().m_Patches[1];
    good.layerIndices.push_back(0);
    good.layerIndices.push_back(1);
    good.numberOfObjects.resize_initialized(8, 1);
    // Patches are stored row by row: index y × 2 + x, so (0, 1) is index 2 and (1, 0) is index 1.
    DetailPatch& bad = Details().m_Patches[2];
    bad.layerIndices.push_back(0);
    bad.numberOfObjects.resize_initialized(3, 1);
    LogCapture log;
    m_Data->AwakeFromLoad(0);
    EXPECT_EQ(1u, log.Count("has damaged details: patch 2 holds 3 counts for 1 layers"));
    EXPECT_FALSE(Details().IsPatchEmpty(1, 0));
    EXPECT_TRUE(Details().IsPatchEmpty(0, 1));
    EXPECT_TRUE(Details().IsPatchEmpty(0, 0));
    // Column 5 lies outside the 2 × 2 grid; such a lookup answers empty and does not fail.
    EXPECT_TRUE(Details().IsPatchEmpty(5, 0));
}

TEST(TreeDatabaseData, NewPrototypesAndInstancesHaveTheirDefaults)
{
    const TreePrototype prototype;
    EXPECT_EQ(0, prototype.prefab.GetInstanceID());
    EXPECT_EQ(1.0f, prototype.bendFactor);
    const TreeInstance instance;
    EXPECT_EQ(0.0f, instance.position.x);
    EXPECT_EQ(0.0f, instance.widthScale);
    EXPECT_EQ(0, instance.color.r);
    EXPECT_EQ(0, instance.index);
}

// The arrays are written bare, without their database, so the sizes are just a count and the
// records: 4 + 3 × 36 = 112 and 4 + 2 × 16 = 36 bytes.
TEST(TreeDatabaseData, InstancesAndPrototypesTakeTheirRecordSizes)
{
    DynamicArray<TreeInstance> instances;
    instances.resize_initialized(3);
    DynamicArray<TreePrototype> prototypes;
    prototypes.resize_initialized(2);
    EXPECT_EQ(kCountBytes + 3 * kTreeInstanceBytes, WriteStoredWith([&](BinaryWriteTransfer& transfer) {
                                                        transfer.Transfer(instances, "m_TreeInstances");
                                                    }).size());
    EXPECT_EQ(kCountBytes + 2 * kTreePrototypeBytes, WriteStoredWith([&](BinaryWriteTransfer& transfer) {
                                                         transfer.Transfer(prototypes, "m_TreePrototypes");
                                                     }).size());
}

TEST(TreeDatabaseData, APrototypeStoredWithoutItsBendFactorReadsOne)
{
    TreePrototypeWithoutBend old;
    const StoredForm form = Store(old, true);
    TreePrototype prototype;
    ReadConverting(form, prototype, true);
    EXPECT_EQ(1.0f, prototype.bendFactor);
}

// Adds nothing to the fixture; it gives the test a suite name of its own.
class TreeStoredForm : public TerrainDataTest
{
};

TEST_F(TreeStoredForm, ColoursKeepTheirByteOrderWhileNumbersAreSwapped)
{
    TreeDatabase& trees = m_Data->GetTreeDatabase();
    trees.GetTreePrototypes().push_back(TreePrototype{PPtr<Moxel::GameObject>(), 0.25f});
    TreeInstance tree;
    tree.position = Vector3f(0.25f, 0.5f, 0.75f);
    tree.widthScale = 1.5f;
    tree.heightScale = 2.0f;
    tree.rotation = 0.5f;
    // Four different bytes, so a colour swapped like a 32-bit number would come back as 4, 3, 2, 1
    // and fail. The floats above are exact in binary and can be compared for equality.
    tree.color = ColorRGBA32(1, 2, 3, 4);
    tree.lightmapColor = ColorRGBA32(250, 251, 252, 253);
    tree.index = 0;
    trees.GetInstances().push_back(tree);
    ReadBackInBothByteOrders(*m_Data, TerrainData::kClassID, [](TerrainData& read) {
        const TreeDatabase& readTrees = read.GetTreeDatabase();
        // Guards the access to element 0 below. A failure here leaves only the lambda, which must
        // return void for this macro.
        ASSERT_EQ(1u, readTrees.GetInstances().size());
        const TreeInstance& instance = readTrees.GetInstances()[0];
        EXPECT_EQ(0.75f, instance.position.z);
        EXPECT_EQ(1.5f, instance.widthScale);
        EXPECT_EQ(1, instance.color.r);
        EXPECT_EQ(2, instance.color.g);
        EXPECT_EQ(3, instance.color.b);
        EXPECT_EQ(4, instance.color.a);
        EXPECT_EQ(250, instance.lightmapColor.r);
        EXPECT_EQ(253, instance.lightmapColor.a);
        ASSERT_EQ(1u, readTrees.GetTreePrototypes().size());
        EXPECT_EQ(0.25f, readTrees.GetTreePrototypes()[0].bendFactor);
    });
}
}  // namespace
