// The scene's lightmap settings: the texture tables and their lookups, the
// limit on appending, the merge of an additively loaded scene, the stored
// form with its conversions of older data, the decode values, the probe
// queries, and the lightmap keywords and textures a renderer puts on the device.
#include <gtest/gtest.h>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Runtime/Renderers/RendererShaderState.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The load modes passed to the scene load hook. The merge tests expect modes 1 and 5 to merge the
// loaded settings, and modes 0 and 2 to leave them alone.
constexpr int kLoadModeSingle = 0;
constexpr int kLoadModeAdditive = 1;
constexpr int kLoadModeMainData = 2;
constexpr int kLoadModeAdditiveSecondary = 5;
// An instance ID that the tests count on not resolving to any object.
constexpr int32_t kMissingObject = 0x7FFFFF00;

// Builds a table whose entries all carry the same texture ID. The ID mostly serves as a mark that
// tells which table an entry came from and needs no texture behind it.
std::vector<LightmapData> Lightmaps(int count, int32_t texture = 0)
{
    std::vector<LightmapData> lightmaps(static_cast<size_t>(count));
    for (LightmapData& data : lightmaps)
        data.m_Lightmap.SetInstanceID(texture);
    return lightmaps;
}

class LightmapSettingsTest : public testing::Test
{
protected:
    // Puts the settings into the manager slot, where GetLightmapSettings and the code under test
    // look them up. The member is already constructed when this body runs.
    LightmapSettingsTest() { SetManagerPtrInContext(kLightmapSettingsSlot, &*m_Settings); }
    ~LightmapSettingsTest() override
    {
        // The destructor body runs before m_Settings is destroyed, so the slot is emptied while
        // the object still exists.
        SetManagerPtrInContext(kLightmapSettingsSlot, nullptr);
        // The colour space query is global. Resetting it here keeps a query set by one test from
        // reaching the next.
        SetActiveColorSpaceQuery(nullptr);
    }

    // The settings that count as active in these tests. Fixtures derived from this one treat them
    // as the target of a merge.
    LocalManager<LightmapSettings> m_Settings;
};

TEST_F(LightmapSettingsTest, LookupsPastTheTablesGiveTheDefaultHandles)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    // Entry 0 has a real texture and a dangling indirect reference, entry 1 has both references
    // unset. Together they cover the three states of an entry inside the table.
    std::vector<LightmapData> lightmaps(2);
    lightmaps[0].m_Lightmap.SetInstanceID(texture->GetInstanceID());
    lightmaps[0].m_IndirectLightmap.SetInstanceID(kMissingObject);
    m_Settings->SetLightmaps(lightmaps);

    EXPECT_EQ(texture->GetTextureID(), m_Settings->GetLightmapTexture(0).lightmap);
    // A reference that does not resolve binds the black texture.
    EXPECT_EQ(GetBuiltinBlackTextureID(), m_Settings->GetLightmapTexture(0).indirect);
    // An unset reference inside the table gives black, just like a dangling one. Handle 0 is kept
    // for indices outside the table.
    EXPECT_EQ(GetBuiltinBlackTextureID(), m_Settings->GetLightmapTexture(1).lightmap);
    // Index 2 is the first one past the two entries. 0xFFFE and 0xFFFF, which renderers carry in
    // place of a real index, must be caught by the same range check and not read memory far behind
    // the table.
    for (uint32_t index : {2u, 0xFFFEu, 0xFFFFu})
    {
        EXPECT_EQ(0, m_Settings->GetLightmapTexture(index).lightmap) << index;
        EXPECT_EQ(0, m_Settings->GetLightmapTexture(index).indirect) << index;
        EXPECT_EQ(0, m_Settings->GetDynamicLightmapTexture(index).lightmap) << index;
    }
    const DynamicLightmapTextures realtime[] = {{11, 12, 13}};
    m_Settings->SetDynamicLightmapTextures(realtime, 1);
    EXPECT_EQ(13, m_Settings->GetDynamicLightmapTexture(0).normal);
    EXPECT_EQ(0, m_Settings->GetDynamicLightmapTexture(1).normal);
    // A null pointer with count 0 empties the table, so index 0 is then out of range and gives
    // handle 0.
    m_Settings->SetDynamicLightmapTextures(nullptr, 0);
    EXPECT_EQ(0, m_Settings->GetDynamicLightmapTexture(0).lightmap);
    DestroySingleObject(texture);
}

TEST_F(LightmapSettingsTest, AppendingStopsAt254Lightmaps)
{
    struct Case
    {
        int held;
        int appended;
        int total;
        const char* message;
    };
    // With 250 held and 10 appended, 254 - 250 = 4 fit. A full table takes 0 of 1. The row 250 + 4
    // lands exactly on the limit and must pass without a message.
    const Case cases[] = {
        {250, 10, 254,
         "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 "
         "lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps."},
        {254, 1, 254,
         "Can't append 1 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0 "
         "lightmaps."},
        {250, 4, 254, nullptr},
        {0, 3, 3, nullptr},
    };
    for (const Case& c : cases)
    {
        // Held entries are marked with texture 1 and appended ones with 2, so the first appended
        // entry can be recognised afterwards.
        m_Settings->SetLightmaps(Lightmaps(c.held, 1));
        // Created after SetLightmaps, so just the messages of the append are captured. A new
        // capture per case keeps the cases apart.
        LogCapture log;
        m_Settings->AppendLightmaps(Lightmaps(c.appended, 2));
        EXPECT_EQ(c.total, m_Settings->GetLightmapCount()) << c.held << " + " << c.appended;
        if (c.message != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.message)) << c.held << " + " << c.appended;
        }
        else
        {
            EXPECT_TRUE(log.Messages().empty()) << c.held << " + " << c.appended;
        }
        // The first appended entry sits at index held. When nothing was appended, that index lies
        // past the end of the table and must not be read.
        if (c.total > c.held)
        {
            EXPECT_EQ(2, m_Settings->GetLightmaps()[static_cast<size_t>(c.held)].m_Lightmap.GetInstanceID());
        }
    }
}

// An additively loaded scene: its settings among the loaded managers and
// one renderer among its components.
class LightmapMergeTest : public LightmapSettingsTest
{
protected:
    // Queues the loaded settings and the renderer as a scene load would. The hook finds both
    // through this queue, since it is given no other list of what was loaded.
    LightmapMergeTest() : m_Queue(kMemTempAllocId)
    {
        m_Incoming = ProduceObject<LightmapSettings>();
        m_IncomingID = m_Incoming->GetInstanceID();
        m_Queue.Add(*m_Incoming);
        m_Queue.Add(m_Renderer.Renderer());
    }
    ~LightmapMergeTest() override
    {
        // A merge destroys the loaded settings, so they are looked up by ID and destroyed here if
        // they are still there. Using m_Incoming directly could free them twice.
        if (Object* left = InstanceIDToObject(m_IncomingID))
            DestroySingleObject(left);
    }

    // Asks by ID, because m_Incoming still holds the old address after the object is gone.
    bool IncomingDestroyed() const { return InstanceIDToObject(m_IncomingID) == nullptr; }

    AwakeQueue m_Queue;
    RendererObject m_Renderer;
    LightmapSettings* m_Incoming;
    // Outlives the object it belongs to, and has to be renewed together with m_Incoming whenever
    // new settings are produced.
    int32_t m_IncomingID;
};

TEST_F(LightmapMergeTest, AnAdditiveLoadShiftsTheLoadedRenderersPastTheActiveLightmaps)
{
    struct Case
    {
        int mode;
        int held;
        int incoming;
        int staticIndex;
        int dynamicIndex;
        int expectedStatic;
        int expectedDynamic;
        int expectedCount;
        bool destroyed;
    };
    // Real indices shift by the number of lightmaps held: with 3 held, static 1 becomes 4 and
    // dynamic 2 becomes 5. 0xFFFE is not an index and stays, and -1 reads back as 0xFFFF. With
    // nothing held the shift is 0. With nothing incoming the indices stay as well, although 3 are
    // held. Modes 0 and 2 change nothing and leave the loaded settings alive.
    const Case cases[] = {
        {kLoadModeAdditive, 3, 2, 0xFFFE, 2, 0xFFFE, 5, 5, true},
        {kLoadModeAdditiveSecondary, 3, 2, 1, -1, 4, 0xFFFF, 5, true},
        {kLoadModeAdditive, 0, 2, 1, 0, 1, 0, 2, true},
        {kLoadModeAdditive, 3, 0, 1, 0, 1, 0, 3, true},
        {kLoadModeSingle, 3, 2, 1, 0, 1, 0, 3, false},
        {kLoadModeMainData, 3, 2, 1, 0, 1, 0, 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " held " << c.held << " incoming " << c.incoming);
        // An earlier case may have merged and destroyed the loaded settings. New ones are made,
        // and the queue is cleared first because it still lists the dead object.
        if (IncomingDestroyed())
        {
            m_Incoming = ProduceObject<LightmapSettings>();
            m_IncomingID = m_Incoming->GetInstanceID();
            m_Queue.Clear();
            m_Queue.Add(*m_Incoming);
            m_Queue.Add(m_Renderer.Renderer());
        }
        m_Settings->SetLightmaps(Lightmaps(c.held));
        // The mark 7 sets the incoming entries apart from the held ones, which carry 0.
        m_Incoming->SetLightmaps(Lightmaps(c.incoming, 7));
        // The second argument picks the kind of index: 0 is the static lightmap, 1 the realtime
        // one. Both are set anew for each case, since the previous one may have shifted them.
        m_Renderer.Renderer().SetLightmapIndexInt(c.staticIndex, 0);
        m_Renderer.Renderer().SetLightmapIndexInt(c.dynamicIndex, 1);

        LightmapSettingsSceneLoadHook("level1", m_Queue, c.mode);
        EXPECT_EQ(c.expectedStatic, m_Renderer.Renderer().GetLightmapIndexInt());
        EXPECT_EQ(c.expectedDynamic, m_Renderer.Renderer().GetRealtimeLightmapIndexInt());
        EXPECT_EQ(c.expectedCount, m_Settings->GetLightmapCount());
        EXPECT_EQ(c.destroyed, IncomingDestroyed());
        // Whatever the mode, the active settings must still be in the slot when the hook returns.
        EXPECT_EQ(&*m_Settings, GetLightmapSettings());
    }
}

TEST_F(LightmapMergeTest, ASlotLeftOnTheLoadedSettingsGoesBackBeforeTheyAreDestroyed)
{
    m_Settings->SetLightmaps(Lightmaps(2));
    m_Incoming->SetLightmaps(Lightmaps(1, 7));
    m_Renderer.Renderer().SetLightmapIndexInt(0, 0);
    // Loading can leave the slot on the loaded settings. The hook then has to find the active ones
    // by itself, and must put them back before it destroys the others, or the slot would point at
    // a dead object.
    SetManagerPtrInContext(kLightmapSettingsSlot, m_Incoming);

    LightmapSettingsSceneLoadHook("level1", m_Queue, kLoadModeAdditive);
    EXPECT_TRUE(IncomingDestroyed());
    EXPECT_EQ(&*m_Settings, GetLightmapSettings());
    // The merge itself is unaffected: 2 held plus 1 incoming gives 3, and the renderer's index
    // moves from 0 to 2.
    EXPECT_EQ(3, m_Settings->GetLightmapCount());
    EXPECT_EQ(2, m_Renderer.Renderer().GetLightmapIndexInt());
}

// Uses no fixture, because the fixture would create a second settings object. With no other
// settings to merge into, the loaded ones must neither be destroyed nor leave the slot, even for
// an additive load.
TEST(LightmapMergeAlone, LoadedSettingsThatAreTheOnlyOnesStayInTheSlot)
{
    AwakeQueue queue(kMemTempAllocId);
    LightmapSettings* incoming = ProduceObject<LightmapSettings>();
    incoming->SetLightmaps(Lightmaps(1));
    queue.Add(*incoming);
    SetManagerPtrInContext(kLightmapSettingsSlot, incoming);
    LightmapSettingsSceneLoadHook("level1", queue, kLoadModeAdditive);
    EXPECT_EQ(incoming, GetLightmapSettings());
    EXPECT_EQ(1, incoming->GetLightmapCount());
    // The slot is emptied before the object is destroyed, so it does not point at freed memory
    // when the next test starts.
    SetManagerPtrInContext(kLightmapSettingsSlot, nullptr);
    DestroySingleObject(incoming);
}

TEST_F(LightmapMergeTest, TheHookRunsAfterEveryLoadedSceneAwakes)
{
    m_Settings->SetLightmaps(Lightmaps(1));
    m_Incoming->SetLightmaps(Lightmaps(1, 7));
    // InitializeClass hangs the hook on the global callback and CleanupClass takes it off again.
    // The pair encloses the call so that the hook does not stay registered for other tests.
    LightmapSettings::InitializeClass();
    GetGlobalCallbacks().afterSceneAwake.Invoke("level1", m_Queue, kLoadModeAdditive);
    LightmapSettings::CleanupClass();
    EXPECT_TRUE(IncomingDestroyed());
    EXPECT_EQ(2, m_Settings->GetLightmapCount());
}

// The fields a settings object of an older class version stored.
template <int16_t Version> struct StoredOldGISettings
{
    // The version is a template parameter, so one struct can write the same fields under different
    // version numbers and trigger different conversions.
    DECLARE_SERIALIZE(GISettings)
    float m_IndirectOutputScale = 3.0f;
    // Baked off and realtime on are chosen so that the version-1 test can see both flags come out
    // the other way round.
    bool m_EnableBakedLightmaps = false;
    bool m_EnableRealtimeLightmaps = true;
    bool m_DynamicEnv = false;
    // Steers what Transfer writes and is not stored itself. Switched off, it produces data that
    // lacks the m_DynamicEnv field altogether.
    bool storesDynamicEnv = true;
};

template <int16_t Version>
template <class TransferFunction>
void StoredOldGISettings<Version>::Transfer(TransferFunction& transfer)
{
    // The reader decides by this number whether to convert, so it has to be set along with the
    // fields of that version.
    transfer.SetVersion(Version);
    TRANSFER(m_IndirectOutputScale);
    TRANSFER(m_EnableBakedLightmaps);
    TRANSFER(m_EnableRealtimeLightmaps);
    // Leaving the field out is different from storing false: the conversion test expects mode 0
    // for a missing field and mode 1 for a stored false.
    if (storesDynamicEnv)
        TRANSFER(m_DynamicEnv);
    transfer.Align();
}

// Takes two version numbers, one for the settings and one for the nested GI settings, so that each
// conversion can be tested while the other part is current.
template <int16_t Version, int16_t GIVersion> struct StoredOldLightmapSettings
{
    DECLARE_SERIALIZE(LightmapSettings)
    std::vector<LightmapData> m_Lightmaps;
    // The same stored 2 is read as a different mode depending on the version, which the conversion
    // test checks with versions 3 and 4.
    int32_t m_LightmapsMode = 2;
    StoredOldGISettings<GIVersion> m_GISettings;
};

template <int16_t Version, int16_t GIVersion>
template <class TransferFunction>
void StoredOldLightmapSettings<Version, GIVersion>::Transfer(TransferFunction& transfer)
{
    // Writes the mode and the nested settings and nothing else. Other fields of the current class
    // are missing from the data, so the read must also cope with a short layout.
    transfer.SetVersion(Version);
    TRANSFER(m_LightmapsMode);
    TRANSFER(m_GISettings);
}

TEST_F(LightmapSettingsTest, OlderDataIsConverted)
{
    {
        // GI version 2 is the current one, so just the outer conversion is at work here. In
        // version 3 the stored mode 2 means combined directional.
        StoredOldLightmapSettings<3, 2> stored;
        LocalManager<LightmapSettings> read;
        ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(stored, LightmapSettings::kClassID), *read).read);
        EXPECT_EQ(kLightmapsModeCombinedDirectional, read->GetLightmapsMode());
        EXPECT_FALSE(read->GetGISettings().m_EnableBakedLightmaps);
        EXPECT_FLOAT_EQ(3.0f, read->GetGISettings().m_IndirectOutputScale);
    }
    {
        // The same bytes with version 4: mode 2 now stays separate directional. The change of
        // meaning falls between these two versions, and converting version 4 as well would damage
        // its data.
        StoredOldLightmapSettings<4, 2> stored;
        LocalManager<LightmapSettings> read;
        ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(stored, LightmapSettings::kClassID), *read).read);
        EXPECT_EQ(kLightmapsModeSeparateDirectional, read->GetLightmapsMode());
    }
    {
        // Version 1 stored baked off and realtime on, yet the loaded settings have baked on and
        // realtime off. The stored flags do not decide the result for data this old.
        StoredOldLightmapSettings<1, 2> stored;
        LocalManager<LightmapSettings> read;
        ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(stored, LightmapSettings::kClassID), *read).read);
        EXPECT_TRUE(read->GetGISettings().m_EnableBakedLightmaps);
        EXPECT_FALSE(read->GetGISettings().m_EnableRealtimeLightmaps);
    }
    struct Case
    {
        bool stores;
        bool dynamicEnvironment;
        uint32_t mode;
    };
    // The old flag turns into a mode: a stored false gives 1, a stored true gives 0, and a missing
    // flag gives 0 like a true one.
    for (const Case& c : {Case{true, false, 1u}, Case{true, true, 0u}, Case{false, false, 0u}})
    {
        // Here the outer version 5 is current and the GI version 1 is old, the reverse of the
        // blocks above, so the environment conversion runs alone.
        StoredOldLightmapSettings<5, 1> stored;
        stored.m_GISettings.storesDynamicEnv = c.stores;
        stored.m_GISettings.m_DynamicEnv = c.dynamicEnvironment;
        LocalManager<LightmapSettings> read;
        // Starts from 7, which no case expects. The result therefore comes from the read,
        // including the case where the old field is missing.
        read->GetGISettings().m_EnvironmentLightingMode = 7;
        ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(stored, LightmapSettings::kClassID), *read).read);
        EXPECT_EQ(c.mode, read->GetGISettings().m_EnvironmentLightingMode) << c.stores << " " << c.dynamicEnvironment;
    }
}

TEST_F(LightmapSettingsTest, TheStoredFormRoundTrips)
{
    m_Settings->SetLightmaps(Lightmaps(2));
    m_Settings->SetLightmapsMode(kLightmapsModeSeparateDirectional);
    m_Settings->GetGISettings().m_AlbedoBoost = 2.5f;
    m_Settings->GetGISettings().m_EnableRealtimeLightmaps = false;
    // A record that refers to system 4 while the mapping has no systems. It must survive the round
    // trip all the same, and the lookup after reading logs the mismatch.
    EnlightenRendererInformation information;
    information.systemId = 4;
    information.dynamicLightmapSTInSystem = Vector4f(0.5f, 0.5f, 0.25f, 0);
    m_Settings->GetEnlightenSceneMapping().m_Renderers.push_back(information);
    m_Settings->GetEnlightenSceneMapping().m_TerrainChunks.push_back({3, 2, 2});

    LocalManager<LightmapSettings> read;
    // The renderer record names a system the mapping lacks: the lookup logs it.
    LogCapture log;
    // The capture above has to exist before this read, as the message is written while the
    // settings are loaded.
    ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(*m_Settings, LightmapSettings::kClassID), *read).read);
    EXPECT_TRUE(log.Contains("Realtime GI scene mapping"));
    EXPECT_EQ(2, read->GetLightmapCount());
    EXPECT_EQ(kLightmapsModeSeparateDirectional, read->GetLightmapsMode());
    EXPECT_FLOAT_EQ(2.5f, read->GetGISettings().m_AlbedoBoost);
    EXPECT_FALSE(read->GetGISettings().m_EnableRealtimeLightmaps);
    // The test does not set this value, so 25 is the default, written and read back like the other
    // fields.
    EXPECT_EQ(25, read->GetRuntimeCPUUsage());
    ASSERT_EQ(1u, read->GetEnlightenSceneMapping().m_Renderers.size());
    EXPECT_EQ(4, read->GetEnlightenSceneMapping().m_Renderers[0].systemId);
    EXPECT_FLOAT_EQ(0.25f, read->GetEnlightenSceneMapping().m_Renderers[0].dynamicLightmapSTInSystem.z);
    EXPECT_EQ(2, read->GetEnlightenSceneMapping().m_TerrainChunks[0].numChunksInY);

    // The tree is joined into one text and searched for pieces, so new fields can be added without
    // breaking the test. The listed names, types, flags and version numbers are the ones that must
    // not change unnoticed.
    const std::vector<std::string> lines = ManagerTreeLines<LightmapSettings>();
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    for (const char* expected :
         {"EnlightenSceneMapping m_EnlightenSceneMapping", "PPtr<Object> renderer",
          "Vector4f dynamicLightmapSTInSystem 16 0x200000", "PPtr<LightProbes> m_LightProbes", "vector m_Lightmaps",
          "PPtr<Texture2D> m_IndirectLightmap", "GISettings m_GISettings 22 0x8000 v2",
          "unsigned int m_EnvironmentLightingMode", "int m_RuntimeCPUUsage", "LightmapSettings Base -1 0x8000 v5"})
        EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
}

TEST_F(LightmapSettingsTest, DecodeValuesFollowTheColourSpace)
{
    // With no lightmaps there is no texture to take a format from, so the baked values equal those
    // for format 0.
    ExpectVector(GetTextureDecodeValues(0, false, 1.0f), m_Settings->GetLightmapDecodeValues(), "no lightmaps");
    SetActiveColorSpaceQuery([] { return kActiveColorSpaceGamma; });
    // The second component is the exponent that follows the colour space: 0.45454547, which is 1 /
    // 2.2, in gamma and 1 in linear. The first stays 5 in both.
    ExpectVector(Vector4f(5.0f, 0.45454547f, 0, 0), m_Settings->GetDynamicLightmapDecodeValues(), "gamma");
    SetActiveColorSpaceQuery([] { return kActiveColorSpaceLinear; });
    ExpectVector(Vector4f(5.0f, 1.0f, 0, 0), m_Settings->GetDynamicLightmapDecodeValues(), "linear");
}

TEST_F(LightmapSettingsTest, ProbeQueriesNeedResolvingProbesWithData)
{
    EXPECT_EQ(nullptr, m_Settings->GetLightProbes());
    EXPECT_FALSE(m_Settings->HasLightProbes());
    // A dangling reference must behave like no reference: the lookup gives null, and the queries
    // built on it answer false and do not dereference it.
    m_Settings->SetLightProbes(kMissingObject);
    EXPECT_EQ(nullptr, m_Settings->GetLightProbes());
    EXPECT_FALSE(m_Settings->HasLightProbeTetrahedra());

    LightProbes* probes = ProduceObject<LightProbes>();
    m_Settings->SetLightProbes(probes->GetInstanceID());
    EXPECT_EQ(probes, m_Settings->GetLightProbes());
    // The global GetLightProbes reaches the settings' probes while the class is initialised, hence
    // the pair of calls around the check.
    LightmapSettings::InitializeClass();
    EXPECT_EQ(probes, GetLightProbes());
    LightmapSettings::CleanupClass();
    // The probes resolve but hold no data yet, and that alone is not enough for HasLightProbes.
    EXPECT_FALSE(m_Settings->HasLightProbes());
    LightProbeData data;
    // One position and one set of coefficients make the probes usable. A single probe spans no
    // tetrahedron, so that query still answers false.
    data.positions = {{0, 0, 0}};
    probes->SetData(data);
    SphericalHarmonicsL2 sh;
    sh.SetZero();
    sh.At(2, 0) = 0.5f;
    probes->GetBakedCoefficients().push_back(sh);
    EXPECT_TRUE(m_Settings->HasLightProbes());
    EXPECT_FALSE(m_Settings->HasLightProbeTetrahedra());

    // A renderer using probe 0 by index reads it; the realtime terms scale
    // by the settings' indirect output scale.
    SetActiveColorSpaceQuery([] { return kActiveColorSpaceLinear; });
    std::vector<float> realtime(12, 0.0f);
    // Of the twelve floats given for the one probe, the one at index 8 ends up in the term At(2,
    // 0), the same term that holds the baked 0.5.
    realtime[8] = 1.0f;
    probes->SetDynamicCoefficients(realtime.data(), 1);
    m_Settings->GetGISettings().m_IndirectOutputScale = 0.25f;
    RendererObject object;
    object.Renderer().SetLightProbeUsage(kLightProbeUsageSingleProbe);
    object.Renderer().SetLightProbeIndex(0);
    SphericalHarmonicsL2 out;
    ASSERT_TRUE(GetRendererLightProbeSH(object.Renderer(), AABB{}, out));
    // The baked 0.5 is taken as it is, while the realtime 1.0 is scaled by 0.25, which makes 0.75.
    // Scaling both would give 0.375.
    EXPECT_FLOAT_EQ(0.5f + 0.25f, out.At(2, 0));
    // With probe usage 0 the query reports false, so a caller must not rely on the output and
    // needs values of its own.
    object.Renderer().SetLightProbeUsage(0);
    EXPECT_FALSE(GetRendererLightProbeSH(object.Renderer(), AABB{}, out));

    VisibleNode node;
    node.renderer = &object.Renderer();
    float defaults[kSHCoefficientCount] = {};
    // The renderer uses no probes at this point, so the node query falls back on the defaults. The
    // 6 at index 3 shows that they were passed through.
    defaults[3] = 6.0f;
    GetNodeLightProbeSH(node, defaults, true, out);
    EXPECT_EQ(6.0f, out.coefficients[3]);
    probes->SetDynamicCoefficients(nullptr, 0);
    DestroySingleObject(probes);
}

// Adds a recording device and a shader context, so the tests can read back which keywords,
// textures and vectors the binding code has set.
class LightmapBindingTest : public LightmapSettingsTest
{
protected:
    LightmapBindingTest() : m_Device(*LabelNewObject<RecordingDevice>(kMemGfxDeviceId)) { SetGfxDevice(&m_Device); }

    bool KeywordOn(const char* name) const
    {
        // GetOrCreate registers a name it does not know. A misspelt keyword therefore reads as off
        // and does not fail, so take care with names in checks that expect off.
        return m_Context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate(name));
    }
    // Writes the device's slot directly, past the code under test, to plant a value that shows
    // later whether the slot was touched.
    void SetTexture(const char* name, int32_t textureID)
    {
        int index = -1;
        ASSERT_TRUE(FindBuiltinTexture(name, &index)) << name;
        m_Device.GetBuiltinParamValues().textures[index].textureID = textureID;
    }
    int32_t Texture(const char* name) const
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinTexture(name, &index)) << name;
        // An unknown name gives -9, which is neither a handle used in the tests nor the planted
        // -1, so the comparison fails as well.
        return index >= 0 ? m_Device.GetBuiltinParamValues().textures[index].textureID : -9;
    }

    RecordingDevice& m_Device;
    ScopedShaderGlobals m_Globals;
    ShaderPassContext m_Context;
};

TEST_F(LightmapBindingTest, KeywordsAndTexturesFollowTheIndicesAndTheDirectionalMode)
{
    Texture2D* colour = ProduceObject<Texture2D>();
    Texture2D* directions = ProduceObject<Texture2D>();
    std::vector<LightmapData> lightmaps(1);
    lightmaps[0].m_Lightmap.SetInstanceID(colour->GetInstanceID());
    lightmaps[0].m_IndirectLightmap.SetInstanceID(directions->GetInstanceID());
    m_Settings->SetLightmaps(lightmaps);
    // The three handles differ, so a texture bound to the wrong slot is noticed.
    const DynamicLightmapTextures realtime[] = {{31, 32, 33}};
    m_Settings->SetDynamicLightmapTextures(realtime, 1);

    struct Case
    {
        int32_t mode;
        uint16_t staticIndex;
        uint16_t dynamicIndex;
        const char* directional;
        bool baked;
        bool dynamic;
    };
    // The directional keyword needs both a directional mode and at least one valid index. With
    // 0xFFFF for both indices it is off even in separate mode. 0xFFFE counts as no static
    // lightmap, but the realtime index 0 in the same row keeps DIRLIGHTMAP_SEPARATE on. The
    // unknown mode 7 falls back to off and still binds the baked lightmap.
    const Case cases[] = {
        {kLightmapsModeCombinedDirectional, 0, 0xFFFF, "DIRLIGHTMAP_COMBINED", true, false},
        {kLightmapsModeSeparateDirectional, 0xFFFE, 0, "DIRLIGHTMAP_SEPARATE", false, true},
        {kLightmapsModeNonDirectional, 0, 0, "DIRLIGHTMAP_OFF", true, true},
        {kLightmapsModeSeparateDirectional, 0xFFFF, 0xFFFF, "DIRLIGHTMAP_OFF", false, false},
        {7, 0, 0xFFFF, "DIRLIGHTMAP_OFF", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.staticIndex << " " << c.dynamicIndex);
        m_Settings->SetLightmapsMode(c.mode);
        // Each slot is set to -1 before the call. The context and the device are shared by all
        // cases, so without this a texture left by an earlier case could pass for a fresh one.
        for (const char* name : {"moxel_Lightmap", "moxel_LightmapInd", "moxel_DynamicLightmap",
                                 "moxel_DynamicDirectionality", "moxel_DynamicNormal"})
            SetTexture(name, -1);
        SetupLightmapKeywordsAndTextures(&*m_Settings, m_Context, c.staticIndex, c.dynamicIndex);
        // Checks all three names, because exactly one may be on. A keyword left over from the
        // previous case would select the wrong shader variant.
        for (const char* name : {"DIRLIGHTMAP_OFF", "DIRLIGHTMAP_COMBINED", "DIRLIGHTMAP_SEPARATE"})
            EXPECT_EQ(std::string(name) == c.directional, KeywordOn(name)) << name;
        EXPECT_EQ(c.baked, KeywordOn("LIGHTMAP_ON"));
        EXPECT_EQ(!c.baked, KeywordOn("LIGHTMAP_OFF"));
        EXPECT_EQ(c.dynamic, KeywordOn("DYNAMICLIGHTMAP_ON"));
        EXPECT_EQ(!c.dynamic, KeywordOn("DYNAMICLIGHTMAP_OFF"));
        EXPECT_EQ(c.baked ? colour->GetTextureID() : -1, Texture("moxel_Lightmap"));
        // The indirect texture is bound whenever there is a baked lightmap, also in the
        // non-directional mode.
        EXPECT_EQ(c.baked ? directions->GetTextureID() : -1, Texture("moxel_LightmapInd"));
        EXPECT_EQ(c.dynamic ? 31 : -1, Texture("moxel_DynamicLightmap"));
        // For realtime lightmaps the mode decides what is bound: mode 0 leaves directionality and
        // normal at -1, and the normal texture is added just for mode 2.
        EXPECT_EQ(c.dynamic && c.mode != 0 ? 32 : -1, Texture("moxel_DynamicDirectionality"));
        EXPECT_EQ(c.dynamic && c.mode == 2 ? 33 : -1, Texture("moxel_DynamicNormal"));
    }

    // An index past the table binds the default handles.
    SetupLightmapKeywordsAndTextures(&*m_Settings, m_Context, 5, 0xFFFF);
    EXPECT_TRUE(KeywordOn("LIGHTMAP_ON"));
    EXPECT_EQ(0, Texture("moxel_Lightmap"));

    // Without settings (no scene holds them) nothing is lightmapped: the
    // keywords of the lightmapped draw before do not stay.
    m_Settings->SetLightmapsMode(kLightmapsModeCombinedDirectional);
    // A lightmapped draw first turns the keywords on, so the call with null settings has something
    // to switch off.
    SetupLightmapKeywordsAndTextures(&*m_Settings, m_Context, 0, 0);
    SetupLightmapKeywordsAndTextures(nullptr, m_Context, 0, 0);
    for (const char* off : {"DIRLIGHTMAP_OFF", "LIGHTMAP_OFF", "DYNAMICLIGHTMAP_OFF"})
        EXPECT_TRUE(KeywordOn(off)) << off;
    for (const char* on : {"DIRLIGHTMAP_COMBINED", "LIGHTMAP_ON", "DYNAMICLIGHTMAP_ON"})
        EXPECT_FALSE(KeywordOn(on)) << on;

    SetActiveColorSpaceQuery([] { return kActiveColorSpaceGamma; });
    // Puts both decode vectors on the device. The realtime one depends on the colour space, so the
    // gamma query is set before the call.
    SetLightmapDecodeValues(*m_Settings, &m_Context);
    int index = -1;
    ASSERT_TRUE(FindBuiltinVector("moxel_DynamicLightmap_HDR", &index));
    ExpectVector(Vector4f(5.0f, 0.45454547f, 0, 0), m_Device.GetBuiltinParamValues().GetVector(index), "device");
    ASSERT_TRUE(FindBuiltinVector("moxel_Lightmap_HDR", &index));
    ExpectVector(m_Settings->GetLightmapDecodeValues(), m_Device.GetBuiltinParamValues().GetVector(index), "baked");
    DestroySingleObject(colour);
    DestroySingleObject(directions);
}

TEST_F(LightmapBindingTest, TheReflectionProbeSetterPutsBothProbesOnTheDevice)
{
    ReflectionProbeBlendData data;
    data.probes[0].textureID = 41;
    // Centre (1, 2, 3) with half size 1 gives the corners (0, 1, 2) and (2, 3, 4) that are checked
    // below.
    data.probes[0].box = AABB{Vector3f(1, 2, 3), Vector3f(1, 1, 1)};
    data.blendWeight = 0.75f;
    data.probes[0].hdr = Vector4f(2, 1, 0, 0);
    data.probes[1].textureID = 42;
    data.probes[1].position = Vector4f(4, 5, 6, 1);
    ReflectionProbeBlendData given;
    RendererObject object;
    // Works out the probes for this renderer from the scene's data. The setter gets this result,
    // not the data itself.
    GetRendererReflectionProbes(object.Renderer(), AABB{}, data, given);
    // The constructor does the binding, and the values are read back while the setter is still
    // alive.
    ReflectionProbesSetter setter(nullptr, m_Context, given);
    EXPECT_EQ(41, Texture("moxel_SpecCube0"));
    EXPECT_EQ(42, Texture("moxel_SpecCube1"));
    // Looks a vector up by name. The -9 fallback avoids reading with index -1 and matches none of
    // the expected vectors.
    auto vector = [&](const char* name) {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, &index)) << name;
        return index >= 0 ? m_Device.GetBuiltinParamValues().GetVector(index) : Vector4f(-9, -9, -9, -9);
    };
    // The fourth component of the first probe's minimum corner carries the blend weight 0.75. The
    // maximum corner and the second probe have 1 there.
    ExpectVector(Vector4f(0, 1, 2, 0.75f), vector("moxel_SpecCube0_BoxMin"), "box min 0");
    ExpectVector(Vector4f(2, 3, 4, 1), vector("moxel_SpecCube0_BoxMax"), "box max 0");
    ExpectVector(Vector4f(2, 1, 0, 0), vector("moxel_SpecCube0_HDR"), "hdr 0");
    // The second probe was given no box, so its corner lies at the origin, while its position is
    // passed on unchanged.
    ExpectVector(Vector4f(0, 0, 0, 1), vector("moxel_SpecCube1_BoxMin"), "box min 1");
    ExpectVector(Vector4f(4, 5, 6, 1), vector("moxel_SpecCube1_ProbePosition"), "position 1");
}
}  // namespace
