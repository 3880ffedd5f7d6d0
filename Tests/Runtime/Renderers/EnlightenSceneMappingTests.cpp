// The realtime-GI scene mapping: the renderer lookup with duplicate IDs,
// system and atlas queries by hash and index, terrain chunks, the renderer's
// realtime lightmap scale-offset, and records whose indices lie outside
// their arrays answering "not found".
#include <gtest/gtest.h>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Renderers/EnlightenSceneMapping.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Builds a small realtime-GI mapping by hand and queries it by renderer ID, system hash and index.
// Renderer records name a system by index, systems name a range of renderers and an atlas, and a
// terrain record names a run of systems, so most queries follow two of these links.
// BuildRendererLookup has to run after the arrays are filled, because lookups by ID go through
// what it builds. This helper makes a hash from a small number, with both halves non-zero for the
// values used here, so none of them equals the default hash that stands for "not found".
Hash128 H(uint64_t value) { return Hash128(value, value * 3); }

EnlightenRendererInformation RendererRecord(int32_t renderer, int32_t system, uint64_t hash)
{
    EnlightenRendererInformation information;
    information.renderer = renderer;
    information.systemId = system;
    information.instanceHash = H(hash);
    return information;
}

// The first two values are a range in the renderer array: the index of the system's first renderer
// and how many follow from there.
EnlightenSystemInformation SystemRecord(uint32_t first, uint32_t count, int32_t atlas, uint64_t input,
                                        uint64_t radiosity)
{
    EnlightenSystemInformation system;
    system.rendererIndex = first;
    system.rendererSize = count;
    system.atlasIndex = atlas;
    system.inputSystemHash = H(input);
    system.radiositySystemHash = H(radiosity);
    return system;
}

// Renderers 100 (twice), 200 and a terrain 300 whose 4 x 2 chunks are
// systems 2-9; two ordinary systems, one atlas.
EnlightenSceneMapping MakeMapping()
{
    EnlightenSceneMapping mapping;
    // Deliberately not in ID order, and the two records for 100 sit at indices 1 and 2 with
    // different systems and hashes, so the answer shows which one was picked.
    mapping.m_Renderers = {RendererRecord(200, 1, 20), RendererRecord(100, 0, 10), RendererRecord(100, 1, 11),
                           RendererRecord(300, 2, 30)};
    mapping.m_Systems.push_back(SystemRecord(1, 1, 0, 1000, 2000));
    mapping.m_Systems.push_back(SystemRecord(0, 1, 0, 1001, 2001));
    // Chunk n becomes system 2 + n with input hash 5000 + n. All eight point at renderer 3, the
    // terrain.
    for (uint64_t chunk = 0; chunk < 8; ++chunk)
        mapping.m_Systems.push_back(SystemRecord(3, 1, 0, 5000 + chunk, 6000 + chunk));
    EnlightenSystemAtlasInformation atlas;
    atlas.atlasSize = 512;
    mapping.m_SystemAtlases.push_back(atlas);
    // The terrain's first system, then its chunks along x and y: 4 times 2 covers systems 2 to 9.
    mapping.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{2, 4, 2});
    // Comes last, since it indexes the renderer records as they are at this moment.
    mapping.BuildRendererLookup();
    return mapping;
}

TEST(EnlightenSceneMapping, DuplicateIDsResolveToTheLowerIndex)
{
    const EnlightenSceneMapping mapping = MakeMapping();
    const EnlightenRendererInformation* found = mapping.FindRendererInformation(100);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(&mapping.m_Renderers[1], found);
    // Renderer 100 leads to system 0 through its lower record. The higher one would have led to
    // system 1 and hash 1001.
    EXPECT_EQ(H(1000), mapping.GetInputSystemHash(100));
    EXPECT_EQ(H(1001), mapping.GetInputSystemHash(200));
    // 150 lies between two IDs that exist, so a search that stops at the nearest one would answer
    // wrongly.
    EXPECT_EQ(nullptr, mapping.FindRendererInformation(150));
    EXPECT_EQ(Hash128(), mapping.GetInputSystemHash(150));
    EXPECT_EQ(Hash128(), mapping.GetInstanceHash(150));
    EXPECT_EQ(H(10), mapping.GetInstanceHash(100));
    // A terrain's instance hash is its first chunk system's first renderer's.
    EXPECT_EQ(H(30), mapping.GetInstanceHash(300));
}

TEST(EnlightenSceneMapping, TerrainChunksGiveTheirPlaceInTheGrid)
{
    const EnlightenSceneMapping mapping = MakeMapping();
    int32_t first = -1, x = 0, y = 0;
    ASSERT_TRUE(mapping.FindTerrainChunks(first, 300, &x, &y));
    EXPECT_EQ(2, first);
    EXPECT_EQ(4, x);
    EXPECT_EQ(2, y);
    EXPECT_FALSE(mapping.FindTerrainChunks(first, 100, nullptr, nullptr));

    Vector4f st(9, 9, 9, 9);
    ASSERT_TRUE(mapping.GetTerrainChunkUVScaleOffset(st, 300, H(5005)));
    // Hash 5005 is chunk 5, at column 1 and row 1 of the 4 by 2 grid. The scale is 1/4 and 1/2,
    // and the offset is one chunk in each direction, again 1/4 and 1/2.
    EXPECT_EQ(Vector4f(0.25f, 0.5f, 0.25f, 0.5f), st);
    // System 1000 exists but is not one of the terrain's chunks. On the next line the hash is a
    // chunk's, but the renderer is no terrain.
    EXPECT_FALSE(mapping.GetTerrainChunkUVScaleOffset(st, 300, H(1000)));
    EXPECT_FALSE(mapping.GetTerrainChunkUVScaleOffset(st, 200, H(5005)));

    x = y = 0;
    EXPECT_TRUE(mapping.GetTerrainChunkCounts(x, y, H(5000)));
    EXPECT_EQ(4, x);
    // The counts are given for the first chunk's hash only. The second chunk belongs to the same
    // terrain and is still refused.
    EXPECT_FALSE(mapping.GetTerrainChunkCounts(x, y, H(5001)));
}

TEST(EnlightenSceneMapping, SystemsAndAtlasesByHashAndIndex)
{
    const EnlightenSceneMapping mapping = MakeMapping();
    EXPECT_EQ(1, mapping.FindSystemIndex(H(1001)));
    EXPECT_EQ(-1, mapping.FindSystemIndex(H(77)));
    EXPECT_EQ(&mapping.m_Systems[1], mapping.FindSystem(H(1001)));
    EXPECT_EQ(nullptr, mapping.FindSystem(Hash128()));
    EXPECT_TRUE(mapping.HasRadiositySystemHash(H(6007)));
    // 1001 is an input hash; the two kinds of hash are not mixed up in the search.
    EXPECT_FALSE(mapping.HasRadiositySystemHash(H(1001)));
    EXPECT_EQ(&mapping.m_SystemAtlases[0], mapping.FindSystemAtlas(H(1000)));
    EXPECT_EQ(nullptr, mapping.GetSystemAtlas(nullptr));

    EXPECT_EQ(&mapping.m_Renderers[1], mapping.GetSystemRenderers(0));
    EXPECT_EQ(1u, mapping.GetSystemRendererCount(0));
    // There are ten systems, so 10 is the first index past the end.
    for (int index : {-1, 10})
    {
        EXPECT_EQ(nullptr, mapping.GetSystemRenderers(index)) << index;
        EXPECT_EQ(0u, mapping.GetSystemRendererCount(index)) << index;
    }
    DynamicArray<Hash128> hashes;
    mapping.GetRadiositySystemHashes(hashes);
    ASSERT_EQ(10u, hashes.size());
    EXPECT_EQ(H(2001), hashes[1]);

    const EnlightenSceneMapping empty;
    // Even the default hash finds nothing when there are no systems.
    EXPECT_EQ(-1, empty.FindSystemIndex(Hash128()));
    int32_t first = 0;
    EXPECT_FALSE(empty.FindTerrainChunks(first, 0, nullptr, nullptr));
}

TEST(EnlightenSceneMapping, RecordsWithBadIndicesAnswerNotFound)
{
    EnlightenSceneMapping mapping = MakeMapping();
    mapping.m_Renderers.push_back(RendererRecord(400, 99, 40));
    // Far past the end of the renderer array. Together with the missing system 99, the missing
    // atlas 3 and the two terrain records below, this makes the five bad records that are
    // reported.
    mapping.m_Systems[0].rendererIndex = 0xFFFFFFF0u;
    mapping.m_Systems[1].atlasIndex = 3;
    // 65536 x 65536 chunks overflow 32 bits; the chunk systems do not exist.
    mapping.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{2, 65536, 65536});
    mapping.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{-5, 1, 1});
    LogCapture log;
    // Has to run again after the edits: it reports the bad records, and it leaves renderer 400 out
    // of the lookup although its record is in the array.
    mapping.BuildRendererLookup();
    EXPECT_EQ(1u, log.Count("5 records name an index outside their arrays"));

    EXPECT_EQ(nullptr, mapping.FindRendererInformation(400));
    EXPECT_EQ(Hash128(), mapping.GetInputSystemHash(400));
    EXPECT_EQ(nullptr, mapping.GetSystemRenderers(0));
    EXPECT_EQ(0u, mapping.GetSystemRendererCount(0));
    EXPECT_EQ(nullptr, mapping.GetSystemAtlas(&mapping.m_Systems[1]));
    // The valid terrain still answers; the bad ones are skipped.
    Vector4f st;
    EXPECT_TRUE(mapping.GetTerrainChunkUVScaleOffset(st, 300, H(5005)));
    // Changed after the lookup was built. Five by two chunks from system 2 would need systems up
    // to 11, and there are ten, so the range has to be checked by the query itself.
    mapping.m_TerrainChunks[0].numChunksInX = 5;
    EXPECT_FALSE(mapping.GetTerrainChunkUVScaleOffset(st, 300, H(5005)));
    int32_t x = 0, y = 0;
    EXPECT_FALSE(mapping.GetTerrainChunkCounts(x, y, H(5000)));
}

// A renderer that applies its own realtime lightmap scale-offset.
class RealtimeLightmappedRenderer final : public BaseRenderer
{
public:
    // Scale 0.5 and offset 0.25 in both directions, the values that the query has to take out
    // again.
    RealtimeLightmappedRenderer() : BaseRenderer(1) { SetRealtimeLightmapST(Vector4f(0.5f, 0.5f, 0.25f, 0.25f)); }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    int GetSubsetIndex(int index) const override { return index; }
    void UpdateTransformInfo() override {}
    void SetSceneHandle(int) override {}
    bool HasRealtimeLightmapInSystem(const EnlightenRendererInformation&) const override { return true; }
};

TEST(EnlightenSceneMapping, TheRendererScaleOffsetIsTakenOutOfTheSystems)
{
    EnlightenRendererInformation information;
    information.dynamicLightmapSTInSystem = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    const RealtimeLightmappedRenderer renderer;
    // The system's scale divided by the renderer's is 1 / 0.5 = 2. The offset is 0 - 0.25 * 2 =
    // -0.5.
    EXPECT_EQ(Vector4f(2.0f, 2.0f, -0.5f, -0.5f), GetRendererRealtimeLightmapST(&renderer, information));
    // Without a renderer there is nothing to take out, and the system's value comes back
    // unchanged.
    EXPECT_EQ(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), GetRendererRealtimeLightmapST(nullptr, information));
}
}  // namespace
