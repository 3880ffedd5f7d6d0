// Tests of the radiosity data store: all-or-nothing system loads, probe-set
// hand-over, the CPU albedo and emission buffers, and loads of a part the
// store already holds (two systems sharing one radiosity hash).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Runtime/GI/Enlighten/RadiosityDataManager.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Runtime/GI/GITestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Members are destroyed in reverse order: the store goes first, then the log capture, the
// allocator and the folder.
class RadiosityDataManagerTest : public testing::Test
{
protected:
    std::string Folder() const { return m_Folder.Root(); }

    // The loader's order for one system.
    bool LoadSystem(const Hash128& hash)
    {
        // Each result is kept in its own variable so that all four loads run even after one fails.
        // A chain of && would stop at the first failure, and the albedo load would never meet a
        // record that has just been released.
        const bool workspace = m_Store.LoadInputWorkspace(Folder(), hash);
        const bool visibility = m_Store.LoadVisibility(Folder(), hash);
        const bool core = m_Store.LoadSystemCore(Folder(), hash);
        const bool albedo = m_Store.LoadAlbedoWorkspace(Folder(), hash);
        return workspace && visibility && core && albedo;
    }

    ScratchFolder m_Folder;
    // Declared before the store, so it is checked after the store is gone.
    CountingGeoAllocator m_Allocator;
    LogCapture m_Log;
    RadiosityDataManager m_Store;
    Hash128 m_Hash = GITestHash(0x21);
};
}  // namespace

TEST_F(RadiosityDataManagerTest, ASystemLoadsWholeAndJoinsTheLoadedSet)
{
    WriteGITestSystemFiles(Folder(), m_Hash);
    EXPECT_TRUE(LoadSystem(m_Hash));
    RadiosityData* data = m_Store.FindSystemData(m_Hash);
    ASSERT_NE(nullptr, data);
    EXPECT_NE(nullptr, data->GetInputWorkspace());
    EXPECT_NE(nullptr, data->GetVisibility());
    EXPECT_NE(nullptr, data->GetSystemCore());
    EXPECT_NE(nullptr, data->GetAlbedoWorkspace());
    EXPECT_NE(nullptr, data->GetNormalTexture());
    EXPECT_NE(nullptr, data->GetClusterImage());
    // A complete system can be found in two places, by its record and in the loaded set. An
    // unknown hash gives null and not an empty record.
    EXPECT_NE(nullptr, m_Store.GetLoadedSystems().Find(m_Hash));
    EXPECT_EQ(nullptr, m_Store.FindSystemData(GITestHash(0x22)));
}

TEST_F(RadiosityDataManagerTest, AMissingNormalTextureReleasesTheWholeRecord)
{
    WriteGITestSystemFiles(Folder(), m_Hash);
    // The core load is the one that needs this file: the workspace and visibility loaded before it
    // are gone afterwards, and only the albedo workspace loaded after it remains.
    std::filesystem::remove(GITestFilePath(Folder(), m_Hash, "rnt"));
    EXPECT_FALSE(LoadSystem(m_Hash));
    EXPECT_EQ(1u, m_Log.Count("Failed opening GI file: '" + MakeGIFileName(m_Hash, "rnt") + "'.\n"));
    RadiosityData* data = m_Store.FindSystemData(m_Hash);
    ASSERT_NE(nullptr, data) << "the albedo load after the failure makes a new record";
    EXPECT_EQ(nullptr, data->GetInputWorkspace());
    EXPECT_EQ(nullptr, data->GetVisibility());
    EXPECT_EQ(nullptr, data->GetSystemCore());
    EXPECT_NE(nullptr, data->GetAlbedoWorkspace());
    // Having a record doesn't make a system loaded. The new record holds only an albedo workspace,
    // so the set stays empty.
    EXPECT_EQ(nullptr, m_Store.GetLoadedSystems().Find(m_Hash));
    EXPECT_TRUE(m_Store.GetLoadedSystems().Empty());
}

TEST_F(RadiosityDataManagerTest, ASharedRadiosityHashLoadedTwiceKeepsOneOfEachPart)
{
    WriteGITestSystemFiles(Folder(), m_Hash);
    ASSERT_TRUE(LoadSystem(m_Hash));
    // Taken after one complete load, this is the number of live objects that a single copy of
    // every part needs.
    const int liveAfterOne = m_Allocator.Live();
    ASSERT_TRUE(LoadSystem(m_Hash));
    EXPECT_EQ(liveAfterOne, m_Allocator.Live()) << "the second load released the first objects";
    EXPECT_EQ(1u, m_Store.GetSystemRecordCount());
    // The same hash was loaded twice, so the set is normalised before its entries are counted.
    m_Store.GetLoadedSystems().Normalise();
    EXPECT_EQ(1u, m_Store.GetLoadedSystems().Size());
}

TEST_F(RadiosityDataManagerTest, ProbeSetsAreHandedOverOnce)
{
    const Hash128 first = GITestHash(0x31);
    const Hash128 second = GITestHash(0x32);
    WriteGITestProbeSetFile(Folder(), first);
    WriteGITestProbeSetFile(Folder(), second);
    ASSERT_TRUE(m_Store.LoadProbeSet(Folder(), first));
    // The first set is committed before it is loaded again, so the second commit brings one hash
    // the loaded set already has and one it doesn't.
    m_Store.CommitNewProbeSets();
    ASSERT_TRUE(m_Store.LoadProbeSet(Folder(), first));
    ASSERT_TRUE(m_Store.LoadProbeSet(Folder(), second));
    EXPECT_EQ(2u, m_Store.GetProbeSetCount()) << "a probe set loaded again replaces its core";
    m_Store.CommitNewProbeSets();
    // Committing empties the list of new sets, so a further commit has nothing to hand over twice.
    EXPECT_TRUE(m_Store.GetNewProbeSets().Empty());
    m_Store.GetLoadedProbeSets().Normalise();
    EXPECT_EQ(2u, m_Store.GetLoadedProbeSets().Size());
    EXPECT_NE(nullptr, m_Store.FindProbeSetData(first));
    EXPECT_EQ(nullptr, m_Store.FindProbeSetData(m_Hash));
}

TEST_F(RadiosityDataManagerTest, CpuBuffersNeedASystemCore)
{
    WriteGITestSystemFiles(Folder(), m_Hash);
    // Only the albedo workspace is loaded, which is enough to create the record but leaves it
    // without a system core. Both buffers then come back as null.
    ASSERT_TRUE(m_Store.LoadAlbedoWorkspace(Folder(), m_Hash));
    RadiosityData* data = m_Store.FindSystemData(m_Hash);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(nullptr, data->GetEmissiveBuffer());
    EXPECT_EQ(nullptr, data->GetAlbedoBuffer());
}

TEST_F(RadiosityDataManagerTest, CpuBuffersAreZeroedAndMadeTogether)
{
    WriteGITestSystemFiles(Folder(), m_Hash);
    ASSERT_TRUE(LoadSystem(m_Hash));
    RadiosityData* data = m_Store.FindSystemData(m_Hash);
    ASSERT_NE(nullptr, data);
    uint8_t* emission = data->GetEmissiveBuffer();
    ASSERT_NE(nullptr, emission);
    EXPECT_EQ(8192u, data->GetCpuTextureBytes()) << "64 × 32 texels of 4 bytes";
    for (uint64_t index = 0; index < data->GetCpuTextureBytes(); ++index)
        ASSERT_EQ(0, emission[index]) << index;
    // Counted after the emission buffer exists, so an albedo buffer allocated only on its first
    // request would raise the number.
    const int live = m_Allocator.Live();
    uint8_t* albedo = data->GetAlbedoBuffer();
    EXPECT_NE(nullptr, albedo);
    EXPECT_EQ(live, m_Allocator.Live()) << "the albedo buffer was made with the emission buffer";

    // Leaves a mark in the old buffer. If the new one gets the same memory back, the zero checked
    // below shows that it was cleared again.
    albedo[0] = 0xFF;
    m_Store.ReleaseCpuTextureData();
    // Two objects go, the emission and the albedo buffer, and the rest of the record stays. Both
    // old pointers are dead from here on.
    EXPECT_EQ(live - 2, m_Allocator.Live());
    uint8_t* fresh = data->GetAlbedoBuffer();
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(0, fresh[0]);
}

TEST_F(RadiosityDataManagerTest, ClearAllEmptiesEverything)
{
    WriteGITestSystemFiles(Folder(), m_Hash);
    WriteGITestProbeSetFile(Folder(), m_Hash);
    ASSERT_TRUE(LoadSystem(m_Hash));
    ASSERT_TRUE(m_Store.LoadProbeSet(Folder(), m_Hash));
    m_Store.CommitNewProbeSets();
    // The core is built in memory from the kit's allocator so that m_Allocator counts it.
    // StoreCubeMapData takes it over: the test never frees it, and the live count must still reach
    // 0 after ClearAll.
    void* memory = Geo::GeoAlignedMalloc(sizeof(Enlighten::RadCubeMapCore), 16, "test");
    m_Store.StoreCubeMapData(m_Hash, new (memory) Enlighten::RadCubeMapCore());
    // The cube map's data and its entry in the set are added separately, so ClearAll has both to
    // empty.
    m_Store.GetCubeMaps().Add({m_Hash, 3});
    EXPECT_NE(nullptr, m_Store.FindCubeMapData(m_Hash));

    m_Store.ClearAll();
    EXPECT_EQ(0, m_Allocator.Live());
    EXPECT_EQ(nullptr, m_Store.FindSystemData(m_Hash));
    EXPECT_EQ(nullptr, m_Store.FindProbeSetData(m_Hash));
    EXPECT_EQ(nullptr, m_Store.FindCubeMapData(m_Hash));
    // A set that has been emptied reports the default hash, with no trace of what it held.
    EXPECT_EQ(Hash128(), m_Store.GetLoadedSystems().GetHash());
    EXPECT_EQ(Hash128(), m_Store.GetLoadedProbeSets().GetHash());
    EXPECT_EQ(Hash128(), m_Store.GetCubeMaps().GetHash());
}

TEST_F(RadiosityDataManagerTest, UnloadingSomethingMissingDoesNothing)
{
    WriteGITestSystemFiles(Folder(), m_Hash);
    ASSERT_TRUE(LoadSystem(m_Hash));
    // The first hash was never loaded. The second belongs to a loaded system but to no cube map,
    // so unloading a cube map must not reach the system stored under the same hash.
    m_Store.UnloadSystem(GITestHash(0x77));
    m_Store.UnloadCubeMap(m_Hash);
    EXPECT_NE(nullptr, m_Store.FindSystemData(m_Hash));
    m_Store.UnloadSystem(m_Hash);
    EXPECT_EQ(nullptr, m_Store.FindSystemData(m_Hash));
    // Unloading the one system frees all its parts, since nothing else holds a share of them.
    EXPECT_EQ(0, m_Allocator.Live());
}
