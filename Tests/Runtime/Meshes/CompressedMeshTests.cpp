// The compressed mesh codec: what each level keeps, the bone-weight
// encoding, the colour formats, the older UV layout, and the refusal of
// damaged records with the mesh left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Meshes/CompressedMesh.h"
#include "Runtime/Meshes/Mesh.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The text the log is searched for when a record is refused.
constexpr char kCorrupt[] = "Corrupt compressed mesh";

class CompressedMeshTest : public MeshTest
{
protected:
    // A quad of four vertices with normals, tangents, two UV sets, colours and two triangles.
    Mesh& MakeQuad()
    {
        Mesh& mesh = Make("Quad");
        const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        // Two normals point to negative z and the tangents carry both signs of w, so the stored
        // signs matter to the result.
        const Vector3f normals[] = {{0, 0, 1}, {0, 0, -1}, {0.6f, 0, 0.8f}, {0, 0.6f, -0.8f}};
        const Vector4f tangents[] = {{1, 0, 0, 1}, {1, 0, 0, -1}, {0, 1, 0, 1}, {0, 0.8f, 0.6f, -1}};
        const float uv0[] = {0, 0, 1, 0, 1, 1, 0, 1};
        // Set 2 has three components, and set 1 is left out on purpose, so the codec must cope
        // with a gap between sets.
        const float uv2[] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
        const ColorRGBA32 colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {128, 128, 128, 0}};
        const uint16_t triangles[] = {0, 1, 2, 0, 2, 3};
        mesh.SetVertices(positions, 4);
        mesh.SetNormals(normals, 4);
        mesh.SetTangents(tangents, 4);
        mesh.SetUv(0, uv0, 2, 4);
        mesh.SetUv(2, uv2, 3, 4);
        mesh.SetColors32(colors, 4);
        mesh.SetTriangles(triangles, 6, 0);
        return mesh;
    }

    // Copies the raw bytes, so a comparison covers the index format as well as the values, and the
    // copy stays valid when the mesh changes.
    static std::vector<uint8_t> IndexBytes(const Mesh& mesh)
    {
        return std::vector<uint8_t>(mesh.GetIndexBuffer().begin(), mesh.GetIndexBuffer().end());
    }
};

// Takes a copy of the positions, which lets a test compare them before and after a decode.
std::vector<Vector3f> Positions(const Mesh& mesh)
{
    std::vector<Vector3f> out(static_cast<size_t>(mesh.GetVertexCount()));
    mesh.GetVertices(out.data());
    return out;
}
}  // namespace

TEST(MeshCompressionSettings, LevelTable)
{
    struct Row
    {
        int level;
        MeshCompressionSettings bits;
    };
    // The order is position, normal, UV and colour bits; a higher level never stores more bits
    // than the one below it.
    const Row rows[] = {{1, {20, 8, 16, 8}}, {2, {16, 8, 10, 6}}, {3, {10, 6, 8, 4}}};
    for (const Row& row : rows)
    {
        const MeshCompressionSettings& settings = GetMeshCompressionSettings(row.level);
        EXPECT_EQ(row.bits.positionBits, settings.positionBits);
        EXPECT_EQ(row.bits.normalBits, settings.normalBits);
        EXPECT_EQ(row.bits.uvBits, settings.uvBits);
        EXPECT_EQ(row.bits.colorBits, settings.colorBits);
    }
}

TEST_F(CompressedMeshTest, EveryLevelDecodesTheChannelsWithinItsStep)
{
    Mesh& source = MakeQuad();
    for (int level = 1; level <= 3; ++level)
    {
        SCOPED_TRACE(level);
        CompressedMesh record;
        record.Compress(source, GetMeshCompressionSettings(level));
        EXPECT_TRUE(record.IsValid());
        // Each UV set has four bits: 0x4 marks it as present and the low two hold its dimension
        // minus one. Set 0 with two components gives 5, set 1 is 0 and set 2 with three components
        // gives 6, so the value is 0x605.
        EXPECT_EQ((0x4u | 1u) | ((0x4u | 2u) << 8), record.m_UVInfo);
        Mesh& decoded = Make("Decoded");
        ASSERT_TRUE(record.Decompress(decoded));
        EXPECT_EQ(source.GetChannelMask(), decoded.GetChannelMask());
        EXPECT_EQ(IndexBytes(source), IndexBytes(decoded));
        // Level 3 stores normals in 6 bits and positions in 10, so its steps are coarser and need
        // more room.
        const float tolerance = level == 3 ? 0.05f : 0.02f;
        const std::vector<Vector3f> expected = Positions(source);
        const std::vector<Vector3f> actual = Positions(decoded);
        for (size_t v = 0; v < expected.size(); ++v)
        {
            EXPECT_NEAR(expected[v].x, actual[v].x, tolerance);
            EXPECT_NEAR(expected[v].y, actual[v].y, tolerance);
        }
        std::vector<Vector3f> normals(4);
        decoded.GetNormals(normals.data());
        EXPECT_NEAR(-1.0f, normals[1].z, tolerance);
        EXPECT_NEAR(-0.8f, normals[3].z, 0.1f);
        std::vector<Vector4f> tangents(4);
        decoded.GetTangents(tangents.data());
        // The w of a tangent is just a sign, so it must come back exactly and needs no tolerance.
        EXPECT_EQ(-1.0f, tangents[3].w);
        EXPECT_EQ(1.0f, tangents[2].w);
        std::vector<float> uv2(12);
        decoded.GetUv(2, uv2.data(), 3);
        // There are three floats to a vertex, so element 3 is the first component of vertex 1 and
        // element 7 the second component of vertex 2.
        EXPECT_NEAR(2.0f, uv2[3], tolerance);
        EXPECT_NEAR(2.0f, uv2[7], tolerance);
        EXPECT_EQ(3, decoded.GetVertexData().GetChannel(kMeshChannelUV2).dimension);
        std::vector<ColorRGBA32> colors(4);
        decoded.GetColors32(colors.data());
        // The ends of the colour range survive even few bits, so they can be compared exactly; the
        // grey in between can't.
        EXPECT_EQ(255, colors[0].r);
        EXPECT_EQ(0, colors[3].a);
        Track(&decoded);
    }
}

TEST_F(CompressedMeshTest, BoneWeightsAreStoredInThirtyFirsts)
{
    struct Case
    {
        const char* name;
        BoneWeight weight;
        std::vector<uint32_t> storedWeights;
        size_t storedIndices;
        float decodedLast;
    };
    // The weights of a vertex add up to 31. Reading stops once the sum is reached, so one bone
    // stores a single 31 and two halves store 15 and 16. After three weights the fourth is what
    // remains: 31 - 3 x 7 = 10. The bone indices are stored for each bone used, the fourth
    // included.
    const Case cases[] = {
        {"one bone", {{1, 0, 0, 0}, {3, 0, 0, 0}}, {31}, 1, 0.0f},
        {"two halves", {{0.5f, 0.5f, 0, 0}, {1, 2, 0, 0}}, {15, 16}, 2, 0.0f},
        {"four equal", {{0.25f, 0.25f, 0.25f, 0.25f}, {1, 2, 3, 4}}, {7, 7, 7}, 4, 10.0f / 31.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh& mesh = Make("Skinned");
        const Vector3f position(1, 2, 3);
        mesh.SetVertices(&position, 1);
        mesh.SetBoneWeights(&c.weight, 1);
        CompressedMesh record;
        record.Compress(mesh, GetMeshCompressionSettings(1));
        std::vector<uint32_t> weights(record.m_Weights.numItems);
        ASSERT_TRUE(record.m_Weights.UnpackInts(weights.data()));
        EXPECT_EQ(c.storedWeights, weights);
        EXPECT_EQ(c.storedIndices, record.m_BoneIndices.numItems);

        Mesh& decoded = Make("Decoded");
        ASSERT_TRUE(record.Decompress(decoded));
        ASSERT_EQ(1u, decoded.GetBoneWeights().size());
        const BoneWeight& back = decoded.GetBoneWeights()[0];
        EXPECT_NEAR(c.decodedLast, back.weight[3], 1e-6f);
        EXPECT_EQ(c.weight.boneIndex[0], back.boneIndex[0]);
        // The remainder rule makes the decoded weights add up to 31/31, even where the single
        // weights were rounded.
        float sum = 0;
        for (float w : back.weight)
            sum += w;
        EXPECT_NEAR(1.0f, sum, 1e-5f);
    }
}

TEST_F(CompressedMeshTest, ColoursOutsideTheUnitRangeMakeTheChannelFloat)
{
    // 1.2 can't be held by a normalised byte, so one such component turns the whole channel into
    // floats, while 1.0 still fits.
    for (float top : {1.0f, 1.2f})
    {
        SCOPED_TRACE(top);
        CompressedMesh record;
        // Two vertices of three floats; a record needs positions, since they give the vertex
        // count.
        const float positions[] = {0, 0, 0, 1, 1, 1};
        record.m_Vertices.PackFloats(positions, 3, 12, 2, 16, false);
        const float colors[] = {0, 0.5f, 1, 1, top, 0.25f, 0, 1};
        record.m_FloatColors.PackFloats(colors, 4, 16, 2, 8, false);
        Mesh& mesh = Make("Coloured");
        ASSERT_TRUE(record.Decompress(mesh));
        const ChannelInfo& channel = mesh.GetVertexData().GetChannel(kMeshChannelColor);
        EXPECT_EQ(top > 1.0f ? kChannelFormatFloat32 : kChannelFormatUNorm8, channel.format);
        if (top <= 1.0f)
        {
            std::vector<ColorRGBA32> out(2);
            mesh.GetColors32(out.data());
            // 0.5 x 255 = 127.5, which rounds up to 128.
            EXPECT_EQ(128, out[0].g);
            EXPECT_EQ(255, out[1].r);
        }
    }
}

TEST_F(CompressedMeshTest, OlderRecordsWithoutUVInfoHoldOneOrTwoSets)
{
    for (int sets : {1, 2})
    {
        SCOPED_TRACE(sets);
        CompressedMesh record;
        const float positions[] = {0, 0, 0, 1, 1, 1};
        record.m_Vertices.PackFloats(positions, 3, 12, 2, 16, false);
        // Two vertices with two components take four floats for each set. One value differs from
        // the rest, so the packed range isn't empty.
        std::vector<float> uvs(static_cast<size_t>(sets) * 4, 0.5f);
        uvs[0] = 0;
        record.m_UV.PackFloats(uvs.data(), static_cast<int>(uvs.size()), 0, 1, 16, true);
        Mesh& mesh = Make("OldUV");
        // The UV info is left unset, so the number of sets has to come from the item count: 4
        // items for 2 vertices mean one set, 8 mean two.
        ASSERT_TRUE(record.Decompress(mesh));
        EXPECT_TRUE(mesh.GetVertexData().HasChannel(kMeshChannelUV0));
        EXPECT_EQ(sets == 2, mesh.GetVertexData().HasChannel(kMeshChannelUV1));
        EXPECT_EQ(2, mesh.GetVertexData().GetChannel(kMeshChannelUV0).dimension);
    }
}

TEST_F(CompressedMeshTest, DamagedRecordsAreRefusedAndTheMeshKeepsItsData)
{
    Mesh& source = MakeQuad();
    const BoneWeight weights[4] = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                   {{1, 0, 0, 0}, {1, 0, 0, 0}},
                                   {{1, 0, 0, 0}, {2, 0, 0, 0}},
                                   {{1, 0, 0, 0}, {3, 0, 0, 0}}};
    source.SetBoneWeights(weights, 4);
    CompressedMesh good;
    good.Compress(source, GetMeshCompressionSettings(2));
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each one damages
        // a single aspect of a good record.
        void (*damage)(CompressedMesh&);
    };
    const Case cases[] = {
        {"position count not a multiple of 3",
         [](CompressedMesh& r) {
             // Four vertices have 12 items; 11 no longer divide into whole positions.
             r.m_Vertices.numItems -= 1;
         }},
        {"bit size above 32",
         [](CompressedMesh& r) {
             r.m_Vertices.bitSize = 40;
         }},
        {"data shorter than the items",
         [](CompressedMesh& r) {
             // The item count stays as it was, so unpacking would read past the one byte left.
             r.m_UV.data.resize_uninitialized(1);
         }},
        {"normals for another vertex count",
         [](CompressedMesh& r) {
             r.m_Normals.numItems = 2;
         }},
        {"tangent signs short",
         [](CompressedMesh& r) {
             r.m_TangentSigns.numItems = 4;
         }},
        {"colours for another vertex count",
         [](CompressedMesh& r) {
             // Eight items are two colours of four components, against four vertices.
             r.m_FloatColors.numItems = 8;
         }},
        {"UV sets beyond the stored items",
         [](CompressedMesh& r) {
             // 0x7 in the bits of set 1 claims a set of four components. With it the four vertices
             // need 36 items, but sets 0 and 2 stored only 8 + 12 = 20.
             r.m_UVInfo |= 0x7u << 4;
         }},
        {"more weights than vertices",
         [](CompressedMesh& r) {
             // A weight of 31 completes a vertex on its own, so five of them describe five
             // vertices where there are four.
             const uint32_t many[] = {31, 31, 31, 31, 31};
             r.m_Weights.PackInts(many, 5);
         }},
        {"bone indices run out",
         [](CompressedMesh& r) {
             // Each of the four vertices uses one bone and needs one index, so two are missing.
             r.m_BoneIndices.numItems = 2;
         }},
        {"triangle index past the vertices",
         [](CompressedMesh& r) {
             // The last vertex is 3, so index 4 is the first one out of range.
             const uint16_t indices[] = {0, 1, 4};
             r.m_Triangles.PackInts16(indices, 3);
         }},
        {"vertex count above 65535",
         [](CompressedMesh& r) {
             // 196608 items make 65536 vertices, one over the limit. A bit size of 0 needs no
             // data, so the record isn't refused for being short, and the other channels are
             // cleared so that their counts don't clash first.
             r.m_Vertices.numItems = 3 * 65536;
             r.m_Vertices.bitSize = 0;
             r.m_Normals.Clear();
             r.m_NormalSigns.Clear();
             r.m_Tangents.Clear();
             r.m_TangentSigns.Clear();
             r.m_FloatColors.Clear();
             r.m_UV.Clear();
             r.m_UVInfo = 0;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Works on a copy, so the damage of one case doesn't carry over to the next.
        CompressedMesh damaged = good;
        c.damage(damaged);
        Mesh& target = MakeQuad();
        const std::vector<Vector3f> before = Positions(target);
        const std::vector<uint8_t> indicesBefore = IndexBytes(target);
        // Starts after the meshes are set up, so the count covers just the decode.
        LogCapture log;
        EXPECT_FALSE(damaged.Decompress(target));
        EXPECT_EQ(1u, log.Count(kCorrupt));
        EXPECT_EQ(before, Positions(target));
        EXPECT_EQ(indicesBefore, IndexBytes(target));
        // The record carries bone weights and the target has none, so weights written before the
        // refusal would show here.
        EXPECT_TRUE(target.GetBoneWeights().empty());
    }
}

TEST_F(CompressedMeshTest, DecodesOnAWorkerThread)
{
    Mesh& source = MakeQuad();
    CompressedMesh record;
    record.Compress(source, GetMeshCompressionSettings(2));
    // Both meshes are made on the main thread; only the decode runs on the worker.
    Mesh& decoded = Make("Worker");
    bool ok = false;
    std::thread worker([&] { ok = record.Decompress(decoded); });
    // The join also makes the worker's write to ok visible here, so a plain bool is enough.
    worker.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(4, decoded.GetVertexCount());
}
