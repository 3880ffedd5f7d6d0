// The renderer's stored layout through every transfer kind: the type tree,
// the binary write and read, the byte-swapped read, the converting read and
// the reference remap, and what AwakeFromLoad makes of a read renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Renderers/StoredReadKinds.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// Four different IDs, so a reference that lands in the wrong field shows up in the checks.
constexpr int32_t kTransferWood = 21;
constexpr int32_t kTransferStone = 22;
constexpr int32_t kBatchRoot = 23;
constexpr int32_t kAnchor = 24;

// The renderer's own nodes: the fields after the component's, with their children.
std::vector<std::string> RendererFieldLines(MeshRenderer& renderer)
{
    // The match must start at position 0 with a single space, so it finds the renderer's own
    // fields and not a deeper child, whose line starts with more spaces. Both names have to be in
    // the tree, in this order.
    std::vector<std::string> lines = DescribeTypeTreeOf(renderer);
    auto first = std::find_if(lines.begin(), lines.end(),
                              [](const std::string& line) { return line.rfind(" m_Enabled ", 0) == 0; });
    auto last = std::find_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.rfind(" m_AdditionalVertexStreams ", 0) == 0; });
    // The range is half open: the m_Enabled line is in it, the m_AdditionalVertexStreams line is
    // not.
    return std::vector<std::string>(first, last);
}

void FillStoredFields(Renderer& renderer)
{
    // Several values have a different digit pair in each byte, so a swap that goes wrong cannot
    // pass unseen: 0x1234 would come back as 0x3412.
    renderer.SetEnabled(false);
    renderer.SetCastShadows(2);
    renderer.SetReceiveShadows(false);
    renderer.SetLightmapIndex(0, 3);
    renderer.SetLightmapIndex(1, 0x1234);
    renderer.SetLightmapST(Vector4f(0.5f, 0.25f, 0.125f, 2.0f));
    renderer.SetRealtimeLightmapST(Vector4f(2.0f, 4.0f, -1.0f, 1.5f));
    // The count comes first, so slots 0 and 1 are there when the materials are set.
    renderer.SetMaterialCount(2);
    renderer.SetMaterialAt(kTransferWood, 0);
    renderer.SetMaterialAt(kTransferStone, 1);
    // Subset 0 is left alone and has to read back as 0 beside 0x01020304.
    renderer.SetSubsetIndex(1, 0x01020304);
    renderer.SetStaticBatchRoot(kBatchRoot);
    // The usage is stored as a bool, so the shared values use one that survives that;
    // LightProbeUsageIsStoredAsAFlag covers the others.
    renderer.SetLightProbeUsage(0);
    renderer.SetReflectionProbeUsage(0x0A0B0C0D);
    renderer.SetProbeAnchor(kAnchor);
    renderer.SetSortingLayerID(0x11223344);
    // A negative value that needs more than one byte: a 16-bit read without its sign would give
    // 65236.
    renderer.SetSortingOrder(-300);
}

void ExpectStoredFields(const Renderer& renderer)
{
    EXPECT_FALSE(renderer.GetEnabled());
    EXPECT_EQ(2, renderer.GetCastShadows());
    EXPECT_FALSE(renderer.GetReceiveShadows());
    EXPECT_EQ(3, renderer.GetLightmapIndex());
    EXPECT_EQ(0x1234, renderer.GetRealtimeLightmapIndex());
    EXPECT_EQ(Vector4f(0.5f, 0.25f, 0.125f, 2.0f), renderer.GetLightmapST());
    EXPECT_EQ(Vector4f(2.0f, 4.0f, -1.0f, 1.5f), renderer.GetRealtimeLightmapST());
    // ASSERT leaves this function at a wrong count, so the two material reads below stay in range.
    ASSERT_EQ(2, renderer.GetMaterialCount());
    EXPECT_EQ(kTransferWood, renderer.GetMaterial(0).GetInstanceID());
    EXPECT_EQ(kTransferStone, renderer.GetMaterial(1).GetInstanceID());
    EXPECT_EQ((std::vector<uint32_t>{0, 0x01020304}),
              std::vector<uint32_t>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()));
    EXPECT_EQ(kBatchRoot, renderer.GetStaticBatchRootInstanceID());
    EXPECT_EQ(0, renderer.GetLightProbeUsage());
    EXPECT_EQ(0x0A0B0C0D, renderer.GetReflectionProbeUsage());
    EXPECT_EQ(kAnchor, renderer.GetProbeAnchorInstanceID());
    EXPECT_EQ(0x11223344, renderer.GetSortingLayerID());
    EXPECT_EQ(-300, renderer.GetSortingOrder());
}

TEST(RendererTransfer, StoresTheFieldsInTheirLayout)
{
    // Child nodes carry their parent's flags, and a reference's parts are hidden.
    MeshRenderer renderer(kMemBaseObjectId, kCreateAndRegister);
    // The whole list is compared, so a change in order, type name, flag bits or alignment fails
    // here. The vectors list their size and one data node, however many elements they hold.
    const std::vector<std::string> expected = {
        " m_Enabled bool 0x1 align",
        " m_CastShadows UInt8 0",
        " m_ReceiveShadows bool 0 align",
        " m_LightmapIndex UInt16 0x800001",
        " m_LightmapIndexDynamic UInt16 0x800001",
        " m_LightmapTilingOffset Vector4f 0xa00001",
        "  x float 0xa00001",
        "  y float 0xa00001",
        "  z float 0xa00001",
        "  w float 0xa00001",
        " m_LightmapTilingOffsetDynamic Vector4f 0xa00001",
        "  x float 0xa00001",
        "  y float 0xa00001",
        "  z float 0xa00001",
        "  w float 0xa00001",
        " m_Materials vector 0",
        "  Array Array 0",
        "   size int 0",
        "   data PPtr<Material> 0",
        "    m_FileID int 0x1",
        "    m_PathID SInt64 0x1",
        " m_SubsetIndices vector 0x1",
        "  Array Array 0x1",
        "   size int 0x1",
        "   data unsigned int 0x1",
        " m_StaticBatchRoot PPtr<Transform> 0x1",
        "  m_FileID int 0x1",
        "  m_PathID SInt64 0x1",
        " m_UseLightProbes bool 0 align",
        " m_ReflectionProbeUsage int 0",
        " m_ProbeAnchor PPtr<Transform> 0 align",
        "  m_FileID int 0x1",
        "  m_PathID SInt64 0x1",
        " m_SortingLayerID int 0x1",
        " m_SortingOrder SInt16 0x1 align",
    };
    EXPECT_EQ(expected, RendererFieldLines(renderer));
}

TEST(RendererTransfer, EveryReadKindGivesBackWhatWasWritten)
{
    MeshRenderer written(kMemBaseObjectId, kCreateAndRegister);
    FillStoredFields(written);
    // The renderer is filled once, and the same check judges what each read produced.
    ExpectEveryReadKindGivesBack(written, [](MeshRenderer& read) { ExpectStoredFields(read); });
}

TEST(RendererTransfer, LightProbeUsageIsStoredAsAFlag)
{
    struct Case
    {
        int32_t usage;
        int32_t readBack;
    };
    // The flag means "usage equals 1", not "usage is not zero": 2 and -1 both read back as 0.
    const Case cases[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}};
    for (const Case& c : cases)
    {
        MeshRenderer written(kMemBaseObjectId, kCreateAndRegister);
        written.SetLightProbeUsage(c.usage);
        MeshRenderer read(kMemBaseObjectId, kCreateAndRegister);
        // 7 is none of the expected results, so a read that skipped the field would fail.
        read.SetLightProbeUsage(7);
        ReadStored(read, WriteStored(written));
        EXPECT_EQ(c.readBack, read.GetLightProbeUsage()) << c.usage;
    }
}

TEST(RendererTransfer, TheRemapVisitsMaterialsBatchRootAndAnchor)
{
    MeshRenderer renderer(kMemBaseObjectId, kCreateAndRegister);
    FillStoredFields(renderer);
    // 5 is neither 0 nor 1, so the last check can tell whether the remap rewrote the field.
    renderer.SetLightProbeUsage(5);
    std::vector<std::pair<int32_t, uint32_t>> visits;
    // The callback's answer becomes the new reference: 21 turns into 121. A null reference, ID 0,
    // stays null.
    RemapReferences(renderer, [&](int32_t instanceID, TransferMetaFlags flags) {
        visits.emplace_back(instanceID, MetaFlagBits(flags));
        return instanceID == 0 ? 0 : instanceID + 100;
    });
    const auto visited = [&](int32_t id) {
        return std::find_if(visits.begin(), visits.end(), [&](const auto& v) { return v.first == id; }) != visits.end();
    };
    EXPECT_TRUE(visited(kTransferWood));
    EXPECT_TRUE(visited(kTransferStone));
    EXPECT_TRUE(visited(kAnchor));
    auto root = std::find_if(visits.begin(), visits.end(), [](const auto& v) { return v.first == kBatchRoot; });
    // The assertion guards the use of root in the next check: an end iterator must not be read.
    ASSERT_NE(visits.end(), root);
    EXPECT_TRUE(HasMetaFlag(root->second, kMetaHidden));
    // The new IDs must be written back into the renderer, not merely reported: 121, 123 and 124
    // here.
    EXPECT_EQ(kTransferWood + 100, renderer.GetMaterial(0).GetInstanceID());
    EXPECT_EQ(kBatchRoot + 100, renderer.GetStaticBatchRootInstanceID());
    EXPECT_EQ(kAnchor + 100, renderer.GetProbeAnchorInstanceID());
    // The remap pass, too, leaves only 0 or 1 as the light-probe usage.
    EXPECT_EQ(0, renderer.GetLightProbeUsage());
}

TEST(RendererTransfer, AwakeModeOneLeavesADisabledReadToThePendingPass)
{
    // This renderer only supplies the stored bytes, disabled and with sorting order 4; both modes
    // below read the same bytes.
    MeshRenderer disabled(kMemBaseObjectId, kCreateAndRegister);
    disabled.SetEnabled(false);
    disabled.SetSortingOrder(4);
    const std::vector<uint8_t> stored = WriteStored(disabled);
    for (int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        RendererObject object;
        Renderer& renderer = object.Renderer();
        // The new renderer enters the scene in the pending pass. Without this call it would not be
        // there yet, and the check after the awake could not show a removal.
        Renderer::ProcessPendingSceneUpdates();
        ASSERT_TRUE(renderer.IsInScene());
        // The stored game object reference is not the live one; keep the live one.
        Moxel::GameObject* gameObject = renderer.GetGameObjectPtr();
        ReadStored(renderer, stored);
        renderer.SetGameObjectInternal(gameObject);
        renderer.AwakeFromLoad(mode);
        // The low half holds the sorting order offset by 0x8000: 4 + 0x8000 = 0x8004. In both
        // modes the key is already up to date before the pending pass.
        EXPECT_EQ(0x80008004u, renderer.GetSortKey());
        // Mode 0 takes the disabled renderer out of the scene at once; mode 1 leaves it in until
        // the pending pass below.
        EXPECT_EQ(mode == 1, renderer.IsInScene());
        Renderer::ProcessPendingSceneUpdates();
        EXPECT_FALSE(renderer.IsInScene());
    }
}
}  // namespace
