// The light-probe asset: its stored form, the check of what it read, the
// single-probe queries in each colour space, the realtime coefficients, the
// probe-set maps; and the list of enabled light-probe groups.
#include <gtest/gtest.h>

#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Tests/Runtime/Lighting/LightProbeTestData.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
Hash128 H(uint64_t value) { return Hash128(value, 0); }

// Probe i's red L0 term is 0.1 (i + 1); its green L2 term 0.5.
void FillCoefficients(LightProbes& probes, int count)
{
    // Clearing first makes a second call replace the coefficients. The count is independent of the
    // probe positions, so a test can leave some probes without coefficients.
    probes.GetBakedCoefficients().clear();
    for (int i = 0; i < count; ++i)
    {
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        sh.At(0, 0) = 0.1f * static_cast<float>(i + 1);
        // An L2 term lies outside what the realtime buffer holds, so it must come through that
        // addition unchanged.
        sh.At(1, 4) = 0.5f;
        probes.GetBakedCoefficients().push_back(sh);
    }
}

class LightProbesTest : public testing::Test
{
protected:
    // Tests in this fixture start without a colour space query, and one that installs its own has
    // it removed here even after a failed assertion.
    ~LightProbesTest() override { SetActiveColorSpaceQuery(nullptr); }

    LocalManager<LightProbes> m_Probes;
};

TEST_F(LightProbesTest, TheStoredFormKeepsEveryArrayAndTheMapsStoredOrder)
{
    LightProbeData data = MakeProbeCorner();
    // Each set is a hash, the offset of its first probe and its number of probes: three probes
    // from 0, then one from 3, covering all four.
    data.probeSets = {{H(7), 0, 3}, {H(2), 3, 1}};
    // Out of key order as stored: reading keeps it.
    data.nonTetrahedralizedProbeSetIndexMap = {{H(9), 1}, {H(4), 0}};
    m_Probes->SetData(data);
    FillCoefficients(*m_Probes, 4);
    m_Probes->SetName("Shop probes");

    const DynamicArray<uint8_t> file = WriteSingleObjectFile(*m_Probes, LightProbes::kClassID);
    LocalManager<LightProbes> read;
    // Reading into a second object means the values below can only have come from the file; an
    // assertion is used because nothing after it makes sense if the read failed.
    ASSERT_TRUE(ReadSingleObjectFile(file, *read).read);
    read->AwakeFromLoad(0);
    const LightProbeData& got = read->GetData();
    EXPECT_STREQ("Shop probes", read->GetName());
    ASSERT_EQ(2u, got.tetrahedra.size());
    // The last corner doubles as the outer cell's kind, so its sign has to survive storage.
    EXPECT_EQ(-2, got.tetrahedra[1].indices[3]);
    EXPECT_EQ(1, got.tetrahedra[0].neighbors[3]);
    EXPECT_EQ(1.0f, got.tetrahedra[0].matrix.e[2][2]);
    EXPECT_EQ(4, read->GetProbeCount());
    EXPECT_EQ(2, read->GetTetrahedronCount());
    ASSERT_EQ(4u, got.hullRays.size());
    ASSERT_EQ(2u, got.probeSets.size());
    EXPECT_EQ(3, got.probeSets[1].m_Offset);
    ASSERT_EQ(2u, got.nonTetrahedralizedProbeSetIndexMap.size());
    EXPECT_TRUE(got.nonTetrahedralizedProbeSetIndexMap[0].first == H(9));
    ASSERT_EQ(4u, read->GetBakedCoefficients().size());
    EXPECT_FLOAT_EQ(0.3f, read->GetBakedCoefficients()[2].At(0, 0));
}

TEST_F(LightProbesTest, TheStoredTreeNamesTheFieldsAndFlagsTheVectors)
{
    const std::vector<std::string> lines = ManagerTreeLines<LightProbes>();
    // Joined into one text, the tree can be searched for fragments of a line. The search checks
    // that each fragment is present, not the order of the fields.
    const std::string text = [&] {
        std::string joined;
        for (const std::string& line : lines)
            joined += line + "\n";
        return joined;
    }();
    // The fragments must match to the character, including the space that pads the one-digit index
    // in "sh[ 0]".
    for (const char* expected :
         {"LightProbeData m_Data", "ProbeSetTetrahedralization m_Tetrahedralization", "vector m_Tetrahedra",
          "int indices[3]", "int neighbors[0]", "Matrix3x4f matrix", "float e23", "vector m_HullRays",
          "Vector3f data 12 0x200000", "vector m_ProbeSets", "Hash128 m_Hash", "vector m_Positions",
          "map m_NonTetrahedralizedProbeSetIndexMap", "Hash128 first", "int second", "vector m_BakedCoefficients",
          "float sh[ 0]", "float sh[26]"})
        EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
}

TEST_F(LightProbesTest, DataBreakingTheInvariantsIsReportedOnceAndActsAsNoTetrahedra)
{
    LightProbeData data = MakeProbeCorner();
    // The data has two cells, so neighbour 12 is out of range.
    data.tetrahedra[1].neighbors[3] = 12;
    LogCapture log;
    // The name is set before the data because the report is found in the log by it.
    m_Probes->SetName("Broken probes");
    m_Probes->SetData(data);
    m_Probes->AwakeFromLoad(0);
    FillCoefficients(*m_Probes, 4);
    // SetData and AwakeFromLoad both ran on the bad data, yet only one message may name the asset.
    // The tetrahedra then count as none while the four probe positions remain.
    EXPECT_EQ(1u, log.Count("Broken probes"));
    EXPECT_EQ(0, m_Probes->GetTetrahedronCount());
    EXPECT_EQ(4, m_Probes->GetProbeCount());

    // Cell 1 would be a valid start in intact data. With the tetrahedra disregarded, the lookup
    // must report -1 and overwrite the 9 below with zero.
    int cached = 1;
    SphericalHarmonicsL2 out;
    out.At(0, 0) = 9.0f;
    m_Probes->GetInterpolatedLightProbe(Vector3f(0.2f, 0.2f, 0.2f), cached, out, 1.0f);
    EXPECT_EQ(-1, cached);
    for (float value : out.coefficients)
        EXPECT_EQ(0.0f, value);

    // The refusal belongs to the data and not to the asset: setting valid data brings the
    // tetrahedra back.
    m_Probes->SetData(MakeProbeCorner());
    EXPECT_EQ(2, m_Probes->GetTetrahedronCount());
}

TEST_F(LightProbesTest, ASingleProbeIsConvertedInGammaSpaceOnlyAndReadsZeroPastTheCoefficients)
{
    m_Probes->SetData(MakeProbeCorner());
    // Three coefficient sets for four probes leave index 3 a valid probe with nothing stored,
    // which the last loop reads.
    FillCoefficients(*m_Probes, 3);
    SphericalHarmonicsL2 stored = m_Probes->GetBakedCoefficients()[1];
    SphericalHarmonicsL2 converted = stored;
    converted.ConvertLinearToGamma();
    struct Case
    {
        int32_t colorSpace;
        bool installed;
        bool gamma;
    };
    const Case cases[] = {{kActiveColorSpaceLinear, true, false}, {0, true, true}, {-1, false, false}};
    for (const Case& c : cases)
    {
        // A lambda without captures can become a plain function pointer but can only reach
        // variables of static storage. The initializer runs once, so each case assigns its value
        // separately.
        static int32_t space = 0;
        space = c.colorSpace;
        SetActiveColorSpaceQuery(c.installed ? ActiveColorSpaceQuery([] { return space; }) : nullptr);
        SphericalHarmonicsL2 out;
        EXPECT_TRUE(m_Probes->GetLightProbe(1, out, 1.0f));
        EXPECT_FLOAT_EQ((c.gamma ? converted : stored).At(0, 0), out.At(0, 0)) << c.colorSpace;
        SphericalHarmonicsL2 raw;
        // GetProbeCoefficients returns the stored linear values in every colour space; only
        // GetLightProbe converts.
        EXPECT_TRUE(m_Probes->GetProbeCoefficients(1, raw, 1.0f));
        EXPECT_FLOAT_EQ(stored.At(0, 0), raw.At(0, 0)) << c.colorSpace;
    }
    SetActiveColorSpaceQuery(nullptr);
    for (uint32_t index : {3u, 0xFFFFFFFFu})
    {
        SphericalHarmonicsL2 out;
        // A green term is set beforehand to show that the whole output is zeroed, not just the red
        // constant that other checks read.
        out.At(1, 4) = 4.0f;
        m_Probes->GetProbeCoefficients(index, out, 1.0f);
        for (float value : out.coefficients)
            EXPECT_EQ(0.0f, value) << index;
    }
}

TEST_F(LightProbesTest, TheRealtimeBufferMustCoverEveryProbeAndAddsItsScaledTerms)
{
    m_Probes->SetData(MakeProbeCorner());
    FillCoefficients(*m_Probes, 4);
    // Each probe takes 12 floats, four for each of three channels, so this buffer covers three of
    // the asset's four probes and is refused.
    std::vector<float> shortBuffer(3 * 12, 1.0f);
    m_Probes->SetDynamicCoefficients(shortBuffer.data(), 3);
    EXPECT_EQ(nullptr, m_Probes->GetDynamicCoefficients());

    // Per channel (L0, L1 x, y, z): red's L0 is 1, its z term 2.
    std::vector<float> buffer(4 * 12, 0.0f);
    // Probe 2 begins at float 24, which puts red's L0 at 24 and its z term at 27.
    buffer[12 * 2 + 0] = 1.0f;
    buffer[12 * 2 + 3] = 2.0f;
    m_Probes->SetDynamicCoefficients(buffer.data(), 4);
    EXPECT_EQ(buffer.data(), m_Probes->GetDynamicCoefficients());
    // A refused buffer does not disturb the one already installed.
    m_Probes->SetDynamicCoefficients(shortBuffer.data(), 3);
    EXPECT_EQ(buffer.data(), m_Probes->GetDynamicCoefficients());
    SphericalHarmonicsL2 out;
    // With a scale of 0.5 the red constant becomes 0.3 + 0.5 x 1, and the z term 0 + 0.5 x 2 = 1.
    // The buffer's fourth float in a channel arrives at coefficient 2, so the two orders differ.
    m_Probes->GetProbeCoefficients(2, out, 0.5f);
    EXPECT_FLOAT_EQ(0.3f + 0.5f, out.At(0, 0));
    EXPECT_FLOAT_EQ(1.0f, out.At(0, 2));
    EXPECT_FLOAT_EQ(0.5f, out.At(1, 4));

    // A null pointer removes the buffer even though its count of 0 is below the four probes.
    m_Probes->SetDynamicCoefficients(nullptr, 0);
    EXPECT_EQ(nullptr, m_Probes->GetDynamicCoefficients());

    LocalManager<LightProbes> empty;
    m_Probes->SetDynamicCoefficients(nullptr, 0);
    // An asset without probes is fully covered by a count of 0, so this pointer is accepted and
    // kept.
    float none[1] = {};
    empty->SetDynamicCoefficients(none, 0);
    EXPECT_EQ(none, empty->GetDynamicCoefficients());
    EXPECT_EQ(0, empty->GetProbeCount());
}

TEST_F(LightProbesTest, ProbeSetsAreFoundByHash)
{
    LightProbeData data = MakeProbeCorner();
    data.probeSets = {{H(30), 0, 2}, {H(10), 2, 1}, {H(20), 3, 1}};
    data.nonTetrahedralizedProbeSetIndexMap = {{H(10), 1}, {H(20), 2}, {H(25), 9}};
    m_Probes->SetData(data);

    // The set is already stored, but the offset lookup finds nothing until RebuildProbeSetMap has
    // run.
    EXPECT_EQ(-1, m_Probes->FindProbeSetOffset(H(10)));
    m_Probes->RebuildProbeSetMap();
    EXPECT_EQ(2, m_Probes->FindProbeSetOffset(H(10)));
    EXPECT_EQ(0, m_Probes->FindProbeSetOffset(H(30)));
    EXPECT_EQ(3, m_Probes->FindProbeSetOffset(H(20)));

    // The map leads from hash to an index into probeSets, and the result is that set's offset and
    // size: H(20) gives index 2, whose set is {3, 1}. A hash that is not in the map gives (-1, 0).
    EXPECT_EQ(std::make_pair(3, 1), m_Probes->FindNonTetrahedralizedProbeSet(H(20)));
    EXPECT_EQ(std::make_pair(2, 1), m_Probes->FindNonTetrahedralizedProbeSet(H(10)));
    EXPECT_EQ(std::make_pair(-1, 0), m_Probes->FindNonTetrahedralizedProbeSet(H(11)));
    // A stored index past the probe sets finds nothing.
    EXPECT_EQ(std::make_pair(-1, 0), m_Probes->FindNonTetrahedralizedProbeSet(H(25)));
}

TEST(LightProbeGroupList, AGroupEnabledTwiceIsListedOnce)
{
    LocalManager<LightProbeGroup> first;
    LocalManager<LightProbeGroup> second;
    // The list is shared by all groups, so both are taken out again before the test ends.
    List<LightProbeGroup>& groups = LightProbeGroup::GetEnabledGroups();
    auto count = [&] {
        int n = 0;
        for (auto* node = groups.begin(); node != groups.end(); node = node->GetNext())
            ++n;
        return n;
    };
    EXPECT_TRUE(first->GetEnabled());
    first->AddToManager();
    second->AddToManager();
    first->AddToManager();
    EXPECT_EQ(2, count());
    EXPECT_EQ(&*first, groups.begin()->GetOwner());
    // One removal is enough although the group was added twice.
    first->RemoveFromManager();
    EXPECT_EQ(1, count());
    EXPECT_EQ(&*second, groups.begin()->GetOwner());
    second->RemoveFromManager();
    EXPECT_TRUE(groups.empty());
}
}  // namespace
