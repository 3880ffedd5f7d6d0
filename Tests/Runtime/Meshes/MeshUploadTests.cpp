// A mesh on a recording device: strips and quads uploaded after the mesh's
// own indices with their draw ranges, vertex and index uploads following
// their own dirty flags, formats the device cannot read converted, the CPU
// copy dropped only for meshes nobody reads, the stream set with a second
// mesh and its limit, and a device that keeps the shared data a while.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Runs mesh uploads against a device that counts calls and keeps buffer contents, so the tests can
// compare uploaded bytes, draw ranges and upload counts. The fixture installs the device and saves
// the global capabilities, which single tests change before they upload. Shared mesh data passes
// from the mesh to the device, which gives it back at once or at the end of the frame. Meshes must
// therefore go first at the end of a test, then the held data, and the device last.
const Vector3f kSquare[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};

// Counts uploads and, when asked, keeps the shared data it is handed until
// the next frame's end.
class UploadDevice : public RecordingDevice
{
public:
    void UpdateVertexBuffer(VertexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode, size_t bytes,
                            const void* data, int flags) override
    {
        // Counted and then forwarded, because the recording base class keeps the bytes that
        // Indices later reads back.
        ++vertexUploads;
        RecordingDevice::UpdateVertexBuffer(buffer, usage, mode, bytes, data, flags);
    }
    void UpdateIndexBuffer(IndexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode, size_t bytes,
                           const void* data, int flags) override
    {
        ++indexUploads;
        RecordingDevice::UpdateIndexBuffer(buffer, usage, mode, bytes, data, flags);
    }
    void SetVertexBufferName(VertexBuffer*, const char* name) override { lastName = name; }
    // The device receives a reference it must give up exactly once: here, or in EndFrame when it
    // has been asked to hold the data.
    void ReleaseSharedMeshData(ThreadSharedObject* data) override
    {
        ++releases;
        if (holdForAFrame)
            held.push_back(data);
        else
            data->Release();
    }
    void EndFrame() override
    {
        for (ThreadSharedObject* data : held)
            data->Release();
        // Emptied after the releases so that a later EndFrame does not release the same data
        // twice.
        held.clear();
    }
    static std::vector<uint16_t> Indices(const IndexBuffer* buffer)
    {
        const std::vector<uint8_t> bytes = BufferBytes(buffer);
        const auto* first = reinterpret_cast<const uint16_t*>(bytes.data());
        // The bytes are a local copy, so the indices are copied out before it goes away. Two bytes
        // make one index, which suits 16-bit index buffers.
        return std::vector<uint16_t>(first, first + bytes.size() / 2);
    }

    int vertexUploads = 0;
    int indexUploads = 0;
    int releases = 0;
    bool holdForAFrame = false;
    std::string lastName;
    std::vector<ThreadSharedObject*> held;
};

class MeshUpload : public MeshTest
{
protected:
    // The capabilities are copied before the constructor body changes them, so the destructor can
    // put back the values that other tests expect.
    MeshUpload() : m_Device(LabelNewObject<UploadDevice>(kMemGfxDeviceId)), m_SavedCaps(GetDeviceCaps())
    {
        SetGfxDevice(m_Device);
        GetDeviceCaps().defaultChannelMask = 0xFF;
    }
    ~MeshUpload() override
    {
        // The base fixture also destroys its meshes, but its destructor runs after this one, when
        // the device has been removed. They are destroyed here while the device can still take
        // back their buffers, and the list is then cleared.
        for (int32_t id : m_Made)
        {
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        }
        m_Made.clear();
        // Releases whatever the device still holds from a test that asked it to wait.
        m_Device->EndFrame();
        SetGfxDevice(nullptr);
        GetDeviceCaps() = m_SavedCaps;
    }

    Mesh& MakeSquare(const char* name)
    {
        Mesh& mesh = Make(name);
        mesh.SetVertices(kSquare, 4);
        return mesh;
    }

    UploadDevice* m_Device;
    DeviceCaps m_SavedCaps;
};

TEST_F(MeshUpload, QuadsFollowTheMeshsIndicesAsTrianglesAndDrawThroughThem)
{
    Mesh& mesh = MakeSquare("Panel");
    mesh.SetSubMeshCount(3, true);
    const uint32_t triangle[] = {0, 1, 2};
    const uint32_t quads[] = {0, 1, 2, 3, 3, 2, 1, 0};
    // Two indices are too few for a triangle, so this strip has nothing to convert.
    const uint32_t shortStrip[] = {0, 1};
    ASSERT_TRUE(mesh.SetTriangles(triangle, 3, 0));
    ASSERT_TRUE(mesh.SetTriangles(quads, 8, 1, kMeshTopologyQuads));
    ASSERT_TRUE(mesh.SetTriangles(shortStrip, 2, 2, kMeshTopologyTriangleStrip));
    mesh.UploadMeshData(false);
    // The first 13 entries are the mesh's own indices, 3 + 8 + 2. The 12 that follow are the two
    // quads as triangles: 0 1 2 3 becomes 0 1 2 and 0 2 3, and 3 2 1 0 becomes 3 2 1 and 3 1 0.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 0, 1, 2, 0, 2, 3, 3, 2, 1, 3, 1, 0}),
              UploadDevice::Indices(mesh.GetDeviceIndexBuffer()));
    const DrawBuffersRange range = mesh.GetSubMeshDrawRange(1, false);
    EXPECT_EQ(kMeshTopologyTriangles, range.topology);
    // The converted triangles start after 13 indices of 2 bytes each, at byte 26.
    EXPECT_EQ(26u, range.firstIndexByte);
    EXPECT_EQ(12u, range.indexCount);
    // Passing true gives the range with its original topology, so the quads remain available
    // beside their triangles.
    EXPECT_EQ(kMeshTopologyQuads, mesh.GetSubMeshDrawRange(1, true).topology);
    EXPECT_EQ(0u, mesh.GetSubMesh(2).convertedIndexCount);
    EXPECT_EQ(kMeshTopologyTriangleStrip, mesh.GetSubMeshDrawRange(2, false).topology);
    EXPECT_EQ("Panel", m_Device->lastName);
    EXPECT_EQ(1, m_Device->releases);
}

TEST_F(MeshUpload, NewColoursReuploadTheVerticesOnly)
{
    Mesh& mesh = MakeSquare("Coloured");
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    mesh.SetTriangles(triangles, 6, 0);
    mesh.UploadMeshData(false);
    // Taken after the first upload, so that just the work caused by the new colours is measured.
    const int vertexUploads = m_Device->vertexUploads;
    const int indexUploads = m_Device->indexUploads;
    const ColorRGBA32 colors[] = {ColorRGBA32(1, 2, 3, 4), ColorRGBA32(1, 2, 3, 4), ColorRGBA32(1, 2, 3, 4),
                                  ColorRGBA32(1, 2, 3, 4)};
    mesh.SetColors32(colors, 4);
    VertexStreamSet set;
    // Asking for the streams is enough to bring the device's vertices up to date; no second
    // UploadMeshData is needed.
    ASSERT_TRUE(mesh.GetVertexStreams(set, mesh.GetChannelMask(), nullptr, 0));
    EXPECT_EQ(vertexUploads + 1, m_Device->vertexUploads);
    EXPECT_EQ(indexUploads, m_Device->indexUploads);
}

TEST_F(MeshUpload, HalfFloatNormalsBecomeFloatsOnlyWithoutTheCapability)
{
    for (const bool halfFloats : {false, true})
    {
        GetDeviceCaps().hasVertexHalfFloat = halfFloats;
        Mesh& mesh = MakeSquare("Half");
        ChannelFormatTable formats;
        // Starts from the defaults so that the normal is the one channel whose format differs.
        std::copy(std::begin(kDefaultChannelFormats), std::end(kDefaultChannelFormats), formats);
        formats[kMeshChannelNormal] = {kChannelFormatFloat16, 4};
        const uint32_t normal = MeshChannelBit(kMeshChannelNormal);
        mesh.ResizeVerticesWithFormats(4, mesh.GetChannelMask() | normal, normal, formats);
        mesh.UploadMeshData(false);
        const ChannelInfo& stored = mesh.GetVertexData().GetChannel(kMeshChannelNormal);
        // Without the capability the four half floats become three floats, the usual form of a
        // normal; with it, format and dimension are left alone.
        EXPECT_EQ(halfFloats ? kChannelFormatFloat16 : kChannelFormatFloat32, stored.format) << halfFloats;
        EXPECT_EQ(halfFloats ? 4 : 3, stored.dimension) << halfFloats;
    }
}

TEST_F(MeshUpload, OnlyANonReadableMeshWithoutBoneWeightsDropsItsCopy)
{
    Mesh& plain = MakeSquare("Plain");
    plain.UploadMeshData(true);
    // The CPU copy is gone, but the vertex count stays known and the device buffer stays filled,
    // so the mesh can still be drawn.
    EXPECT_EQ(nullptr, plain.GetVertexData().GetDataPtr());
    EXPECT_EQ(4, plain.GetVertexCount());
    EXPECT_NE(nullptr, plain.GetDeviceVertexBuffer(0));

    Mesh& skinned = MakeSquare("Skinned");
    BoneWeight weights[4];
    skinned.SetBoneWeights(weights, 4);
    skinned.UploadMeshData(true);
    // Bone weights keep the vertices in memory even though the mesh was uploaded as non-readable.
    EXPECT_NE(nullptr, skinned.GetVertexData().GetDataPtr());
    // A request for 3 gets no buffer although this mesh has weights; the request for 2 below gets
    // none because that mesh has no weights at all.
    EXPECT_EQ(nullptr, skinned.GetSkinWeightBuffer(3));
    Mesh& unskinned = MakeSquare("Unskinned");
    EXPECT_EQ(nullptr, unskinned.GetSkinWeightBuffer(2));
}

TEST_F(MeshUpload, ASecondMeshWithoutBuffersAddsNoSecondFormat)
{
    Mesh& mesh = MakeSquare("First");
    const uint32_t triangles[] = {0, 1, 2};
    mesh.SetTriangles(triangles, 3, 0);
    Mesh& empty = Make("Second");
    VertexStreamSet set;
    ASSERT_TRUE(mesh.GetVertexStreams(set, Mesh::kPositionChannelMask, &empty, 0));
    EXPECT_EQ(1, set.streamCount);
    // The second mesh has no vertices and so must not lead to another cached declaration.
    EXPECT_EQ(1u, mesh.GetVertexFormat()->GetCachedDeclarationCount());
    EXPECT_NE(nullptr, set.declaration);

    // Three streams put in by the caller leave room for no more than one.
    VertexStreamSet full;
    full.streamCount = 3;
    LogCapture log;
    EXPECT_FALSE(mesh.GetVertexStreams(
        full, Mesh::kPositionChannelMask | MeshChannelBit(kMeshChannelNormal) | MeshChannelBit(kMeshChannelColor),
        nullptr, 2));
    // A refused request empties the set, including the three streams the caller had counted in it,
    // so a caller cannot go on with a partial set.
    EXPECT_EQ(0, full.streamCount);
    EXPECT_EQ(1u, log.Count("more than 4 vertex streams"));
}

TEST_F(MeshUpload, AnEditWhileTheDeviceHoldsTheDataMakesItPrivate)
{
    m_Device->holdForAFrame = true;
    Mesh& mesh = MakeSquare("Held");
    mesh.UploadMeshData(false);
    ASSERT_EQ(1u, m_Device->held.size());
    // Points into data that the device's reference keeps alive until EndFrame, so it must not be
    // used after that call.
    const auto* held = static_cast<const SharedMeshData*>(m_Device->held[0]);
    const Vector3f moved[] = {Vector3f(7, 7, 7), Vector3f(7, 7, 7), Vector3f(7, 7, 7), Vector3f(7, 7, 7)};
    mesh.SetVertices(moved, 4);
    Vector3f kept;
    std::memcpy(&kept, held->m_VertexData.GetChannelPointer(kMeshChannelPosition), sizeof(kept));
    // The edit has to work on a private copy. Had it written into the shared block, the first
    // position would now read (7, 7, 7).
    EXPECT_EQ(Vector3f(0, 0, 0), kept);
    m_Device->EndFrame();
}
}  // namespace
