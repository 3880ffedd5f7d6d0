// Canvas batching: which records are drawn and in what order under the
// overlap rules, how batches are cut and spread over meshes, and what the
// vertex loop writes (positions, quantised alpha, linear colours, indices).
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using UI::CanvasBatchMesh;
using UI::CanvasBatchMeshMap;
using UI::CanvasElementRecord;

// The ids only have to differ and be non-zero, since a record with material 0 is not drawn.
constexpr int32_t kMaterialA = 101;
constexpr int32_t kMaterialB = 102;

// Quads of `count` vertices, white, in the given rect at z 0.
std::vector<UIVertex> QuadVertices(int count, const Rectf& rect, ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255))
{
    std::vector<UIVertex> vertices(static_cast<size_t>(count));
    // The corners go round the rect, starting at its origin and moving along y first. They repeat
    // every four vertices, so a count of 6 gives one whole quad and two spare vertices.
    const Vector3f corners[4] = {Vector3f(rect.x, rect.y, 0.0f), Vector3f(rect.x, rect.y + rect.height, 0.0f),
                                 Vector3f(rect.x + rect.width, rect.y + rect.height, 0.0f),
                                 Vector3f(rect.x + rect.width, rect.y, 0.0f)};
    for (int i = 0; i < count; ++i)
    {
        UIVertex& vertex = vertices[static_cast<size_t>(i)];
        vertex = UIVertex{};
        vertex.position = corners[i % 4];
        vertex.color = color;
    }
    return vertices;
}

// Records that own their vertices; each record's rect is its canvas rect.
class RecordList
{
public:
    // The reference points into m_Records, so it holds only until the next Add or AddPlaceholder,
    // which may move the records. Set extra fields on it before adding more.
    CanvasElementRecord& Add(int32_t material, const Rectf& rect, int vertexCount = 4)
    {
        m_Vertices.push_back(QuadVertices(vertexCount, rect));
        CanvasElementRecord& record = m_Records.emplace_back();
        record.material = material;
        // The position in the list, placeholders included, which lets a test recognise a record
        // after sorting.
        record.ownerIndex = static_cast<int32_t>(m_Records.size()) - 1;
        record.canvasRect = rect;
        Relink();
        return m_Records.back();
    }
    CanvasElementRecord& AddPlaceholder()
    {
        // An empty vertex list is added as well, to keep m_Vertices and m_Records parallel; Relink
        // pairs them by index.
        m_Vertices.emplace_back();
        CanvasElementRecord& record = m_Records.emplace_back();
        record.nestedCanvas = 1;
        Relink();
        return m_Records.back();
    }
    std::vector<CanvasElementRecord>& Records() { return m_Records; }
    // Vertices may be changed in place through this. Resizing the vector would leave the record's
    // pointer and count stale until the next Relink.
    std::vector<UIVertex>& VerticesOf(size_t index) { return m_Vertices[index]; }

private:
    // Records hold raw pointers into m_Vertices, so both pointer and count are set again for the
    // whole list after each addition. An empty list gives a null pointer with count 0.
    void Relink()
    {
        for (size_t i = 0; i < m_Records.size(); ++i)
        {
            m_Records[i].vertices = m_Vertices[i].empty() ? nullptr : m_Vertices[i].data();
            m_Records[i].vertexCount = static_cast<int32_t>(m_Vertices[i].size());
        }
    }
    std::vector<std::vector<UIVertex>> m_Vertices;
    std::vector<CanvasElementRecord> m_Records;
};

class CanvasBatchingTest : public testing::Test
{
protected:
    ~CanvasBatchingTest() override
    {
        for (auto& [index, batchMesh] : m_Meshes)
            UI::ClearBatchMesh(batchMesh);
    }

    void Build(RecordList& list, UI::CanvasBatchColors colors = {})
    {
        UI::BuildCanvasBatches(list.Records().data(), static_cast<int>(list.Records().size()), m_Meshes, colors);
    }
    // The owner indices of the drawn order.
    static std::vector<int32_t> SortedOwners(RecordList& list)
    {
        std::vector<CanvasElementRecord> out(list.Records().size());
        // The output needs room for all the input, but dropped records make the returned count
        // smaller. Only the first count entries are read.
        const int count = UI::SortCanvasElements(list.Records().data(), static_cast<int>(out.size()), out.data());
        std::vector<int32_t> owners;
        for (int i = 0; i < count; ++i)
            owners.push_back(out[static_cast<size_t>(i)].ownerIndex);
        return owners;
    }
    // Treating the position channel as an array of UIVertex works only while the mesh stores its
    // vertices interleaved in exactly that layout, with the position first. Do not keep the
    // pointer across another Build.
    const UIVertex* MeshVertices(uint32_t entry) const
    {
        return reinterpret_cast<const UIVertex*>(
            m_Meshes.at(entry).mesh->GetVertexData().GetChannelPointer(kMeshChannelPosition));
    }

    // Kept across the Build calls of one test, so a second Build meets the meshes of the first.
    // The destructor clears the entries after the test body.
    CanvasBatchMeshMap m_Meshes;
};

TEST_F(CanvasBatchingTest, AnEmptyListGivesEntryZeroAFreshMeshAndNoBatches)
{
    RecordList list;
    list.Add(kMaterialA, Rectf{0, 0, 10, 10});
    Build(list);
    ASSERT_EQ(1, m_Meshes.at(0).GetBatchCount());
    // The id is kept instead of the pointer because the next Build destroys this mesh; looking the
    // id up afterwards must then find nothing.
    const int32_t firstMesh = m_Meshes.at(0).mesh->GetInstanceID();

    RecordList empty;
    Build(empty);
    ASSERT_NE(nullptr, m_Meshes.at(0).mesh);
    EXPECT_NE(firstMesh, m_Meshes.at(0).mesh->GetInstanceID());
    EXPECT_EQ(nullptr, Object::IDToPointer(firstMesh));
    EXPECT_EQ(0, m_Meshes.at(0).GetBatchCount());
    EXPECT_EQ(0, m_Meshes.at(0).mesh->GetVertexCount());
}

TEST_F(CanvasBatchingTest, OverlapDecidesWhetherASharedMaterialJoinsAcrossAnotherOne)
{
    // A and C share a material; B, of another, overlaps A.
    struct Case
    {
        const char* name;
        Rectf c;
        std::vector<int32_t> order;
        int batches;
    };
    // A spans 0 to 10 and B 5 to 15 on both axes. A C at 100 can be drawn right after A and share
    // its batch. A C at 12 touches B and must stay above it. A C from -5 to 1 touches only A, and
    // that alone is enough to keep it in its place.
    const Rectf a{0, 0, 10, 10};
    const Rectf b{5, 5, 10, 10};
    const Case cases[] = {
        {"C overlaps neither", Rectf{100, 100, 10, 10}, {0, 2, 1}, 2},
        {"C overlaps B only", Rectf{12, 12, 10, 10}, {0, 1, 2}, 3},
        {"C overlaps A only", Rectf{-5, -5, 6, 6}, {0, 1, 2}, 3},
    };
    for (const Case& c : cases)
    {
        RecordList list;
        list.Add(kMaterialA, a);
        list.Add(kMaterialB, b);
        list.Add(kMaterialA, c.c);
        EXPECT_EQ(c.order, SortedOwners(list)) << c.name;
        Build(list);
        EXPECT_EQ(c.batches, m_Meshes.at(0).GetBatchCount()) << c.name;
    }
}

TEST_F(CanvasBatchingTest, RecordsWithoutVerticesOrMaterialAreNeitherDrawnNorBlocking)
{
    // Records 1 and 2 lie between two overlapping records of material A. If either counted, record
    // 3 could not join record 0 in a single batch of 4 + 4 = 8 vertices.
    RecordList list;
    list.Add(kMaterialA, Rectf{0, 0, 10, 10});
    list.Add(0, Rectf{0, 0, 10, 10});
    list.Add(kMaterialB, Rectf{0, 0, 10, 10}, 0);
    list.Add(kMaterialA, Rectf{2, 2, 10, 10});
    EXPECT_EQ((std::vector<int32_t>{0, 3}), SortedOwners(list));
    Build(list);
    EXPECT_EQ(1, m_Meshes.at(0).GetBatchCount());
    EXPECT_EQ(8, m_Meshes.at(0).mesh->GetVertexCount());
}

TEST_F(CanvasBatchingTest, APlaceholderSeparatesBatchesAndReservesANestedSlot)
{
    RecordList list;
    list.Add(kMaterialA, Rectf{0, 0, 10, 10});
    // The records on both sides share a material and would otherwise form one batch. The
    // placeholder cuts them apart and takes batch 1 for itself.
    list.AddPlaceholder();
    list.Add(kMaterialA, Rectf{0, 0, 10, 10});
    Build(list);
    const CanvasBatchMesh& batchMesh = m_Meshes.at(0);
    ASSERT_EQ(3, batchMesh.GetBatchCount());
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 0}), batchMesh.nestedFlags);
    EXPECT_EQ(kMaterialA, batchMesh.materials[0]);
    EXPECT_EQ(kMaterialA, batchMesh.materials[2]);
    // The nested slot still has a submesh, though an empty one, so batch and submesh numbers stay
    // in step.
    EXPECT_EQ(0u, batchMesh.mesh->GetSubMesh(1).indexCount);
}

TEST_F(CanvasBatchingTest, BatchesPastTheVertexLimitGoToANewMesh)
{
    RecordList list;
    // Together 70000 vertices, past the limit of 65535, but each batch fits by itself. The second
    // therefore moves whole to entry 1, where its material is number 0 again, and nothing is
    // logged.
    list.Add(kMaterialA, Rectf{0, 0, 10, 10}, 40000);
    list.Add(kMaterialB, Rectf{100, 100, 10, 10}, 30000);
    LogCapture log;
    Build(list);
    EXPECT_FALSE(log.Contains("more than"));
    ASSERT_EQ(2u, m_Meshes.size());
    EXPECT_EQ(40000, m_Meshes.at(0).mesh->GetVertexCount());
    EXPECT_EQ(30000, m_Meshes.at(1).mesh->GetVertexCount());
    EXPECT_EQ(kMaterialB, m_Meshes.at(1).materials.at(0));
}

TEST_F(CanvasBatchingTest, OneBatchPastTheLimitLogsOnceAndDrawsNothing)
{
    RecordList list;
    // Unlike the test above, both records share a material and so form one batch of 70000
    // vertices, which is not split. Entry 0 ends without batches, while entry 1 holds one batch
    // over an empty mesh.
    list.Add(kMaterialA, Rectf{0, 0, 10, 10}, 40000);
    list.Add(kMaterialA, Rectf{0, 0, 10, 10}, 30000);
    LogCapture log;
    Build(list);
    EXPECT_EQ(1u, log.Count("Canvas element contains more than 65535 vertices. This is not supported"));
    EXPECT_EQ(0, m_Meshes.at(0).GetBatchCount());
    EXPECT_EQ(0, m_Meshes.at(1).mesh->GetVertexCount());
    EXPECT_EQ(1, m_Meshes.at(1).GetBatchCount());
}

TEST_F(CanvasBatchingTest, TheCanvasAlphaIsQuantisedToWholeSteps)
{
    // 0.999 x 128/255 rounds to 128, where 0.999 x 0.5 would give 127.
    RecordList list;
    list.Add(kMaterialA, Rectf{0, 0, 10, 10}).color = ColorRGBAf{1.0f, 1.0f, 1.0f, 0.999f};
    // A canvas alpha of 0.5 is 127.5 steps of 255 and is taken as 128. Multiplying by 0.999 gives
    // 127.87, which rounds to 128; without the first rounding it would be 127.37.
    Build(list, UI::CanvasBatchColors{0.5f, false});
    EXPECT_EQ(128, MeshVertices(0)[0].color.a);
}

TEST_F(CanvasBatchingTest, ColoursMultiplyByElementAndGroupAndConvertInLinearSpace)
{
    struct Case
    {
        const char* name;
        ColorRGBAf element;
        float groupAlpha;
        bool linear;
        ColorRGBA32 expected;
    };
    // In gamma the halves give 128 x 0.5 = 64 for red and 255 x 0.5 = 127.5, rounded to 128, for
    // alpha. The group alpha leaves green at 128. In linear space 128/255 becomes about 0.216,
    // which is 55 of 255, while alpha is not converted.
    const Case cases[] = {
        {"gamma, white", ColorRGBAf{1, 1, 1, 1}, 1.0f, false, ColorRGBA32(128, 128, 128, 255)},
        {"linear, white", ColorRGBAf{1, 1, 1, 1}, 1.0f, true, ColorRGBA32(55, 55, 55, 255)},
        {"gamma, half red, half group", ColorRGBAf{0.5f, 1, 1, 1}, 0.5f, false, ColorRGBA32(64, 128, 128, 128)},
    };
    for (const Case& c : cases)
    {
        RecordList list;
        CanvasElementRecord& record = list.Add(kMaterialA, Rectf{0, 0, 10, 10});
        // Mid grey is needed here: white is 1 in both colour spaces, so it would not show whether
        // the conversion took place.
        for (UIVertex& vertex : list.VerticesOf(0))
            vertex.color = ColorRGBA32(128, 128, 128, 255);
        record.color = c.element;
        record.groupAlpha = c.groupAlpha;
        Build(list, UI::CanvasBatchColors{1.0f, c.linear});
        const ColorRGBA32 written = MeshVertices(0)[0].color;
        EXPECT_EQ(c.expected.r, written.r) << c.name;
        EXPECT_EQ(c.expected.g, written.g) << c.name;
        EXPECT_EQ(c.expected.a, written.a) << c.name;
    }
}

TEST_F(CanvasBatchingTest, PositionsAreBakedIntoCanvasSpaceAndBoundTheMesh)
{
    RecordList list;
    CanvasElementRecord& record = list.Add(kMaterialA, Rectf{0, 0, 10, 20});
    // Column 3 holds the translation, so the corner (10, 20) lands at (110, 70).
    record.matrix.Get(0, 3) = 100.0f;
    record.matrix.Get(1, 3) = 50.0f;
    Build(list);
    EXPECT_EQ(110.0f, MeshVertices(0)[2].position.x);
    EXPECT_EQ(70.0f, MeshVertices(0)[2].position.y);
    // The baked quad spans 100 to 110 in x and 50 to 70 in y, so its centre is (105, 60). Extents
    // are half sizes, which makes the y extent 10.
    const AABB& bounds = m_Meshes.at(0).mesh->GetBounds();
    EXPECT_EQ(105.0f, bounds.center.x);
    EXPECT_EQ(60.0f, bounds.center.y);
    EXPECT_EQ(105.0f, m_Meshes.at(0).mesh->GetSubMesh(0).localAABB.center.x);
    EXPECT_EQ(10.0f, m_Meshes.at(0).mesh->GetSubMesh(0).localAABB.extents.y);
    AABB fromEntry;
    EXPECT_TRUE(UI::GetBatchMeshBounds(m_Meshes.at(0), fromEntry));
    // An entry that was never built has no bounds to give, and the call reports that by answering
    // false.
    CanvasBatchMesh none;
    EXPECT_FALSE(UI::GetBatchMeshBounds(none, fromEntry));
}

TEST_F(CanvasBatchingTest, IndicesCoverWholeQuadsOfEachRecordOnly)
{
    // A renderer of 6 vertices must not reach the next renderer's vertices.
    RecordList list;
    list.Add(kMaterialA, Rectf{0, 0, 10, 10}, 6);
    list.Add(kMaterialA, Rectf{0, 0, 10, 10}, 4);
    Build(list);
    const DynamicArray<uint32_t> indices = m_Meshes.at(0).mesh->GetIndices(0);
    // The first record has one whole quad, 0 to 3; its vertices 4 and 5 are stored but get no
    // index. The second record therefore starts at 6 and not at 4.
    const std::vector<uint32_t> expected = {0, 1, 2, 2, 3, 0, 6, 7, 8, 8, 9, 6};
    EXPECT_EQ(expected, std::vector<uint32_t>(indices.begin(), indices.end()));
}

TEST_F(CanvasBatchingTest, OnlyATextureGivesABatchItsPropertyBlock)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    RecordList list;
    list.Add(kMaterialA, Rectf{0, 0, 10, 10}).texture = texture->GetInstanceID();
    // A non-zero id that does not name a texture, so being set is not enough to earn a property
    // block. The different material keeps this record in a batch of its own.
    list.Add(kMaterialB, Rectf{100, 0, 10, 10}).texture = kMaterialA;
    Build(list);
    const CanvasBatchMesh& batchMesh = m_Meshes.at(0);
    ASSERT_EQ(2, batchMesh.GetBatchCount());
    EXPECT_NE(nullptr, batchMesh.propertyBlocks[0]);
    EXPECT_EQ(nullptr, batchMesh.propertyBlocks[1]);
    DestroySingleObject(texture);
}

TEST_F(CanvasBatchingTest, NonFiniteRectsNeverBreakTheOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    RecordList list;
    list.Add(kMaterialA, Rectf{nan, 0, 10, 10});
    // The far edge of this rect is -inf + inf, which is NaN, and comparisons with NaN are false.
    // The overlap answers are therefore not meaningful, so the test does not ask for a particular
    // order. It asks that all three records come out and that the indices stay inside the mesh.
    list.Add(kMaterialB, Rectf{-inf, -inf, inf, inf});
    list.Add(kMaterialA, Rectf{0, nan, inf, 10});
    EXPECT_EQ(3u, SortedOwners(list).size());
    Build(list);
    const Mesh& mesh = *m_Meshes.at(0).mesh;
    for (int sub = 0; sub < mesh.GetSubMeshCount(); ++sub)
        for (uint32_t index : mesh.GetIndices(sub))
            EXPECT_LT(index, static_cast<uint32_t>(mesh.GetVertexCount()));
}
}  // namespace
