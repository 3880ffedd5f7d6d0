// The mesh's stored layout through the engine's transfer kinds: plain and
// compressed shapes, the raw-data option, the oldest per-attribute layout,
// byte-swapped data, the nested records' stored forms, baked collision
// meshes, and the checks made when loading completes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Meshes/CompressedMesh.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshSubRecordsTransfer.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Runtime/Meshes/OldestMeshLayout.h"
#include "Tests/Runtime/Meshes/RecordingPhysics.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Renderers/StoredReadKinds.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Builds small meshes, writes them to bytes and reads those bytes back through plain, byte-swapped
// and converting transfers, comparing the result with what was written. MakeTwoTriangles supplies
// the usual source mesh and ExpectSameMesh knows its values, so the two must change together.
// Other tests feed in older record layouts or edited bytes to pin down how stored fields are
// ordered, padded and converted. The last test damages a mesh, lets the damage pass through a
// write and a read, and then calls AwakeFromLoad, which is where the records are checked and
// repaired.
constexpr int kAwakeFromLoad = 0;

// Fills a mesh with a unit square cut into two sub-meshes of one triangle each. With 16-bit
// indices the buffer holds 6 indices in 12 bytes, and sub-mesh 1 starts at byte 6. The damage
// cases and the decoded counts in the tests below depend on these numbers.
void MakeTwoTriangles(Mesh& mesh)
{
    const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Vector3f normals[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const float uv0[] = {0, 0, 1, 0, 1, 1, 0, 1};
    const uint16_t first[] = {0, 1, 2};
    const uint16_t second[] = {0, 2, 3};
    mesh.SetVertices(positions, 4);
    mesh.SetNormals(normals, 4);
    mesh.SetUv(0, uv0, 2, 4);
    // Two sub-meshes must exist before SetTriangles can fill number 1.
    mesh.SetSubMeshCount(2, false);
    mesh.SetTriangles(first, 3, 0);
    mesh.SetTriangles(second, 3, 1);
    Matrix4x4f pose;
    pose.SetIdentity();
    // A value off the diagonal shows whether the matrix kept its rows and columns apart;
    // ExpectSameMesh looks for this 5 and for the root bone hash 7 by value.
    pose.Get(0, 3) = 5;
    mesh.SetBindPoses(&pose, 1);
    const uint32_t hashes[] = {11};
    mesh.SetBoneNameHashes(hashes, 1, 7);
}

// Copies the whole vertex block, so a comparison also catches differences in stream layout and
// padding that reading channel by channel would hide.
std::vector<uint8_t> VertexBytes(const Mesh& mesh)
{
    const VertexData& data = mesh.GetVertexData();
    return std::vector<uint8_t>(data.GetDataPtr(), data.GetDataPtr() + data.GetDataSize());
}

// Compares two meshes field by field, with the vertex and index blocks byte for byte. The expected
// mesh must come from MakeTwoTriangles, since the bind pose and root hash are checked against
// fixed values. A failed ASSERT leaves this helper but not the test that called it.
void ExpectSameMesh(const Mesh& expected, const Mesh& actual)
{
    EXPECT_STREQ(expected.GetName(), actual.GetName());
    EXPECT_EQ(expected.GetChannelMask(), actual.GetChannelMask());
    EXPECT_EQ(expected.GetVertexCount(), actual.GetVertexCount());
    EXPECT_EQ(VertexBytes(expected), VertexBytes(actual));
    EXPECT_EQ(std::vector<uint8_t>(expected.GetIndexBuffer().begin(), expected.GetIndexBuffer().end()),
              std::vector<uint8_t>(actual.GetIndexBuffer().begin(), actual.GetIndexBuffer().end()));
    // Has to be an ASSERT: the loop indexes both meshes by the expected count, and a shorter
    // actual mesh would be read past its end.
    ASSERT_EQ(expected.GetSubMeshCount(), actual.GetSubMeshCount());
    for (int i = 0; i < expected.GetSubMeshCount(); ++i)
    {
        EXPECT_EQ(expected.GetSubMesh(i).firstByte, actual.GetSubMesh(i).firstByte);
        EXPECT_EQ(expected.GetSubMesh(i).indexCount, actual.GetSubMesh(i).indexCount);
        EXPECT_EQ(expected.GetSubMesh(i).topology, actual.GetSubMesh(i).topology);
        EXPECT_EQ(expected.GetSubMesh(i).localAABB.extents, actual.GetSubMesh(i).localAABB.extents);
    }
    ASSERT_EQ(expected.GetBindPoses().size(), actual.GetBindPoses().size());
    EXPECT_EQ(5.0f, actual.GetBindPoses()[0].Get(0, 3));
    EXPECT_EQ(7u, actual.GetRootBoneNameHash());
    EXPECT_EQ(expected.GetBounds().center, actual.GetBounds().center);
}

// The plain read and the converting read of what the writer wrote. (The
// test writer's big-endian form reverses only what the type tree describes,
// not the vertex and index blocks: the swapped reads have their own fixture.)
template <class Check> void ExpectPlainAndConvertingReadsGiveBack(Mesh& written, Check&& check)
{
    {
        // These meshes live on the stack and end with their block, so they are not given to the
        // fixture's list of meshes to destroy.
        Mesh read(kMemBaseObjectId, kCreateAndRegister);
        const StoredReadResult result = ReadStored(read, WriteStored(written));
        EXPECT_FALSE(result.corrupted);
        EXPECT_TRUE(result.atEnd);
        check(read);
    }
    {
        SCOPED_TRACE("converting");
        Mesh read(kMemBaseObjectId, kCreateAndRegister);
        // The converting read goes through the type tree stored beside the data, so it can fail
        // where the plain read succeeds, for example on a field whose name or type differs between
        // the two.
        EXPECT_FALSE(ReadConverting(Store(written, false), read, false).outOfBounds);
        check(read);
    }
}

// An earlier form of the sub-mesh record, with a strip flag where the current one has a topology.
// The type string has to stay "SubMesh", the name of the record it is converted into, and the
// order of the TRANSFER lines is the stored order.
struct SubMeshVersion1
{
    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TRANSFER(firstByte);
        TRANSFER(indexCount);
        TRANSFER(isTriStrip);
        TRANSFER(firstVertex);
        TRANSFER(vertexCount);
        TRANSFER(localAABB);
    }
    // The first byte, index count and vertex count are nonzero so that a field lost in conversion
    // shows up as a zero.
    uint32_t firstByte = 6;
    uint32_t indexCount = 3;
    uint32_t isTriStrip = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 3;
    AABB localAABB{};
};

class MeshTransferTest : public MeshTest
{
protected:
    // Reads the bytes into a new mesh that the fixture will destroy. The stream must be used up
    // exactly, so a field that is read too short or too long fails here even when the mesh looks
    // right. The empty name is replaced by the one in the bytes.
    Mesh& Read(const std::vector<uint8_t>& bytes, uint32_t flags = kNoTransferInstructionFlags)
    {
        Mesh& mesh = Make("");
        const StoredReadResult result = ReadStored(mesh, bytes, flags);
        EXPECT_FALSE(result.corrupted);
        EXPECT_TRUE(result.atEnd);
        return mesh;
    }
};
}  // namespace

TEST_F(MeshTransferTest, PlainMeshComesBackThroughEveryReadKind)
{
    Mesh& written = Make("Plain");
    MakeTwoTriangles(written);
    ExpectPlainAndConvertingReadsGiveBack(written, [&](Mesh& read) { ExpectSameMesh(written, read); });

    const std::vector<uint8_t> bytes = WriteStored(written);
    // Guards the step back of 8 bytes below, which would leave the vector if the stream were
    // shorter.
    ASSERT_GE(bytes.size(), 8u);
    // The stream ends with the two baked collision fields. Each is empty and so takes just its
    // 4-byte length of zero, which gives 8 zero bytes; the baked collision test cuts off these
    // same 8 bytes.
    const std::vector<uint8_t> tail(bytes.end() - 8, bytes.end());
    EXPECT_EQ(std::vector<uint8_t>(8, 0), tail);
}

TEST_F(MeshTransferTest, CompressedMeshWritesEmptyRawFieldsUnlessKeptRaw)
{
    Mesh& written = Make("Compressed");
    MakeTwoTriangles(written);
    written.SetMeshCompression(2);
    const std::vector<uint8_t> compressed = WriteStored(written);
    // The cloning flag keeps the raw fields although the mesh asks for compression, so the two
    // streams differ in form and not just in size.
    const std::vector<uint8_t> raw = WriteStored(written, kTransferCloning);
    EXPECT_LT(compressed.size(), raw.size());

    Mesh& fromCompressed = Read(compressed);
    EXPECT_EQ(2, fromCompressed.GetMeshCompression());
    EXPECT_EQ(4, fromCompressed.GetVertexCount());
    EXPECT_EQ(written.GetIndexBuffer().size(), fromCompressed.GetIndexBuffer().size());
    std::vector<Vector3f> positions(4);
    fromCompressed.GetVertices(positions.data());
    // Compression rounds positions, so corner 2, at (1, 1, 0), is compared with a tolerance and
    // not for equality.
    EXPECT_NEAR(1.0f, positions[2].y, 1e-4f);

    // The raw form read by a transfer that does not keep raw data: the
    // empty compressed record is decoded into an empty mesh.
    Mesh& fromRaw = Read(raw, kTransferCloning);
    // Byte equality holds here because the cloning flag was given on both the write and the read,
    // and no value went through the rounding of the compressed form.
    ExpectSameMesh(written, fromRaw);

    // A stream holding a compressed mesh has empty raw fields: reading it
    // as raw gives no vertices and no indices.
    Mesh& rawView = Read(compressed, kTransferCloning);
    EXPECT_EQ(0, rawView.GetVertexCount());
    EXPECT_EQ(0u, rawView.GetIndexCount());

    // Nothing of the compressed branch is swapped: every read kind decodes it.
    ExpectEveryReadKindGivesBack(written, [&](Mesh& read) {
        EXPECT_EQ(4, read.GetVertexCount());
        EXPECT_EQ(6u, read.GetIndexCount());
    });
}

TEST_F(MeshTransferTest, ColoursEndTheWriteInDeviceOrder)
{
    Mesh& written = Make("Coloured");
    MakeTwoTriangles(written);
    // All 16 components differ, so a reordering within a colour cannot go unnoticed: the third
    // colour must come back with red 9, not the 11 it holds as blue.
    const ColorRGBA32 colors[4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    written.SetColors32(colors, 4);
    written.ApplyDeviceColorOrder(true);
    // The flag is compared with its own earlier value: a write may reorder colours for storage,
    // but must leave the mesh as it found it.
    const bool before = written.GetColorsInDeviceOrder();
    const std::vector<uint8_t> bytes = WriteStored(written);
    EXPECT_EQ(before, written.GetColorsInDeviceOrder());
    Mesh& read = Read(bytes);
    std::vector<ColorRGBA32> out(4);
    read.GetColors32(out.data());
    EXPECT_EQ(9, out[2].r);
}

TEST_F(MeshTransferTest, SwappedReadReversesIndicesAndVertexComponents)
{
    Mesh& written = Make("BigEndian");
    const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    written.SetVertices(positions, 3);
    const uint16_t triangle[] = {0, 1, 2};
    written.SetTriangles(triangle, 3, 0);
    // The big-endian file's index bytes 00 00 00 01 00 02 and its floats.
    written.SwapIndexByteOrder();
    // The stored-data accessor is const, so the cast is needed to swap the floats in place. From
    // here until the write, the mesh holds values that are meaningless to normal use.
    const_cast<VertexData&>(written.GetVertexData()).SwapByteOrder();
    // Index 1 is stored as 01 00 on a little-endian host and becomes 00 01 after the swap, which
    // puts the 1 in byte 3.
    EXPECT_EQ(1, written.GetIndexBuffer()[3]);
    const StoredForm form = Store(written, true);
    Mesh& read = Make("");
    const StoredReadResult result = ReadStored<SwappedBinaryReadTransfer>(
        read, std::vector<uint8_t>(form.bytes.begin(), form.bytes.end()), kTransferSwapByteOrder);
    EXPECT_FALSE(result.corrupted);
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(read.GetIndexBuffer().data());
    // Without the swap on reading, index 1 would come out as 256 and index 2 as 512.
    EXPECT_EQ(1, indices[1]);
    EXPECT_EQ(2, indices[2]);
    std::vector<Vector3f> out(3);
    read.GetVertices(out.data());
    EXPECT_EQ(Vector3f(1, 1, 0), out[2]);

    Mesh& converted = Make("");
    // The converting read has its own path for the blocks and must reverse them as well, so the
    // same form is read a second time through it.
    EXPECT_FALSE(ReadConverting(form, converted, true).outOfBounds);
    EXPECT_EQ(2, reinterpret_cast<const uint16_t*>(converted.GetIndexBuffer().data())[2]);
}

TEST_F(MeshTransferTest, OldestLayoutBecomesOneStreamWithDefaultsBeyondShortArrays)
{
    // The old layout is turned into the current one by registered converters. They are global, so
    // the test clears them again at its end.
    RegisterAllConverters();
    OldestMeshLayout old;
    old.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    old.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // Two entries for four vertices: the short array covers vertices 0 and 1, and the rest must
    // get zeros.
    old.uv = {{0.25f, 0.5f}, {0.75f, 1.0f}};
    Mesh& mesh = Make("");
    EXPECT_FALSE(Convert(old, mesh, false).outOfBounds);
    const VertexData& data = mesh.GetVertexData();
    EXPECT_EQ(MeshChannelBit(kMeshChannelPosition) | MeshChannelBit(kMeshChannelNormal) |
                  MeshChannelBit(kMeshChannelUV0),
              data.GetChannelMask());
    // One interleaved stream: 12 bytes of position, 12 of normal and 8 of UV make 32 for each
    // vertex.
    EXPECT_EQ(32u, data.GetChannelStride(kMeshChannelUV0));
    EXPECT_EQ(0, data.GetChannel(kMeshChannelUV0).stream);
    EXPECT_EQ(kChannelFormatFloat32, data.GetChannel(kMeshChannelNormal).format);
    // Filled with -1 so that the four expected zeros prove that something was written for vertices
    // 2 and 3.
    std::vector<float> uv(8, -1.0f);
    mesh.GetUv(0, uv.data(), 2);
    EXPECT_EQ((std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 0, 0, 0, 0}), uv);

    OldestMeshLayout skinned = old;
    // One skin entry per vertex makes the mesh skinned. Positions and normals then stay in stream
    // 0, while the UVs move to stream 1.
    skinned.skin.resize(4);
    Mesh& split = Make("");
    EXPECT_FALSE(Convert(skinned, split, true).outOfBounds);
    EXPECT_EQ(0, split.GetVertexData().GetChannel(kMeshChannelNormal).stream);
    EXPECT_EQ(1, split.GetVertexData().GetChannel(kMeshChannelUV0).stream);
    EXPECT_EQ(4u, split.GetBoneWeights().size());
    // The checks above are EXPECTs, which do not leave the test, so a failure still gets here and
    // the converters do not leak into later tests.
    ClearConverters();
}

TEST(MeshSubRecords, VersionOneSubMeshTakesItsTopologyFromTheStripFlag)
{
    // The flag counts as set for any nonzero value, which is why 5 is tried and not 1.
    for (uint32_t isTriStrip : {5u, 0u})
    {
        SCOPED_TRACE(isTriStrip);
        SubMeshVersion1 old;
        old.isTriStrip = isTriStrip;
        Mesh::SubMesh current;
        EXPECT_FALSE(Convert(old, current, false).outOfBounds);
        EXPECT_EQ(isTriStrip != 0 ? kMeshTopologyTriangleStrip : kMeshTopologyTriangles, current.topology);
        EXPECT_EQ(6u, current.firstByte);
        EXPECT_EQ(3u, current.vertexCount);
    }
}

TEST(MeshSubRecords, StoredSizes)
{
    std::vector<MeshBlendShape> shapes(2);
    // A 4-byte count is followed by two shapes of 12 bytes each, 28 in all.
    EXPECT_EQ(4u + 2 * 12, WriteStoredWith([&](BinaryWriteTransfer& t) { t.Transfer(shapes, "shapes"); }).size());
    MeshBlendShapeChannel channel;
    channel.name = "ab";
    // The name takes 8 bytes: a 4-byte length, two characters and two bytes of padding. The other
    // fields take the remaining 12.
    EXPECT_EQ(20u, WriteStored(channel).size());
    PackedBitVector vector;
    vector.data.resize_initialized(3, 0);
    StoredPackedBitVector<PackedBitVectorShape::kFloats> floats{vector};
    // The 3 data bytes take 8 with their length and one byte of padding. The float shape stores 8
    // bytes more than the integer shape below, 24 against 16, for the same vector.
    EXPECT_EQ(24u, WriteStored(floats).size());
    StoredPackedBitVector<PackedBitVectorShape::kInts> ints{vector};
    EXPECT_EQ(16u, WriteStored(ints).size());
    Mesh::SubMesh subMesh;
    // Five 4-byte numbers and a 24-byte bounding box make 44. A field added to the in-memory
    // record must not change this size, or existing data would be misread.
    EXPECT_EQ(44u, WriteStored(subMesh).size());
    BoneWeight weight;
    EXPECT_EQ(32u, WriteStoredWith([&](BinaryWriteTransfer& t) { t.Transfer(weight, "w"); }).size());
}

TEST(MeshSubRecords, MatrixIsStoredRowByRow)
{
    std::vector<uint8_t> bytes;
    for (int i = 1; i <= 16; ++i)
    {
        const float value = static_cast<float>(i);
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + 4);
    }
    Matrix4x4f matrix;
    StoredWindow window(bytes);
    BinaryReadTransfer transfer(kNoTransferInstructionFlags, kMemBaseObjectId);
    window.Attach(transfer);
    transfer.Transfer(matrix, "m");
    EXPECT_TRUE(window.Detach(transfer));
    EXPECT_EQ(1.0f, matrix.m_Data[0]);
    // The values 1 to 16 are stored by rows, while m_Data runs down the columns. The second stored
    // value belongs to row 0, column 1, which is m_Data[4]; the fifth belongs to row 1, column 0,
    // which is m_Data[1].
    EXPECT_EQ(2.0f, matrix.m_Data[4]);
    EXPECT_EQ(5.0f, matrix.m_Data[1]);
}

TEST_F(MeshTransferTest, BakedConvexBytesMakeOneCollisionMeshWhenPhysicsIsPresent)
{
    Mesh& written = Make("Baked");
    MakeTwoTriangles(written);
    std::vector<uint8_t> bytes = WriteStored(written);
    // The two empty baked fields become 3 convex bytes (padded) and none.
    bytes.resize(bytes.size() - 8);
    // Length 3 in little-endian order, the three bytes, one byte of padding up to a multiple of
    // four, then length 0 for the second field: 12 bytes replacing 8.
    const uint8_t baked[] = {3, 0, 0, 0, 0xA, 0xB, 0xC, 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), std::begin(baked), std::end(baked));

    // Read once before a physics module is installed: the baked bytes must still be consumed to
    // the end of the stream, which Read checks.
    Read(bytes);
    RecordingPhysics physics;
    SetIPhysics(&physics);
    Mesh& withPhysics = Read(bytes);
    EXPECT_EQ(1u, physics.CountCalls(RecordingPhysics::CallKind::kCreateFromBaked));
    ASSERT_EQ(1u, physics.bakedBytes.size());
    EXPECT_EQ((std::vector<uint8_t>{0xA, 0xB, 0xC}), physics.bakedBytes[0]);
    EXPECT_TRUE(physics.calls[0].convex);
    EXPECT_EQ(physics.calls[0].kitMesh, withPhysics.GetConvexCollisionMesh());
    // Destroyed by hand while the recorder is still installed, so that the release call reaches
    // it. The fixture looks meshes up by ID and skips this one later.
    DestroySingleObject(&withPhysics);
    EXPECT_EQ(1u, physics.CountCalls(RecordingPhysics::CallKind::kReleaseConvex));
    // The recorder is a local object, so the global pointer to it has to be cleared before the
    // test returns.
    SetIPhysics(nullptr);
}

TEST_F(MeshTransferTest, LoadCompletionRefusesRecordsReachingOutsideTheMesh)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because none of the lambdas in the table captures
        // anything.
        void (*damage)(Mesh&);
        const char* message;
    };
    // Each entry breaks one limit of the two-triangle mesh. For example, 9 indices starting at
    // byte 6 would end at index 3 + 9 = 12 in a buffer of 6, and byte 7 falls in the middle of a
    // 16-bit index.
    const Case cases[] = {
        {"odd first byte", [](Mesh& m) { const_cast<Mesh::SubMesh&>(m.GetSubMesh(1)).firstByte = 7; }, "sub-mesh 1"},
        {"indices past the buffer", [](Mesh& m) { const_cast<Mesh::SubMesh&>(m.GetSubMesh(1)).indexCount = 9; },
         "sub-mesh 1"},
        {"unknown topology", [](Mesh& m) { const_cast<Mesh::SubMesh&>(m.GetSubMesh(0)).topology = 6; }, "sub-mesh 0"},
        {"vertices past the count", [](Mesh& m) { const_cast<Mesh::SubMesh&>(m.GetSubMesh(0)).vertexCount = 9; },
         "sub-mesh 0"},
        {"blend-shape vertex past the count",
         [](Mesh& m) {
             BlendShapeVertex vertex;
             // With four vertices the valid indices are 0 to 3, so 4 is the first one outside.
             vertex.index = 4;
             m.GetBlendShapeData().vertices.push_back(vertex);
         },
         "blend shapes"},
        {"shape past its vertices",
         [](Mesh& m) {
             MeshBlendShape shape;
             // The list of blend-shape vertices is empty, so a shape claiming even one vertex
             // reaches past it.
             shape.vertexCount = 1;
             m.GetBlendShapeData().shapes.push_back(shape);
         },
         "blend shapes"},
        {"channel frames past the shapes",
         [](Mesh& m) {
             MeshBlendShapeChannel channel;
             channel.frameIndex = 0;
             // Frame 0 does not exist either, since no shape has been added.
             channel.frameCount = 1;
             m.GetBlendShapeData().channels.push_back(channel);
         },
         "blend shapes"},
        {"bone weights for another vertex count",
         [](Mesh& m) {
             const BoneWeight weights[4] = {};
             m.SetBoneWeights(weights, 4);
             // Past the editing checks, as a file can.
             VertexData& data = const_cast<VertexData&>(m.GetVertexData());
             StreamMaskTable streams;
             ChannelFormatTable formats;
             // The streams and formats are fetched before the resize and passed back in, so the
             // vertex count goes from 4 to 5 while the layout stays the same and the weights
             // remain at 4.
             data.GetStreamMasks(streams);
             data.GetChannelFormats(formats);
             data.Resize(5, 0, 0, streams, formats);
         },
         "bone weights"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh& written = Make("Damaged");
        MakeTwoTriangles(written);
        c.damage(written);
        // The damage must survive the write and the read unnoticed: Read expects no corruption,
        // because the limits are checked at load completion and not during the transfer.
        Mesh& read = Read(WriteStored(written));
        // Opened after the read, so the count covers just the messages from AwakeFromLoad.
        LogCapture log;
        read.AwakeFromLoad(kAwakeFromLoad);
        EXPECT_EQ(1u, log.Count("Mesh 'Damaged'"));
        EXPECT_TRUE(log.Contains(c.message));
        for (int i = 0; i < read.GetSubMeshCount(); ++i)
        {
            const Mesh::SubMesh& subMesh = read.GetSubMesh(i);
            // The byte offset is halved to get an index position. After the repair each sub-mesh
            // must end inside the buffer, whatever was wrong before.
            EXPECT_LE(subMesh.firstByte / 2 + subMesh.indexCount, read.GetIndexCount());
        }
        EXPECT_TRUE(read.GetBoneWeights().empty() ||
                    read.GetBoneWeights().size() == static_cast<size_t>(read.GetVertexCount()));
        // A second completion must stay silent, which shows that the first one repaired the mesh
        // and did not merely report it.
        LogCapture quiet;
        read.AwakeFromLoad(kAwakeFromLoad);
        EXPECT_EQ(0u, quiet.Count("Mesh 'Damaged'"));
    }
}
