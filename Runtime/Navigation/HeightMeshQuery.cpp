// Ground heights from height meshes (their node tree walked in order) and
// from terrains through the terrain module.
#include "Runtime/Navigation/HeightMeshQuery.h"

#include <cmath>
#include <limits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"

namespace
{
// Finds the ground beneath a point and writes its height back. AdjustHeight lifts the point into a
// probe, asks SampleHeightMeshes and SampleTerrains for the highest ground below it, and chooses
// between the two answers. Height meshes are tested by clipping their triangles to a square column
// around the probe. Init has to set the lift and column size first, and SetSurface registers data
// by pointer, so the lists must neither move nor die while their entry exists.
constexpr float kMinimumSampleRadius = 0.001f;
// Cutting a convex polygon with a plane adds at most one vertex, so a triangle cut by the column's
// four sides has at most 7.
constexpr int kMaxClippedVerts = 3 + 4;

struct Column
{
    float minX, maxX, minZ, maxZ;
    float probeY;
};

// Besides the overlap in x and z, the box has to start no higher than the probe and reach at least
// to best; a box wholly below the ground already found cannot improve it.
bool BoxOverlapsColumn(const Vector3f& min, const Vector3f& max, const Column& column, float best)
{
    return column.minX <= max.x && column.maxX >= min.x && column.minZ <= max.z && column.maxZ >= min.z &&
           min.y <= column.probeY && best <= max.y;
}

// Keeps the side where sign * (v[axis] - offset) >= 0.
int ClipByPlane(const Vector3f* in, int count, int axis, float sign, float offset, Vector3f* out)
{
    int written = 0;
    // The index j trails i and starts at the last vertex, so the closing edge is handled like the
    // others.
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        // Indexes from x, so axis 0 is x and axis 2 is z; this relies on the three floats of
        // Vector3f lying in a row.
        const float di = sign * ((&in[i].x)[axis] - offset);
        const float dj = sign * ((&in[j].x)[axis] - offset);
        if ((di >= 0.0f) != (dj >= 0.0f))
        {
            // One distance is negative and the other is not, so the divisor cannot be zero. With
            // dj = -1 and di = 3, t is 0.25, a quarter of the way from j to i.
            const float t = dj / (dj - di);
            out[written++] = Vector3f(in[j].x + t * (in[i].x - in[j].x), in[j].y + t * (in[i].y - in[j].y),
                                      in[j].z + t * (in[i].z - in[j].z));
        }
        if (di >= 0.0f)
            out[written++] = in[i];
    }
    return written;
}

// The highest point of the triangle's part inside the column; false when
// fewer than three vertices are left.
bool TriangleTopInColumn(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Column& column, float& top)
{
    // The two buffers take turns as input and output, because ClipByPlane cannot write over the
    // vertices it is still reading.
    Vector3f first[kMaxClippedVerts] = {a, b, c};
    Vector3f second[kMaxClippedVerts];
    int count = ClipByPlane(first, 3, 0, 1.0f, column.minX, second);
    if (count < 3)
        return false;
    count = ClipByPlane(second, count, 0, -1.0f, column.maxX, first);
    if (count < 3)
        return false;
    count = ClipByPlane(first, count, 2, 1.0f, column.minZ, second);
    if (count < 3)
        return false;
    count = ClipByPlane(second, count, 2, -1.0f, column.maxZ, first);
    if (count < 3)
        return false;
    // The clipped part is flat, so its highest point is one of its vertices. On a slope this is
    // the height at the uphill side of the column, not at its centre.
    top = first[0].y;
    for (int i = 1; i < count; ++i)
        top = std::fmax(top, first[i].y);
    return true;
}

// Reads indices without range checks and relies on HeightMeshDataFault having passed the mesh in
// SetSurface. A triangle whose top inside the column is at or above the probe is passed over as a
// whole.
void OfferTriangle(const HeightMeshData& mesh, int triangle, const Column& column, float& best)
{
    const int32_t* index = mesh.m_Indices.data() + 3 * static_cast<size_t>(triangle);
    float top = 0.0f;
    if (TriangleTopInColumn(mesh.m_Vertices[index[0]], mesh.m_Vertices[index[1]], mesh.m_Vertices[index[2]], column,
                            top) &&
        best < top && top < column.probeY)
        best = top;
}

void SampleHeightMesh(const HeightMeshData& mesh, const Column& column, float& best)
{
    const Vector3f min = mesh.m_Bounds.center - mesh.m_Bounds.extents;
    const Vector3f max = mesh.m_Bounds.center + mesh.m_Bounds.extents;
    if (!BoxOverlapsColumn(min, max, column, best))
        return;
    const int triangles = static_cast<int>(mesh.m_Indices.size() / 3);
    // Without a tree each triangle is tried in turn.
    if (mesh.m_Nodes.empty())
    {
        for (int k = 0; k < triangles; ++k)
            OfferTriangle(mesh, k, column, best);
        return;
    }
    const int nodeCount = static_cast<int>(mesh.m_Nodes.size());
    // Nodes are stored parent first, so the walk needs no stack. As best rises, later boxes fail
    // the overlap test sooner.
    for (int node = 0; node < nodeCount;)
    {
        const HeightMeshBVNode& current = mesh.m_Nodes[node];
        const bool overlaps = BoxOverlapsColumn(current.min, current.max, column, best);
        const bool leaf = current.i >= 0;
        if (leaf && overlaps)
        {
            for (int k = current.i; k < current.i + current.n; ++k)
                OfferTriangle(mesh, k, column, best);
        }
        // An inner node that misses holds the negated size of its subtree: i = -5 at node 2
        // continues at node 7. An overlapping node leads on to its first child, and a leaf to
        // whatever follows it.
        node += (overlaps || leaf) ? 1 : -current.i;
    }
}

}  // namespace

// Returns a string literal that needs no freeing; callers test whether its first character is the
// terminator.
const char* HeightMeshDataFault(const HeightMeshData& mesh)
{
    for (const Vector3f& vertex : mesh.m_Vertices)
    {
        if (!IsFinite(vertex))
            return "a vertex is not finite";
    }
    if (!IsFinite(mesh.m_Bounds.center) || !IsFinite(mesh.m_Bounds.extents))
        return "its bounds are not finite";
    // Has to hold before the indices are divided into triangles below.
    if (mesh.m_Indices.size() % 3 != 0)
        return "its index count is not a multiple of 3";
    const int64_t vertexCount = static_cast<int64_t>(mesh.m_Vertices.size());
    for (int32_t index : mesh.m_Indices)
    {
        if (index < 0 || index >= vertexCount)
            return "an index lies outside its vertices";
    }
    const int64_t triangleCount = static_cast<int64_t>(mesh.m_Indices.size() / 3);
    const int64_t nodeCount = static_cast<int64_t>(mesh.m_Nodes.size());
    for (int64_t k = 0; k < nodeCount; ++k)
    {
        const HeightMeshBVNode& node = mesh.m_Nodes[static_cast<size_t>(k)];
        if (!IsFinite(node.min) || !IsFinite(node.max))
            return "a node's box is not finite";
        // The sum is formed in 64 bits so that large values cannot wrap past the check. An inner
        // node has a negative i and therefore moves the walk forward; a skip that lands exactly on
        // nodeCount is allowed, as it ends the walk.
        if (node.i >= 0)
        {
            if (node.n < 0 || static_cast<int64_t>(node.i) + node.n > triangleCount)
                return "a leaf's triangles lie outside its triangles";
        }
        else if (k - static_cast<int64_t>(node.i) > nodeCount)
            return "a node skips past the node array";
    }
    return "";
}

void HeightMeshQuery::Init(float lift, float cellSize)
{
    m_Lift = lift;
    // A NaN cell size fails the comparison and also gets the minimum.
    m_SampleRadius = cellSize > kMinimumSampleRadius ? cellSize : kMinimumSampleRadius;
}

void HeightMeshQuery::SetSurface(uint32_t surfaceId, const std::vector<HeightMeshData>& heightMeshes,
                                 const std::vector<HeightmapData>& heightmaps, const char* assetName)
{
    if (heightMeshes.empty() && heightmaps.empty())
        return;
    Surface surface{{}, &heightmaps};
    for (size_t k = 0; k < heightMeshes.size(); ++k)
    {
        const char* fault = HeightMeshDataFault(heightMeshes[k]);
        // A faulty mesh costs just itself; the remaining meshes and the heightmaps are still
        // registered.
        if (*fault != '\0')
        {
            LogError(FormatString("Loading NavMesh height mesh #%i of '%s' failed - %s. The height mesh is left out.",
                                  static_cast<int>(k), assetName, fault)
                         .c_str());
            continue;
        }
        // Points at the caller's element, so growing or reassigning that vector while the surface
        // is registered would leave the pointer dangling.
        surface.heightMeshes.push_back(&heightMeshes[k]);
    }
    m_Surfaces[surfaceId] = std::move(surface);
}

void HeightMeshQuery::RemoveSurface(uint32_t surfaceId) { m_Surfaces.erase(surfaceId); }

int HeightMeshQuery::HeightMeshCount(uint32_t surfaceId) const
{
    const auto found = m_Surfaces.find(surfaceId);
    return found == m_Surfaces.end() ? 0 : static_cast<int>(found->second.heightMeshes.size());
}

bool HeightMeshQuery::AdjustHeight(Vector3f& position) const
{
    if (m_Surfaces.empty())
        return false;
    // The lift lets ground slightly above the position count. At y = 2 with a lift of 0.5, ground
    // at 2.3 is found and ground at 2.6 is not.
    const Vector3f probe(position.x, position.y + m_Lift, position.z);
    float meshHeight = 0.0f, terrainHeight = 0.0f;
    const bool onMesh = SampleHeightMeshes(probe, meshHeight);
    const bool onTerrain = SampleTerrains(probe, terrainHeight);
    // Both heights are below the probe, so the nearer one is also the higher one; on a tie the
    // terrain is used.
    if (onMesh && onTerrain)
        position.y = std::fabs(probe.y - meshHeight) < std::fabs(probe.y - terrainHeight) ? meshHeight : terrainHeight;
    else if (onMesh)
        position.y = meshHeight;
    else if (onTerrain)
        position.y = terrainHeight;
    else
        return false;
    return true;
}

bool HeightMeshQuery::SampleHeightMeshes(const Vector3f& probe, float& height) const
{
    const float r = m_SampleRadius;
    // The radius reaches out to each side, so the column is twice as wide as m_SampleRadius.
    const Column column{probe.x - r, probe.x + r, probe.z - r, probe.z + r, probe.y};
    // Infinity marks that nothing was found. The value is shared by the meshes of every surface,
    // so ground found in one also rules out lower boxes in the next.
    float best = -std::numeric_limits<float>::infinity();
    for (const auto& [surfaceId, surface] : m_Surfaces)
    {
        for (const HeightMeshData* mesh : surface.heightMeshes)
            SampleHeightMesh(*mesh, column, best);
    }
    height = best;
    return best > -std::numeric_limits<float>::infinity();
}

bool HeightMeshQuery::SampleTerrains(const Vector3f& probe, float& height) const
{
    ITerrainManager* terrains = GetITerrainManager();
    // Without the terrain module only height meshes can supply ground.
    if (terrains == nullptr)
        return false;
    float best = -std::numeric_limits<float>::infinity();
    for (const auto& [surfaceId, surface] : m_Surfaces)
    {
        for (const HeightmapData& heightmap : *surface.heightmaps)
        {
            float sampled = 0.0f;
            Object* terrainData = InstanceIDToObject(heightmap.terrainData.GetInstanceID());
            // The result is tested first, so sampled is compared only after a successful call.
            // Terrains are asked about the probe point itself, not about the column used for
            // meshes.
            if (terrains->GetTerrainHeight(terrainData, heightmap.position, probe, sampled) && best < sampled &&
                sampled < probe.y)
                best = sampled;
        }
    }
    height = best;
    return best > -std::numeric_limits<float>::infinity();
}
