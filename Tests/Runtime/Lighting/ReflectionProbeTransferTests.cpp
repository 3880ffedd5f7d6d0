// The stored reflection probe (version 2): its fields in the stored order,
// the defaults of a reset, the consistency clamps, values kept through a
// file in both byte orders, the gamma conversion of a version-1 intensity,
// and the texture it shows by mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Lighting/ReflectionProbe.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
// A reflection probe is exercised at its serialization boundary: the type tree it generates, the
// state a reset leaves, the clamping done by CheckConsistency, and the values that survive being
// written and read back. An older layout is imitated by a small struct that serializes under the
// probe's own name, so the real reader has to convert it. The last part checks which texture a
// probe reports, and there the black cube comes from a service table installed for the whole
// process. That table is shared state, so the fixture sets it before each of its tests and clears
// it afterwards.
constexpr int32_t kBlackCube = 7;

// Keeps a tree line only if it starts with depth 1, or is the depth-2 m_Bits line of the culling
// mask; rfind with position 0 acts as a prefix test. Other nested lines, such as the x, y and z of
// a vector, are dropped, so the expected list stays at one line per field plus the mask's bits.
std::vector<std::string> TopLevelFieldsAndLayerBits()
{
    ReflectionProbe probe(kMemBaseObjectId, kCreateAndRegister);
    TypeTree tree;
    GenerateTypeTree(probe, tree, 0);
    std::vector<std::string> fields;
    for (const std::string& line : TypeTreeLines(tree))
        if (line.rfind("1 ", 0) == 0 || line.rfind("2 unsigned int m_Bits", 0) == 0)
            fields.push_back(line);
    return fields;
}

TEST(ReflectionProbeTransfer, StoresItsFieldsInOrder)
{
    // Each line reads depth, type, name, byte size, flags and version. Order matters as much as
    // content, because the two vectors are compared element by element: a field added, moved or
    // resized in the probe's transfer function fails here and means the stored layout has changed.
    const std::vector<std::string> expected = {
        "1 PPtr<GameObject> m_GameObject 12 0x10041 v1",
        "1 UInt8 m_Enabled 1 0x4101 v1",
        "1 int m_Type 4 0x0 v1",
        "1 int m_Mode 4 0x0 v1",
        "1 int m_RefreshMode 4 0x0 v1",
        "1 int m_TimeSlicingMode 4 0x0 v1",
        "1 int m_Resolution 4 0x0 v1",
        "1 int m_UpdateFrequency 4 0x0 v1",
        "1 int m_Importance 4 0x0 v1",
        "1 Vector3f m_BoxSize 12 0x200000 v1",
        "1 Vector3f m_BoxOffset 12 0x200000 v1",
        "1 float m_NearClip 4 0x0 v1",
        "1 float m_FarClip 4 0x0 v1",
        "1 float m_ShadowDistance 4 0x0 v1",
        "1 unsigned int m_ClearFlags 4 0x0 v1",
        "1 ColorRGBA m_BackGroundColor 16 0x200000 v1",
        "1 BitField m_CullingMask 4 0x0 v2",
        "2 unsigned int m_Bits 4 0x400001 v1",
        "1 float m_IntensityMultiplier 4 0x0 v1",
        "1 bool m_HDR 1 0x0 v1",
        "1 bool m_BoxProjection 1 0x0 v1",
        "1 bool m_RenderDynamicObjects 1 0x0 v1",
        "1 bool m_UseOcclusionCulling 1 0x4000 v1",
        "1 PPtr<Texture> m_CustomBakedTexture 12 0x0 v1",
        "1 PPtr<Texture> m_BakedTexture 12 0x0 v1",
    };
    EXPECT_EQ(expected, TopLevelFieldsAndLayerBits());
}

TEST(ReflectionProbeTransfer, AResetProbeHasTheDefaults)
{
    ReflectionProbe probe(kMemBaseObjectId, kCreateAndRegister);
    // These settings differ from the defaults checked below, for example 7 against 128 for the
    // resolution, so a Reset that skipped one of them would be noticed.
    probe.SetResolution(7);
    probe.SetBoxSize(Vector3f(1, 2, 3));
    probe.SetHDR(false);
    probe.SetCullingMask(3u);
    // The texture reference is the exception: it is set before Reset and must still be 55
    // afterwards, so Reset cannot be used to detach a baked texture.
    probe.SetBakedTexture(55);
    probe.Reset();
    EXPECT_EQ(kReflectionProbeTypeCube, probe.GetType());
    EXPECT_EQ(kReflectionProbeBaked, probe.GetMode());
    EXPECT_EQ(kReflectionProbeOnLoad, probe.GetRefreshMode());
    EXPECT_EQ(kReflectionProbeSixFacesPerFrame, probe.GetTimeSlicingMode());
    EXPECT_EQ(128, probe.GetResolution());
    EXPECT_EQ(1, probe.GetImportance());
    EXPECT_EQ(Vector3f(10, 10, 10), probe.GetBoxSize());
    EXPECT_EQ(Vector3f(0, 0, 0), probe.GetBoxOffset());
    EXPECT_FLOAT_EQ(0.3f, probe.GetNearClip());
    EXPECT_FLOAT_EQ(1000.0f, probe.GetFarClip());
    EXPECT_FLOAT_EQ(100.0f, probe.GetShadowDistance());
    EXPECT_EQ(1u, probe.GetClearFlags());
    const ColorRGBAf background = probe.GetBackgroundColor();
    EXPECT_FLOAT_EQ(0.19215687f, background.r);
    EXPECT_FLOAT_EQ(0.3019608f, background.g);
    EXPECT_FLOAT_EQ(0.4745098f, background.b);
    EXPECT_FLOAT_EQ(0.0f, background.a);
    // All 32 bits set: after a reset no layer is masked out, although the mask was 3 before.
    EXPECT_EQ(0xFFFFFFFFu, probe.GetCullingMask());
    EXPECT_FLOAT_EQ(1.0f, probe.GetIntensity());
    EXPECT_TRUE(probe.GetHDR());
    EXPECT_TRUE(probe.GetUseOcclusionCulling());
    EXPECT_FALSE(probe.GetBoxProjection());
    EXPECT_FALSE(probe.GetRenderDynamicObjects());
    EXPECT_EQ(55, probe.GetBakedTexture()) << "a reset leaves the texture references alone";
}

TEST(ReflectionProbeTransfer, ConsistencyClampsTheSettings)
{
    // A row holds the five inputs and then the five values expected after the clamp. Apart from
    // the row that lowers both clip planes, a row puts at most one input out of range, so a
    // failure points at a single rule.
    struct Case
    {
        const char* name;
        int32_t resolution;
        float nearClip, farClip, shadowDistance, intensity;
        int32_t expectedResolution;
        float expectedNear, expectedFar, expectedShadowDistance, expectedIntensity;
    };
    const Case cases[] = {
        {"resolution 1 becomes 2", 1, 0.3f, 1000.0f, 100.0f, 1.0f, 2, 0.3f, 1000.0f, 100.0f, 1.0f},
        {"resolution 3 stays", 3, 0.3f, 1000.0f, 100.0f, 1.0f, 3, 0.3f, 1000.0f, 100.0f, 1.0f},
        {"near 0 becomes 0.01", 128, 0.0f, 1000.0f, 100.0f, 1.0f, 128, 0.01f, 1000.0f, 100.0f, 1.0f},
        {"far 5 at near 5 becomes 5.00001", 128, 5.0f, 5.0f, 100.0f, 1.0f, 128, 5.0f, 5.00001f, 100.0f, 1.0f},
        {"far below a clamped near", 128, -1.0f, 0.0f, 100.0f, 1.0f, 128, 0.01f, 0.01001f, 100.0f, 1.0f},
        {"a negative shadow distance becomes 0", 128, 0.3f, 1000.0f, -4.0f, 1.0f, 128, 0.3f, 1000.0f, 0.0f, 1.0f},
        {"intensity -2 becomes 0", 128, 0.3f, 1000.0f, 100.0f, -2.0f, 128, 0.3f, 1000.0f, 100.0f, 0.0f},
    };
    // The far plane is held at least 0.00001 beyond the near plane, and the near plane has to be
    // clamped first. With near -1 and far 0, near becomes 0.01 and far then becomes 0.01001;
    // clamping far against the raw near of -1 would have left it at 0. The gap at near 5 is about
    // 21 float steps, more than the 4 that EXPECT_FLOAT_EQ tolerates, so a far plane left at 5
    // fails.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ReflectionProbe probe(kMemBaseObjectId, kCreateAndRegister);
        probe.Reset();
        probe.SetResolution(c.resolution);
        probe.SetNearClip(c.nearClip);
        probe.SetFarClip(c.farClip);
        probe.SetShadowDistance(c.shadowDistance);
        probe.SetIntensity(c.intensity);
        // Not part of the table: the negative update frequency is given in every row and must come
        // back as 0 whatever else is clamped.
        probe.SetUpdateFrequency(-3);
        probe.CheckConsistency();
        EXPECT_EQ(c.expectedResolution, probe.GetResolution());
        EXPECT_FLOAT_EQ(c.expectedNear, probe.GetNearClip());
        EXPECT_FLOAT_EQ(c.expectedFar, probe.GetFarClip());
        EXPECT_FLOAT_EQ(c.expectedShadowDistance, probe.GetShadowDistance());
        EXPECT_FLOAT_EQ(c.expectedIntensity, probe.GetIntensity());
        EXPECT_EQ(0, probe.GetUpdateFrequency());
    }
}

TEST(ReflectionProbeTransfer, TheSettingsGoThroughAFile)
{
    // The values set here all differ from the reset defaults, so a field that was dropped on the
    // way and left at its default cannot pass. The culling mask also changes when its bytes are
    // swapped, 0x000000F0 becoming 0xF0000000, which shows up a byte-order mistake.
    ReflectionProbe written(kMemBaseObjectId, kCreateAndRegister);
    written.Reset();
    written.SetType(kReflectionProbeTypePlanar);
    written.SetMode(kReflectionProbeRealtime);
    written.SetRefreshMode(kReflectionProbeEveryFrame);
    written.SetTimeSlicingMode(kReflectionProbeOneFacePerFrame);
    written.SetResolution(64);
    written.SetImportance(3);
    written.SetBoxSize(Vector3f(2, 3, 4));
    written.SetBoxOffset(Vector3f(0.5f, -1, 0));
    written.SetIntensity(0.5f);
    written.SetBoxProjection(true);
    written.SetHDR(false);
    written.SetCullingMask(0x0F0u);
    ReadBackInBothByteOrders(written, ReflectionProbe::kClassID, [](const ReflectionProbe& read) {
        EXPECT_EQ(kReflectionProbeTypePlanar, read.GetType());
        EXPECT_EQ(kReflectionProbeRealtime, read.GetMode());
        EXPECT_EQ(kReflectionProbeEveryFrame, read.GetRefreshMode());
        EXPECT_EQ(kReflectionProbeOneFacePerFrame, read.GetTimeSlicingMode());
        EXPECT_EQ(64, read.GetResolution());
        EXPECT_EQ(3, read.GetImportance());
        EXPECT_EQ(Vector3f(2, 3, 4), read.GetBoxSize());
        EXPECT_EQ(Vector3f(0.5f, -1, 0), read.GetBoxOffset());
        // Exact equality works because 0.5 has an exact binary form. It also shows that the
        // version-1 gamma conversion is not applied to current data, since that would give 0.7354.
        EXPECT_EQ(0.5f, read.GetIntensity()) << "a current file keeps its intensity";
        EXPECT_TRUE(read.GetBoxProjection());
        EXPECT_FALSE(read.GetHDR());
        EXPECT_EQ(0x0F0u, read.GetCullingMask());
    });
}

// A probe of version 1: the fields up to the intensity.
struct StoredVersion1Probe
{
    // Serializes under the type name ReflectionProbe, so the stored data passes for a real probe
    // and is matched to the probe's fields by the reader.
    DECLARE_SERIALIZE(ReflectionProbe)
    int32_t m_Type = 0;
    // Custom and the resolution of 32 below are not what a reset probe has (baked and 128), so
    // finding them after the read proves they came from the file.
    int32_t m_Mode = kReflectionProbeCustom;
    int32_t m_Resolution = 32;
    float m_IntensityMultiplier = 1.0f;
};

template <class TransferFunction>
void StoredVersion1Probe::Transfer(TransferFunction& transfer)
{
    // The version number is what marks the data as old. Without it the reader would have no reason
    // to convert the intensity.
    transfer.SetVersion(1);
    TRANSFER(m_Type);
    TRANSFER(m_Mode);
    TRANSFER(m_Resolution);
    TRANSFER(m_IntensityMultiplier);
}

TEST(ReflectionProbeTransfer, AVersion1IntensityIsConvertedToGammaSpace)
{
    struct Case
    {
        float stored;
        float expected;
    };
    // 1.055 × v^0.41666 − 0.055 below 1, v × 12.92 up to 0.0031308, v^0.45454547 from 1 on.
    const Case cases[] = {{0.5f, 0.7354f}, {0.002f, 0.02584f}, {4.0f, 1.8779f}, {-1.0f, 0.0f}};
    // The rows reach each branch: 0.5 gives 1.055 × 0.7492 − 0.055 = 0.7354, 0.002 gives 0.002 ×
    // 12.92 = 0.02584, 4 gives 4^0.45454547 = 1.8779, and a negative value ends at 0. Taking the
    // wrong branch exceeds the 1e-4 tolerance: the first formula would turn 0.002 into about
    // 0.0242 and 4 into about 1.825.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        StoredVersion1Probe stored;
        stored.m_IntensityMultiplier = c.stored;
        const DynamicArray<uint8_t> file = WriteSingleObjectFile(stored, ReflectionProbe::kClassID);
        ReflectionProbe probe(kMemBaseObjectId, kCreateAndRegister);
        probe.Reset();
        // Importance has no counterpart in the version-1 struct. Setting it to 9, away from the
        // default of 1, tells a field left untouched apart from one that the read reset.
        probe.SetImportance(9);
        const ManagerReadResult result = ReadSingleObjectFile(file, probe);
        // Stops the test here on a failed read, because the checks that follow would only look at
        // the probe's earlier values.
        ASSERT_TRUE(result.read);
        EXPECT_TRUE(result.converted);
        EXPECT_NEAR(c.expected, probe.GetIntensity(), 1e-4f);
        EXPECT_EQ(kReflectionProbeCustom, probe.GetMode());
        EXPECT_EQ(32, probe.GetResolution());
        EXPECT_EQ(9, probe.GetImportance()) << "a field the old file lacks keeps its value";
    }
}

class ReflectionProbeTexture : public testing::Test
{
protected:
    void SetUp() override
    {
        // Only the black cube callback is filled in. It captures nothing, so it stays valid
        // however long the installed table is kept.
        ReflectionProbeServices services;
        services.blackCube = [] { return kBlackCube; };
        SetReflectionProbeServices(services);
    }
    // Puts back a default-constructed table so the fake black cube does not leak into tests that
    // run later in the same process.
    void TearDown() override { SetReflectionProbeServices(ReflectionProbeServices()); }
};

TEST_F(ReflectionProbeTexture, TheTextureShownFollowsTheMode)
{
    ReflectionProbe probe(kMemBaseObjectId, kCreateAndRegister);
    probe.Reset();
    // Both textures are assigned before the first mode is chosen, with different ids, so picking
    // the wrong slot gives a visibly wrong number.
    probe.SetBakedTexture(11);
    probe.SetCustomBakedTexture(12);
    probe.SetMode(kReflectionProbeBaked);
    EXPECT_EQ(11, probe.GetTexture());
    probe.SetMode(kReflectionProbeCustom);
    EXPECT_EQ(12, probe.GetTexture());
    probe.SetMode(kReflectionProbeRealtime);
    EXPECT_EQ(kBlackCube, probe.GetTexture()) << "no completed render yet";
    // The mode stays realtime; only the presence of a realtime texture replaces the black cube
    // fallback.
    probe.SetRealtimeTexture(13);
    EXPECT_EQ(13, probe.GetTexture());
}

}  // namespace
