// The billboard batch manager and renderer: how assets share batches, what
// the generated materials carry, the camera vectors, the expansion of
// instance records, and the renderer's placement, registration and draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Renderers/BillboardBatchManager.h"
#include "Runtime/Renderers/BillboardRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr float kPi = 3.14159265f;
// Must be the slot under which the manager context looks up the quality settings; with another
// number the face-camera test would change an object that nobody reads.
constexpr int kQualitySettingsSlot = 11;

// A quad outline: four vertices, six indices.
template <class T> void Assign(DynamicArray<T>& array, std::initializer_list<T> values)
{
    array.assign(values.begin(), values.end());
}

// The outline covers the unit square, and its two triangles share the diagonal from vertex 0 to
// vertex 2. Many expected counts below rest on these four vertices and six indices.
void FillQuad(BillboardAssetData& data)
{
    Assign(data.vertices, {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)});
    // The type is given explicitly because the plain numbers would be deduced as int, in conflict
    // with the array's uint16_t.
    Assign<uint16_t>(data.indices, {0, 1, 2, 0, 2, 3});
}

void ExpectColor(const ColorRGBAf& expected, const ColorRGBAf& actual, const char* what)
{
    EXPECT_EQ(expected.r, actual.r) << what;
    EXPECT_EQ(expected.g, actual.g) << what;
    EXPECT_EQ(expected.b, actual.b) << what;
    EXPECT_EQ(expected.a, actual.a) << what;
}

// The batch manager is shared by the whole process, so what one test adds would still be there for
// the next. The fixture therefore records each asset added and each object made, and undoes both
// in its destructor.
class BillboardTest : public testing::Test
{
protected:
    BillboardTest() : m_Device(*LabelNewObject<RecordingDevice>(kMemGfxDeviceId)) { SetGfxDevice(&m_Device); }
    // The order matters: the manager lets go of the assets while they still exist, then the
    // objects are destroyed, and the device stays installed until both are done.
    ~BillboardTest() override
    {
        for (int32_t id : m_Added)
            GetBillboardBatchManager().ReleaseAsset(id);
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        SetGfxDevice(nullptr);
    }

    Material& MakeMaterial(float tint = 0.5f)
    {
        Material* material = Material::CreateMaterial(nullptr, 0);
        // The tint goes into the batch key. Materials of equal tint can therefore share a batch,
        // and a test that needs separate batches passes another tint.
        SetSaved(*material, "_Color", ColorRGBAf(tint, tint, tint, 1.0f));
        m_Objects.push_back(material);
        return *material;
    }

    BillboardAsset& MakeAsset(int images, Material& material, const char* name = "Tree")
    {
        auto* asset = ProduceObject<BillboardAsset>();
        asset->SetName(name);
        BillboardAssetData& data = asset->GetData();
        data.width = 2.0f;
        data.height = 3.0f;
        data.bottom = -0.5f;
        for (int i = 0; i < images; ++i)
        {
            // Each image starts a quarter further to the right, so image 2 begins at 0.5 and can
            // be recognised by its x.
            data.imageTexCoords.push_back(Vector4f(0.25f * static_cast<float>(i), 0.0f, 0.25f, 1.0f));
            data.rotated.push_back(0);
        }
        FillQuad(data);
        data.material.SetInstanceID(material.GetInstanceID());
        // Inserted at the front, so the destructor reaches an asset before the material it refers
        // to.
        m_Objects.insert(m_Objects.begin(), asset);
        return *asset;
    }

    void Add(const BillboardAsset& asset)
    {
        GetBillboardBatchManager().AddAsset(asset.GetInstanceID());
        // One record for each AddAsset call, since the manager counts references and needs as many
        // releases.
        m_Added.push_back(asset.GetInstanceID());
    }
    void Release(const BillboardAsset& asset)
    {
        GetBillboardBatchManager().ReleaseAsset(asset.GetInstanceID());
        // The asset must have been added before: find would otherwise return end(), which erase
        // does not accept.
        m_Added.erase(std::find(m_Added.begin(), m_Added.end(), asset.GetInstanceID()));
    }

    // Requires an asset that was added and not yet released, as the result is dereferenced. A
    // refused asset has an entry too, one whose batch is null.
    const BillboardEntry& Entry(const BillboardAsset& asset) const
    {
        const BillboardEntry* entry = GetBillboardBatchManager().FindEntry(asset.GetInstanceID());
        EXPECT_NE(nullptr, entry);
        return *entry;
    }
    int Slot(const BillboardAsset& asset) const
    {
        const BillboardEntry& entry = Entry(asset);
        // -1 stands for an asset without a batch, so it cannot be confused with slot 0.
        return entry.batch != nullptr ? entry.batch->SlotOf(&entry) : -1;
    }

    // Writes into the saved property table directly, past the material's own setters; one case of
    // the key test depends on this to change a material without calling it.
    static void SetSaved(Material& material, const char* name, const ColorRGBAf& color)
    {
        material.GetSavedProperties().m_Colors[GetPropertyNameIndex(name)] = color;
    }
    static ColorRGBAf Saved(Material& material, const char* name)
    {
        return material.GetSavedProperties().m_Colors[GetPropertyNameIndex(name)];
    }

    RecordingDevice& m_Device;
    // Instance IDs of the assets still held in the manager.
    std::vector<int32_t> m_Added;
    // Destroyed from front to back: assets sit at the front, materials at the end.
    std::vector<Object*> m_Objects;
};

// Two limits apply together, members and images, and each row reaches a different one. The
// expected numbers name batches in the order in which they first appear.
TEST_F(BillboardTest, AssetsShareABatchUpToFourMembersAndThirtyTwoImages)
{
    struct Case
    {
        const char* what;
        std::vector<int> images;
        std::vector<int> expectedBatchOfEach;
    };
    // Five assets of four images have only 20 images, so the fifth is stopped by the limit of four
    // members. Two of twenty would make 40 images and are split, while sixteen and sixteen make
    // exactly 32 and still fit.
    const Case cases[] = {
        {"five of four images", {4, 4, 4, 4, 4}, {0, 0, 0, 0, 1}},
        {"two of twenty images", {20, 20}, {0, 1}},
        {"sixteen and sixteen fill one batch", {16, 16}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Material& material = MakeMaterial();
        std::vector<BillboardAsset*> assets;
        for (int images : c.images)
        {
            assets.push_back(&MakeAsset(images, material));
            Add(*assets.back());
        }
        std::vector<const BillboardBatch*> batches;
        for (size_t i = 0; i < assets.size(); ++i)
        {
            const BillboardBatch* batch = Entry(*assets[i]).batch;
            ASSERT_NE(nullptr, batch);
            const auto known = std::find(batches.begin(), batches.end(), batch);
            // For a batch not seen before, find returns end(), so the index equals the current
            // size, which is the position push_back is about to fill.
            const int index = static_cast<int>(known - batches.begin());
            if (known == batches.end())
                batches.push_back(batch);
            EXPECT_EQ(c.expectedBatchOfEach[i], index) << "asset " << i;
        }
        // Releasing everything shows that empty batches are removed, and it also lets the next
        // case start without any.
        for (BillboardAsset* asset : assets)
            Release(*asset);
        EXPECT_TRUE(GetBillboardBatchManager().GetBatches().empty());
    }
}

TEST_F(BillboardTest, ThirtyTwoImagesAreAcceptedAndThirtyThreeRefusedWithTheError)
{
    Material& material = MakeMaterial();
    BillboardAsset& full = MakeAsset(32, material, "Full");
    BillboardAsset& over = MakeAsset(33, material, "Oak");
    // The capture covers both adds, so a single message shows that the asset with exactly 32
    // images raised none.
    LogCapture log;
    Add(full);
    Add(over);
    EXPECT_NE(nullptr, Entry(full).batch);
    // The refused asset still gets an entry, with a null batch. The material and mesh queries then
    // answer null, and they must not log the error again.
    EXPECT_EQ(nullptr, Entry(over).batch);
    EXPECT_EQ(nullptr, GetBillboardBatchManager().GetRendererMaterial(over.GetInstanceID()));
    EXPECT_EQ(nullptr, GetBillboardBatchManager().GetAssetMesh(over.GetInstanceID()));
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_EQ("Tree 'Oak' have too many billboard images (max 32).", log.Messages()[0]);
}

TEST_F(BillboardTest, MaterialsDifferingOnlyInBillboardValuesShareAKey)
{
    Material& a = MakeMaterial(0.5f);
    Material& b = MakeMaterial(0.5f);
    Material& other = MakeMaterial(0.25f);
    // These names belong to the values that the manager itself writes into generated materials. If
    // they counted, materials that look the same could never share a batch.
    SetSaved(b, "_TreeInfo2", ColorRGBAf(7, 7, 7, 7));
    SetSaved(b, "_ImageTexCoords31", ColorRGBAf(1, 2, 3, 4));
    EXPECT_EQ(ComputeBillboardMaterialKey(&a), ComputeBillboardMaterialKey(&b));
    EXPECT_NE(ComputeBillboardMaterialKey(&a), ComputeBillboardMaterialKey(&other));
    // Zero is the key of having no material.
    EXPECT_EQ(0u, ComputeBillboardMaterialKey(nullptr));
}

// A release leaves a hole and does not close the gap, because the slot number is written into the
// vertex colours of each member's mesh: moving the last asset from 2 to 1 would make its mesh
// point to the wrong data.
TEST_F(BillboardTest, AReleasedMiddleMemberLeavesItsSlotToTheNextAsset)
{
    Material& material = MakeMaterial();
    BillboardAsset& first = MakeAsset(2, material);
    BillboardAsset& middle = MakeAsset(2, material);
    BillboardAsset& last = MakeAsset(2, material);
    BillboardAsset& next = MakeAsset(2, material);
    Add(first);
    Add(middle);
    Add(last);
    // Remains valid across the release below, since the other two members keep the batch alive.
    const BillboardBatch* batch = Entry(first).batch;
    Release(middle);
    ASSERT_EQ(3u, batch->slots.size());
    EXPECT_EQ(nullptr, batch->slots[1]);
    Add(next);
    EXPECT_EQ(batch, Entry(next).batch);
    EXPECT_EQ(1, Slot(next));
    EXPECT_EQ(2, Slot(last));
    // The slot is the alpha of every vertex of the asset's single-draw mesh.
    Mesh* mesh = GetBillboardBatchManager().GetAssetMesh(next.GetInstanceID());
    ASSERT_NE(nullptr, mesh);
    // Sized beforehand, as GetColors32 writes one colour for each vertex into the buffer it is
    // given.
    std::vector<ColorRGBA32> colors(static_cast<size_t>(mesh->GetVertexCount()));
    mesh->GetColors32(colors.data());
    for (const ColorRGBA32& color : colors)
        EXPECT_EQ(1, color.a);
    EXPECT_EQ(kBillboardChannelMask, mesh->GetChannelMask());
}

// A batch has one generated material whose numbered properties describe its members by slot and
// their images one after another. The second asset differs in width, image count and one rotated
// image, so its values cannot be mistaken for the first one's.
TEST_F(BillboardTest, TheGeneratedMaterialCarriesEveryMembersSizeAndImages)
{
    Material& material = MakeMaterial();
    BillboardAsset& a = MakeAsset(2, material);
    BillboardAsset& b = MakeAsset(3, material);
    b.GetData().rotated[1] = 1;
    b.GetData().width = 4.0f;
    Add(a);
    Add(b);
    Material* generated = GetBillboardBatchManager().GetRendererMaterial(a.GetInstanceID());
    ASSERT_NE(nullptr, generated);
    EXPECT_EQ(generated, GetBillboardBatchManager().GetRendererMaterial(b.GetInstanceID()));
    // The renderer material is the generated one, the tree material another object, so writing the
    // batch values does not alter the latter.
    EXPECT_NE(generated, GetBillboardBatchManager().GetTreeMaterial(b.GetInstanceID()));
    EXPECT_STREQ("BillboardBatchManager Material", generated->GetName());
    const ColorRGBAf info1 = Saved(*generated, "_TreeInfo1");
    EXPECT_EQ(3.0f, info1.r);
    // Images for each radian: an angle times this value gives a position among the images, so half
    // a turn leads to 1.5 of 3.
    EXPECT_FLOAT_EQ(3.0f / (2.0f * kPi), info1.g);
    EXPECT_EQ(2.0f, info1.b) << "the second member's images start after the first's two";
    ExpectColor(ColorRGBAf(4.0f, 3.0f, -0.5f, 0.0f), Saved(*generated, "_TreeSize1"), "the second member's size");
    // The first asset holds images 0 and 1, so image 1 of the second is number 3 in the batch. Its
    // rectangle (0.25, 0, 0.25, 1) has the last two components negated to mark the rotation.
    ExpectColor(ColorRGBAf(0.25f, 0.0f, -0.25f, -1.0f), Saved(*generated, "_ImageTexCoords3"),
                "a rotated image carries negative z and w");
    ExpectColor(ColorRGBAf(0.5f, 0.0f, 0.25f, 1.0f), Saved(*generated, "_ImageTexCoords4"), "the last image");
    ExpectColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f), Saved(*generated, "_Color"), "the source's own values");

    // A change of rectangles is rebuilt at the next camera refresh.
    a.GetData().imageTexCoords[0] = Vector4f(0.5f, 0.5f, 0.125f, 0.125f);
    RendererObject viewer;
    auto& camera = *static_cast<Camera*>(AddComponentToGameObject(viewer.GameObject(), Camera::kClassID, nullptr));
    camera.Reset();
    GetBillboardBatchManager().OnCameraPreRender(camera);
    // Asked for again after the refresh, so the check does not depend on the earlier pointer still
    // being the one in use.
    generated = GetBillboardBatchManager().GetRendererMaterial(a.GetInstanceID());
    ExpectColor(ColorRGBAf(0.5f, 0.5f, 0.125f, 0.125f), Saved(*generated, "_ImageTexCoords0"), "the changed image");
}

TEST_F(BillboardTest, ACameraOfLayerThirtyOneOnlyRefreshesNothingButPublishesItsVectors)
{
    Material& material = MakeMaterial();
    BillboardAsset& asset = MakeAsset(2, material);
    Add(asset);
    BillboardBatchManager& manager = GetBillboardBatchManager();
    // Asking for the material once makes the manager build it with the width of 2. Only then is
    // the width changed, so the checks below can tell the old build from a refreshed one.
    manager.GetRendererMaterial(asset.GetInstanceID());
    asset.GetData().width = 9.0f;

    RendererObject viewer;
    auto& camera = *static_cast<Camera*>(AddComponentToGameObject(viewer.GameObject(), Camera::kClassID, nullptr));
    camera.Reset();
    // The highest of the 32 mask bits, and so layer 31 alone.
    camera.SetCullingMask(0x80000000u);
    manager.OnCameraPreRender(camera);
    EXPECT_FALSE(manager.GetCameraProperties().IsEmpty());
    // Still the old width, although the asset already says 9: this camera published its vectors
    // but did not refresh the batches. The next one, with all layers, does.
    EXPECT_EQ(2.0f, Saved(*manager.GetRendererMaterial(asset.GetInstanceID()), "_TreeSize0").r);

    camera.SetCullingMask(0xFFFFFFFFu);
    manager.OnCameraPreRender(camera);
    EXPECT_EQ(9.0f, Saved(*manager.GetRendererMaterial(asset.GetInstanceID()), "_TreeSize0").r);
}

// The billboard stays upright, so only the horizontal part of the view counts. The angle runs from
// +x towards +z and is kept between 0 and a full turn, which is why looking along -z gives 3π/2
// and not -π/2.
TEST_F(BillboardTest, CameraVectorsFollowTheViewAroundTheVerticalAxis)
{
    struct Case
    {
        const char* what;
        Quaternionf rotation;
        Vector3f tangent;
        float angle;
    };
    // Sine and cosine of 45 degrees, the components of a quaternion that turns by 90 degrees.
    const float half = std::sqrt(0.5f);
    const Case cases[] = {
        {"looking along +z", Quaternionf(0, 0, 0, 1), Vector3f(-1, 0, 0), kPi / 2},
        {"looking along +x", Quaternionf(0, half, 0, half), Vector3f(0, 0, 1), 0.0f},
        {"looking along -z", Quaternionf(0, 1, 0, 0), Vector3f(1, 0, 0), 3 * kPi / 2},
        // Straight down the cross product vanishes: the camera's x axis.
        {"looking straight down", Quaternionf(half, 0, 0, half), Vector3f(1, 0, 0), 3 * kPi / 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Matrix4x4f cameraToWorld;
        cameraToWorld.SetTRS(Vector3f(0, 0, 0), c.rotation, Vector3f(1, 1, 1));
        ShaderPropertyBlock block(kMemTempAllocId);
        BillboardBatchManager::SetCameraProperties(cameraToWorld, block);
        Shadrix::PropertySheet sheet;
        // The block is copied into a sheet because the sheet can be searched by property name.
        block.FillPropertySheet(sheet, nullptr);
        const Vector4f tangent = *sheet.FindVector(GetPropertyNameIndex("_BillboardTangent"));
        const Vector4f normal = *sheet.FindVector(GetPropertyNameIndex("_BillboardNormal"));
        EXPECT_NEAR(c.tangent.x, tangent.x, 1e-5f);
        EXPECT_NEAR(c.tangent.z, tangent.z, 1e-5f);
        EXPECT_NEAR(c.tangent.z, normal.x, 1e-5f) << "the normal is up cross the tangent";
        // For the view along +z the tangent is (-1, 0, 0), and up cross tangent gives (0, 0, 1),
        // the direction of the view itself.
        EXPECT_NEAR(-c.tangent.x, normal.z, 1e-5f);
        EXPECT_NEAR(c.angle, *sheet.FindFloat(GetPropertyNameIndex("_CameraXZAngle")), 1e-5f);
    }
}

// AddInstance drops unsuitable instances without an error, so the test looks at the collected
// data: it stays empty through three bad calls and grows by one record with the good one.
TEST_F(BillboardTest, InstancesWithoutPositiveScalesOrOutsideTheBatchAreSkipped)
{
    Material& material = MakeMaterial();
    Material& other = MakeMaterial(0.1f);
    BillboardAsset& member = MakeAsset(2, material);
    BillboardAsset& stranger = MakeAsset(2, other);
    Add(member);
    Add(stranger);
    BillboardBatchManager& manager = GetBillboardBatchManager();
    const VertexChannelMap channels = PositionChannels();
    EXPECT_FALSE(manager.BeginInstances(&material, channels)) << "a source material belongs to no batch";
    ASSERT_TRUE(manager.BeginInstances(manager.GetRendererMaterial(member.GetInstanceID()), channels));
    const int32_t id = member.GetInstanceID();
    // Each of the next three calls breaks one rule: a width scale of 0, a negative height scale,
    // and an asset whose material puts it into another batch.
    manager.AddInstance(id, Vector3f(1, 2, 3), 0.0f, 1.0f, 0.0f, 0.0f);
    manager.AddInstance(id, Vector3f(1, 2, 3), 1.0f, -1.0f, 0.0f, 0.0f);
    manager.AddInstance(stranger.GetInstanceID(), Vector3f(1, 2, 3), 1.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(manager.GetInstanceData().empty());
    EXPECT_EQ(0, manager.GetTotalVertices());
    manager.AddInstance(id, Vector3f(1, 2, 3), 2.0f, 3.0f, 0.5f, 0.0f);
    EXPECT_EQ(static_cast<size_t>(kBillboardInstanceWords), manager.GetInstanceData().size());
    // The totals add up the outlines of the accepted instances, here one quad.
    EXPECT_EQ(4, manager.GetTotalVertices());
    EXPECT_EQ(6, manager.GetTotalIndices());
    manager.FlushInstances();
    EXPECT_TRUE(manager.GetInstanceData().empty());
    ASSERT_EQ(1u, m_Device.draws.size());
    const RecordingDevice::Draw& draw = m_Device.draws[0];
    EXPECT_EQ(kBillboardVertexStride, draw.stride);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3}), draw.indices);
    // The arguments are the vertex and the number of the float in it; floats 0 to 2 are the
    // position, so this is z.
    EXPECT_EQ(3.0f, RecordingDevice::VertexFloat(draw, 2, 2)) << "each vertex sits at the instance";
    // Position, colour and UV0 take six words, so UV1 starts at float 6 and float 7 is its second
    // component.
    EXPECT_EQ(3.0f, RecordingDevice::VertexFloat(draw, 2, 7)) << "UV1 carries the height scale";
}

TEST_F(BillboardTest, AFlushBeyondSixtyFiveThousandVerticesGoesInTwoChunks)
{
    Material& material = MakeMaterial();
    BillboardAsset& asset = MakeAsset(2, material);
    Add(asset);
    BillboardBatchManager& manager = GetBillboardBatchManager();
    const VertexChannelMap channels = PositionChannels();
    ASSERT_TRUE(manager.BeginInstances(manager.GetRendererMaterial(asset.GetInstanceID()), channels));
    // 16,384 quads are 65,536 vertices: one more than a chunk holds.
    constexpr int kInstances = 16384;
    // The instance's number is its x position, so the last check can tell which one opened the
    // second chunk.
    for (int i = 0; i < kInstances; ++i)
        manager.AddInstance(asset.GetInstanceID(), Vector3f(static_cast<float>(i), 0, 0), 1.0f, 1.0f, 0.0f, 0.0f);
    manager.FlushInstances();
    ASSERT_EQ(2u, m_Device.draws.size());
    // A chunk is limited by what 16-bit indices can reach, and a quad is never split. 16,383 quads
    // use 65,532 vertices, and the remaining one goes into a draw of its own.
    EXPECT_EQ(size_t{16383 * 6}, m_Device.draws[0].indices.size());
    EXPECT_EQ(size_t{6}, m_Device.draws[1].indices.size());
    // The last quad starts at vertex 16,382 * 4 = 65,528, and its last index is 3 further on.
    EXPECT_EQ(65531, m_Device.draws[0].indices.back()) << "the first chunk's last quad";
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3}), m_Device.draws[1].indices) << "the second chunk starts again";
    EXPECT_EQ(16383.0f, RecordingDevice::VertexFloat(m_Device.draws[1], 0, 0));
}

TEST_F(BillboardTest, AnOutlineThatCannotBeDrawnIsRefused)
{
    struct Case
    {
        const char* what;
        std::vector<uint16_t> indices;
    };
    // The quad has vertices 0 to 3, so index 4 is the first one outside. Four indices are a
    // triangle and a third of the next.
    const Case cases[] = {
        {"an index past the vertices", {0, 1, 4}},
        {"a partial triangle", {0, 1, 2, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Material& material = MakeMaterial();
        BillboardAsset& asset = MakeAsset(2, material, "Bent");
        asset.GetData().indices.assign(c.indices.begin(), c.indices.end());
        LogCapture log;
        Add(asset);
        // Refused when added, before any mesh or draw could use the indices; as with too many
        // images, the entry stays and its batch is null.
        EXPECT_EQ(nullptr, Entry(asset).batch);
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_EQ("Tree 'Bent' has a billboard outline that cannot be drawn.", log.Messages()[0]);
    }
}

TEST_F(BillboardTest, TheFaceCameraSettingTogglesItsKeywordAtTheNextCamera)
{
    QualitySettings quality(kMemManagerId, kCreateAndRegister);
    quality.Reset();
    // A reference into the active level, so the loop below changes the setting that the manager
    // reads.
    QualitySetting& level = quality.GetLevels()[static_cast<size_t>(quality.GetCurrentIndex())];
    SetManagerPtrInContext(kQualitySettingsSlot, &quality);
    Material& material = MakeMaterial();
    BillboardAsset& asset = MakeAsset(2, material);
    RendererObject viewer;
    auto& camera = *static_cast<Camera*>(AddComponentToGameObject(viewer.GameObject(), Camera::kClassID, nullptr));
    camera.Reset();
    BillboardBatchManager& manager = GetBillboardBatchManager();
    // Asks for the material anew at each call, as the refresh in between may have changed what the
    // batch uses.
    const auto keywordOn = [&] {
        return manager.GetRendererMaterial(asset.GetInstanceID())
            ->GetKeywordSet()
            .IsEnabled(ShaderKeywordRegistry::GetOrCreate("BILLBOARD_FACE_CAMERA_POS"));
    };
    for (bool face : {true, false, true})
    {
        level.billboardsFaceCameraPosition = face;
        // True only in the first round: the asset is added after the setting has its first value,
        // so the batch also has to start out with the keyword, not merely switch to it later.
        if (m_Added.empty())
            Add(asset);
        manager.OnCameraPreRender(camera);
        EXPECT_EQ(face, keywordOn()) << face;
    }
    // The settings object is local to this test, so it is taken out of the context before it is
    // destroyed.
    SetManagerPtrInContext(kQualitySettingsSlot, nullptr);
}

// A key is kept between cameras while its material stays as it was; each
// way of changing the material makes the next camera compute it again.
TEST_F(BillboardTest, EveryKindOfMaterialChangeReachesTheBatchKeyAtTheNextCamera)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        void (*change)(Material& material, Material& other);
    };
    const Case cases[] = {
        {"a colour set",
         [](Material& m, Material&) {
             m.SetColor(GetPropertyNameIndex("_Color"), ColorRGBAf(0, 1, 0, 1));
         }},
        {"a colour component set",
         [](Material& m, Material&) {
             // Component 2 is blue: (0.5, 0.5, 0.5, 1) becomes (0.5, 0.5, 0, 1), so changing a
             // single channel has to be noticed as well.
             m.SetColorComponent(GetPropertyNameIndex("_Color"), 2, 0.0f);
         }},
        {"a keyword enabled",
         [](Material& m, Material&) {
             m.EnableKeyword("TREE_TINT");
         }},
        {"a keyword set",
         [](Material& m, Material&) {
             m.SetKeywordsFromString("TREE_TINT TREE_WIND");
         }},
        {"a saved value edited in place",
         [](Material& m, Material&) {
             // No member function of the material is called to change the value here, so the
             // manager cannot depend on the setters alone to learn of a change.
             SetSaved(m, "_Color", ColorRGBAf(1, 0, 0, 1));
         }},
        {"the values of another material",
         [](Material& m, Material& other) {
             m.CopyPropertiesFromMaterial(other);
         }},
        {"a reset",
         [](Material& m, Material&) {
             m.Reset();
         }},
    };
    RendererObject viewer;
    auto& camera = *static_cast<Camera*>(AddComponentToGameObject(viewer.GameObject(), Camera::kClassID, nullptr));
    camera.Reset();
    BillboardBatchManager& manager = GetBillboardBatchManager();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Material& material = MakeMaterial(0.5f);
        Material& other = MakeMaterial(0.75f);
        BillboardAsset& asset = MakeAsset(4, material);
        Add(asset);
        // The first camera leaves a key in the batch. Without it, the second could compute a new
        // key simply because none had been kept.
        manager.OnCameraPreRender(camera);
        ASSERT_NE(nullptr, Entry(asset).batch);
        // Copied as a value, because the asset may belong to another batch after the change.
        const uint32_t before = Entry(asset).batch->materialKey;
        c.change(material, other);
        manager.OnCameraPreRender(camera);
        ASSERT_NE(nullptr, Entry(asset).batch);
        EXPECT_NE(before, Entry(asset).batch->materialKey);
        // Being different is not enough: the key must equal one computed directly from the
        // material as it is now.
        EXPECT_EQ(ComputeBillboardMaterialKey(&material), Entry(asset).batch->materialKey);
        Release(asset);
    }
}

TEST(BillboardExpansion, RecordsExpandIntoOffsetIndicesAndFortyByteVertices)
{
    BillboardAssetData quad(kMemTempAllocId);
    FillQuad(quad);
    BillboardAssetData triangle(kMemTempAllocId);
    Assign(triangle.vertices, {Vector2f(0, 0), Vector2f(0.5f, 1), Vector2f(1, 0)});
    Assign<uint16_t>(triangle.indices, {0, 1, 2});
    // Slots 1 and 3 are empty, as in a batch from which members were released; records find their
    // outline by slot, not by counting the members.
    const BillboardAssetData* slots[kBillboardBatchMaxMembers] = {&quad, nullptr, &triangle, nullptr};
    // The slot goes into the top byte of a 32-bit word, 2 becoming 0x02000000, and memcpy puts
    // those bits into a float unchanged. A cast would convert the number instead.
    const auto slotWord = [](uint32_t slot) {
        const uint32_t word = slot << 24;
        float bits;
        std::memcpy(&bits, &word, sizeof(bits));
        return bits;
    };
    // Eight words make a record: position, slot word and four instance values. The first record
    // names the triangle in slot 2, the second the quad in slot 0, so the output follows the
    // records and not the slots.
    const float records[] = {1, 2, 3, slotWord(2), 4, 5, 6, 7, 10, 20, 30, slotWord(0), 1, 1, 0, 0};
    // Room for exactly 3 + 4 vertices and 3 + 6 indices.
    std::vector<uint8_t> vertices(7 * kBillboardVertexStride);
    std::vector<uint16_t> indices(9);
    int vertexCount = 0;
    int indexCount = 0;
    // 100 is the number of the first vertex in the target buffer, and 16 counts floats, not
    // records; the result is the number of records expanded.
    EXPECT_EQ(2, ExpandBillboardInstances(vertices.data(), indices.data(), 100, slots, kBillboardBatchMaxMembers,
                                          records, 16, vertexCount, indexCount));
    EXPECT_EQ(7, vertexCount);
    EXPECT_EQ(9, indexCount);
    // The triangle takes 100 to 102. The quad starts at 103, so its 0, 1, 2, 0, 2, 3 become 103,
    // 104, 105, 103, 105, 106.
    EXPECT_EQ((std::vector<uint16_t>{100, 101, 102, 103, 104, 105, 103, 105, 106}), indices);
    const auto floatAt = [&](int vertex, int offset) {
        float value;
        std::memcpy(&value, &vertices[static_cast<size_t>(vertex) * kBillboardVertexStride + offset], sizeof(value));
        return value;
    };
    EXPECT_EQ(1.0f, floatAt(1, 0));
    EXPECT_EQ(3.0f, floatAt(1, 8));
    // The colour follows the 12 bytes of position. In little-endian order the top byte of the slot
    // word is its last, at offset 12 + 3.
    EXPECT_EQ(2, vertices[kBillboardVertexStride + 15]) << "the colour's alpha is the slot";
    EXPECT_EQ(0.5f, floatAt(1, 16)) << "UV0 is the outline vertex";
    EXPECT_EQ(1.0f, floatAt(1, 20));
    EXPECT_EQ(4.0f, floatAt(1, 24));
    EXPECT_EQ(7.0f, floatAt(1, 36)) << "UV1 is the record's instance values";
    // Vertex 3 comes straight after the triangle's three.
    EXPECT_EQ(10.0f, floatAt(3, 0)) << "the second record's vertices follow";
}

class BillboardRendererTest : public BillboardTest
{
protected:
    // The asset is set before the renderer enters the scene, and 0 stands for none. The holder
    // belongs to the test body, so it is gone before the fixture destroys the assets.
    BillboardRenderer& AddRenderer(RendererObject& holder, const BillboardAsset* asset)
    {
        auto& renderer = *static_cast<BillboardRenderer*>(
            AddComponentToGameObject(holder.GameObject(), BillboardRenderer::kClassID, nullptr));
        renderer.SetBillboard(asset != nullptr ? asset->GetInstanceID() : 0);
        renderer.AddToScene();
        return renderer;
    }
};

TEST_F(BillboardRendererTest, ItsBoxFollowsTheAssetWithWidthFromXAndHeightFromY)
{
    Material& material = MakeMaterial();
    BillboardAsset& asset = MakeAsset(4, material);
    RendererObject holder;
    // Three different scales, so the results show which axis each one was taken from.
    holder.GetTransform().SetLocalScale(Vector3f(2, 3, 5));
    holder.GetTransform().SetLocalPosition(Vector3f(1, 0, 0));
    BillboardRenderer& renderer = AddRenderer(holder, &asset);
    const AABB& world = renderer.GetWorldAABB();
    // Bottom -0.5 plus half the height of 3 gives 1; half of the width of 2 gives the extent of 1.
    EXPECT_EQ(Vector3f(0.0f, 1.0f, 0.0f), renderer.GetLocalAABB().center);
    EXPECT_EQ(Vector3f(1.0f, 1.5f, 1.5f), renderer.GetLocalAABB().extents) << "the depth follows the height";
    EXPECT_FLOAT_EQ(1.0f, world.center.x);
    EXPECT_FLOAT_EQ(3.0f, world.center.y);
    EXPECT_FLOAT_EQ(2.0f, world.extents.x);
    EXPECT_FLOAT_EQ(4.5f, world.extents.y);
    // 1.5 * 2 = 3; using the z scale of 5 would give 7.5.
    EXPECT_FLOAT_EQ(3.0f, world.extents.z) << "x scale for the depth too";

    RendererObject empty;
    BillboardRenderer& none = AddRenderer(empty, nullptr);
    EXPECT_EQ(Vector3f(0, 0, 0), none.GetWorldAABB().extents);
    EXPECT_FALSE(none.CanDynamicBatch());
    // Has no check of its own: without an asset the call has no mesh or material to draw with and
    // must simply return.
    none.Render(0, PositionChannels());
}

TEST_F(BillboardRendererTest, ATurnAboutTheVerticalAxisIsAnAngleNotARotation)
{
    Material& material = MakeMaterial();
    BillboardAsset& asset = MakeAsset(4, material);
    RendererObject holder;
    const float half = std::sqrt(0.5f);
    // A turn of -90 degrees about y, expected back as 3π/2 because the angle is kept positive.
    holder.GetTransform().SetLocalRotation(Quaternionf(0, -half, 0, half));
    BillboardRenderer& renderer = AddRenderer(holder, &asset);
    // Called for its effect on the renderer's placement; the box itself is not used.
    renderer.GetWorldAABB();
    EXPECT_NEAR(3 * kPi / 2, renderer.GetAngle(), 1e-4f);
    const Matrix4x4f& world = renderer.GetWorldMatrix();
    // With the turn left in the matrix, this element would be 0 and the one below 1 or -1.
    // Vertices are expanded around the camera's axes, so the turn serves only to choose an image.
    EXPECT_FLOAT_EQ(1.0f, world.Get(0, 0));
    EXPECT_FLOAT_EQ(0.0f, world.Get(0, 2));
}

TEST_F(BillboardRendererTest, BatchedRunsEndAfterTheItemThatPassesTheIndexLimit)
{
    Material& material = MakeMaterial();
    BillboardAsset& asset = MakeAsset(4, material);
    RendererObject holder;
    BillboardRenderer& renderer = AddRenderer(holder, &asset);
    // A renderer gets its material and mesh when the registry publishes, so this has to come
    // before drawing.
    GetBillboardRendererRegistry().PublishChanges();
    const VertexChannelMap channels = PositionChannels();
    struct Case
    {
        const char* what;
        int items;
        bool dynamicBatching;
        std::vector<size_t> indicesPerDraw;
    };
    // 6 indices an item: the 5,334th brings the sum to 32,004.
    const Case cases[] = {
        {"three items without dynamic batching", 3, false, {6, 6, 6}},
        {"three items batched", 3, true, {18}},
        {"six thousand items batched", 6000, true, {5334 * 6, 666 * 6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Device.draws.clear();
        std::vector<BatchInstanceData> items(static_cast<size_t>(c.items));
        for (BatchInstanceData& item : items)
        {
            // One renderer stands behind all items, so they agree in material and only the
            // batching switch and the index limit can divide them.
            item.renderer = &renderer;
            item.worldMatrix = renderer.GetWorldMatrix();
        }
        renderer.RenderMultiple(items.data(), c.items, c.dynamicBatching, channels);
        ASSERT_EQ(c.indicesPerDraw.size(), m_Device.draws.size());
        for (size_t i = 0; i < c.indicesPerDraw.size(); ++i)
            EXPECT_EQ(c.indicesPerDraw[i], m_Device.draws[i].indices.size()) << "draw " << i;
    }
}

TEST_F(BillboardRendererTest, RenderersOfOneAssetShareTheBatchMaterialAndLeaveWithTheScene)
{
    Material& material = MakeMaterial();
    BillboardAsset& asset = MakeAsset(4, material);
    RendererObject first;
    RendererObject second;
    BillboardRenderer& a = AddRenderer(first, &asset);
    BillboardRenderer& b = AddRenderer(second, &asset);
    // Registration takes effect at once, whereas material and mesh are there only after the
    // registry has published.
    EXPECT_TRUE(a.IsRegistered());
    GetBillboardRendererRegistry().PublishChanges();
    ASSERT_NE(nullptr, a.GetCurrentMaterial());
    EXPECT_EQ(a.GetCurrentMaterial(), b.GetCurrentMaterial());
    EXPECT_EQ(a.GetCurrentMesh(), b.GetCurrentMesh());
    // Asking for index 3 still gives the batch material, as the renderer has no other.
    EXPECT_EQ(a.GetCurrentMaterial()->GetInstanceID(), a.GetMaterial(3).GetInstanceID());
    // One reference for each renderer, although both show the same asset.
    EXPECT_EQ(2, Entry(asset).refCount);

    // Leaving the scene gives up the material and one reference at once, without another publish.
    b.RemoveFromScene();
    EXPECT_FALSE(b.IsRegistered());
    EXPECT_EQ(nullptr, b.GetCurrentMaterial());
    EXPECT_EQ(1, Entry(asset).refCount);
    a.RemoveFromScene();
    // The last reference takes the entry with it, so FindEntry is asked directly here: the
    // fixture's Entry would dereference null.
    EXPECT_EQ(nullptr, GetBillboardBatchManager().FindEntry(asset.GetInstanceID()));
}
}  // namespace
