// Collision-mesh cooking: the memory stream, the extraction of a mesh's
// welded triangles with its error messages, and the cook itself.
#include "Runtime/Physics/CollisionMeshCooking.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/WeldVertices.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/ObjectOperations/GameObjectQueries.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Support/Stripifier.h"

namespace
{
// Small writes grow the owned bytes by this much; larger ones by twice the write.
constexpr size_t kStreamGrowth = 4096;
constexpr uint16_t kHullVertexLimit = 256;
constexpr physx::PxReal kConvexEdgeThreshold = 0.001f;
constexpr const char* kTopologyNames[] = {"Triangles", "TriangleStrip", "Quads", "Lines", "LineStrip", "Points"};
// The table is indexed by the topology value, so its entries must stay in the order of the
// kMeshTopology constants. This check catches a changed count of kinds, not a changed order.
static_assert(std::size(kTopologyNames) == kMeshTopologyPoints + 1);

// The value comes from mesh data and may be anything, so one outside the table yields a fixed text
// and never indexes past either end.
const char* TopologyName(int32_t topology)
{
    return topology >= 0 && topology <= kMeshTopologyPoints ? kTopologyNames[topology] : "Unknown type";
}

// Puts the mesh's description after the message, and its instance ID into the log call so that the
// entry is tied to the mesh.
void ReportMeshError(const Mesh& mesh, const TempString& message)
{
    const TempString text = message + " " + DescribeMesh(mesh);
    LogError(text.c_str(), 0, mesh.GetInstanceID());
}

// Grows the array by count and copies into the new tail only, so the triangles of earlier
// sub-meshes stay in front. With a count of 0 the copy is skipped, because an empty vector may
// hand in a null source.
void AppendIndices(DynamicArray<uint16_t>& indices, const uint16_t* source, size_t count)
{
    const size_t start = indices.size();
    indices.resize_uninitialized(start + count);
    if (count != 0)
        std::memcpy(indices.data() + start, source, count * sizeof(uint16_t));
}

// Each 16-bit index is widened to int for the comparison, so a vertex count above 65535 is not cut
// short. An empty range passes.
bool IndicesBelow(const uint16_t* indices, uint32_t count, int vertexCount)
{
    return std::all_of(indices, indices + count, [vertexCount](uint16_t index) { return index < vertexCount; });
}
}  // namespace

MemoryStream::MemoryStream() : m_Owned(kMemFileId) {}

MemoryStream::MemoryStream(const void* data, size_t size)
    : m_Owned(kMemFileId), m_Data(static_cast<const uint8_t*>(data)), m_Length(size), m_IsOwned(false)
{}

// Appends at the written length; a stream over given bytes takes nothing and returns 0. From an
// empty stream without capacity, a write of 100 bytes reserves 4096 and one of 10000 bytes
// reserves 20000, so a run of small cooker writes seldom reallocates.
physx::PxU32 MemoryStream::write(const void* source, physx::PxU32 count)
{
    MOXEL_ASSERT_MSG(m_IsOwned, "only an owned memory stream is written");
    if (!m_IsOwned)
        return 0;
    const size_t needed = m_Length + count;
    if (needed > m_Owned.capacity())
        m_Owned.reserve(m_Owned.capacity() + std::max<size_t>(count < kStreamGrowth ? kStreamGrowth : 2 * size_t(count),
                                                              needed - m_Owned.capacity()));
    m_Owned.resize_uninitialized(needed);
    if (count != 0)
        std::memcpy(m_Owned.data() + m_Length, source, count);
    // Growing may move the bytes, so m_Data is taken again after each write. A pointer got from
    // GetData before a write must not be used after it.
    m_Length = needed;
    m_Data = m_Owned.data();
    return count;
}

// Hands out what is left when less than count remains: with length 10 and position 8, a read of 4
// copies 2 bytes, returns 2 and leaves the position at 10. The next read returns 0.
physx::PxU32 MemoryStream::read(void* dest, physx::PxU32 count)
{
    const size_t available = m_Length - std::min(m_ReadPosition, m_Length);
    const size_t taken = std::min<size_t>(count, available);
    if (taken != 0)
        std::memcpy(dest, m_Data + m_ReadPosition, taken);
    m_ReadPosition += taken;
    return static_cast<physx::PxU32>(taken);
}

// An offset past the end lands on the end, which keeps the read position within the length.
void MemoryStream::seek(physx::PxU32 offset) { m_ReadPosition = std::min<size_t>(offset, m_Length); }

TempString DescribeMeshAsset(const Mesh& mesh)
{
    return FormatTempString(", Mesh asset path \"\" Mesh name \"%s\"", mesh.GetName());
}

TempString DescribeMesh(const Mesh& mesh)
{
    const Object* owner = InstanceIDToObject(mesh.GetOwnerInstanceID());
    TempString text = owner != nullptr ? DescribeHierarchyPath(*owner) : TempString();
    return text + DescribeMeshAsset(mesh);
}

// Copies all positions first, then checks and appends one sub-mesh after another, and welds last,
// when the index list is complete. A failure part way leaves the outputs partly filled, so callers
// must drop them when the result is false.
bool ExtractCollisionData(Mesh& mesh, DynamicArray<Vector3f>& vertices, DynamicArray<uint16_t>& indices,
                          DynamicArray<uint16_t>& remap)
{
    const int vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    if (mesh.GetVertexData().GetDataPtr() == nullptr)
    {
        ReportMeshError(mesh, "CollisionMeshData couldn't be created because the mesh has been marked as "
                              "non-accessible.");
        return false;
    }
    vertices.resize_uninitialized(static_cast<size_t>(vertexCount));
    mesh.GetVertices(vertices.data());
    indices.clear();
    std::vector<uint16_t> stripTriangles;
    for (int subMesh = 0; subMesh < mesh.GetSubMeshCount(); ++subMesh)
    {
        const Mesh::SubMesh& record = mesh.GetSubMesh(subMesh);
        const uint16_t* data = mesh.GetSubMeshIndexData(subMesh);
        // firstByte is a byte offset while the mesh's count is in indices, hence the division. If
        // an index takes 2 bytes, a firstByte of 12 with 30 indices needs a mesh of at least 36.
        // This must come before the range check below, which reads the data.
        const bool fits =
            data != nullptr && record.firstByte / Mesh::kBytesPerIndex + record.indexCount <= mesh.GetIndexCount();
        const unsigned number = static_cast<unsigned>(subMesh);
        if (!fits)
        {
            ReportMeshError(mesh, FormatTempString("Failed getting triangles. Submesh %u has no indices.", number));
            return false;
        }
        if (record.topology != kMeshTopologyTriangles && record.topology != kMeshTopologyTriangleStrip)
        {
            TempString message = FormatTempString(
                "Failed to extract collision data: Submesh %u uses unsupported primitive type \"%s\". Please use "
                "either \"%s\" or \"%s\".",
                number, TopologyName(record.topology), "TriangleStrip", "Triangles");
            if (record.topology == kMeshTopologyQuads)
                message += " Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings.";
            ReportMeshError(mesh, message);
            return false;
        }
        // The indices address the vertices array from here on, so a bad one has to be refused
        // before it is appended.
        if (!IndicesBelow(data, record.indexCount, vertexCount))
        {
            ReportMeshError(
                mesh, FormatTempString("Failed getting triangles. Submesh %u has an index out of range.", number));
            return false;
        }
        if (record.topology == kMeshTopologyTriangles)
        {
            // Leaves off one or two trailing indices that form no whole triangle: 32 indices
            // append 30. Otherwise every triangle of the next sub-mesh would start at the wrong
            // index.
            AppendIndices(indices, data, record.indexCount - record.indexCount % 3);
            continue;
        }
        // One buffer serves all strips; emptying it keeps triangles of an earlier strip from
        // carrying over.
        stripTriangles.clear();
        DestripifyTriangleStrip(data, static_cast<int>(record.indexCount), stripTriangles);
        AppendIndices(indices, stripTriangles.data(), stripTriangles.size());
    }
    // Fills the remap whether or not a position merged.
    WeldVertices(vertices, indices, remap);
    return true;
}

bool CookCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& scaleMatrix, int scaleFlags,
                       physx::PxOutputStream& stream)
{
    DynamicArray<Vector3f> vertices(kMemTempAllocId);
    DynamicArray<uint16_t> indices(kMemTempAllocId);
    DynamicArray<uint16_t> remap(kMemTempAllocId);
    if (!ExtractCollisionData(mesh, vertices, indices, remap))
        return false;
    // Tested after the extraction, so errors in the mesh are logged even when there is no cooker.
    if (gCooking == nullptr)
        return false;
    // Scales the temporary copy, after the weld, so the mesh itself stays as it is and positions
    // are merged at their unscaled size.
    if (scaleFlags != 0)
        for (Vector3f& vertex : vertices)
            vertex = scaleMatrix.MultiplyPoint3(vertex);
    physx::PxBoundedData points;
    points.count = static_cast<physx::PxU32>(vertices.size());
    points.stride = sizeof(Vector3f);
    points.data = vertices.data();
    if (convex)
    {
        // The hull is computed from the points alone; the extracted indices are not passed on.
        physx::PxConvexMeshDesc desc;
        desc.points = points;
        desc.flags = physx::PxConvexFlag::eCOMPUTE_CONVEX;
        desc.vertexLimit = kHullVertexLimit;
        return gCooking->cookConvexMesh(desc, stream);
    }
    physx::PxTriangleMeshDesc desc;
    desc.points = points;
    // Three 16-bit indices make a triangle, so 36 indices give 12 triangles at a stride of 6
    // bytes. The 16-bit flag below must match this element type.
    desc.triangles.count = static_cast<physx::PxU32>(indices.size() / 3);
    desc.triangles.stride = 3 * sizeof(uint16_t);
    desc.triangles.data = indices.data();
    desc.flags = physx::PxU32{physx::PxMeshFlag::e16_BIT_INDICES} |
                 ((scaleFlags & kScaleFlagMirrors) != 0 ? physx::PxU32{physx::PxMeshFlag::eFLIPNORMALS} : 0u);
    desc.convexEdgeThreshold = kConvexEdgeThreshold;
    return gCooking->cookTriangleMesh(desc, stream);
}
