// Building the shape's mesh copy and choosing points on it.
#include "Runtime/ParticleSystem/Modules/ShapeMeshCache.h"

#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/ParticleSystem/ParticleMeshParticles.h"

namespace
{
// Copies a mesh's vertices and its first sub-mesh's triangles into plain arrays, then answers
// random picks from that copy. Build fills the vertices, triangles, total area and box together;
// SampleVertex takes one vertex as it is, while SampleSurface turns random numbers into corner
// weights, lets PickTriangle choose by area and Blend mix the corners. The sampling methods index
// the arrays without a test, so IsEmpty must be false before they are called.
constexpr ColorRGBA32 kOpaqueWhite(255, 255, 255, 255);

bool HasChannel(const Mesh& mesh, int channel) { return (mesh.GetChannelMask() & (1u << channel)) != 0; }

ColorRGBAf ToFloat(ColorRGBA32 c)
{
    constexpr float kByte = 1.0f / 255.0f;
    return ColorRGBAf{c.r * kByte, c.g * kByte, c.b * kByte, c.a * kByte};
}
}  // namespace

void ShapeMeshCache::Clear()
{
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    m_Low = m_High = Vector3f(0, 0, 0);
}

bool ShapeMeshCache::Build(const Mesh& mesh)
{
    // Clearing first is what leaves the cache empty when the read below fails.
    Clear();
    std::vector<uint16_t> list;
    if (!ReadSubMeshTriangles(mesh, list))
        return false;
    const Mesh::SubMesh& subMesh = mesh.GetSubMesh(0);
    const int vertexCount = mesh.GetVertexCount();
    // The defaults stand when the mesh lacks a channel: zero normals, and white, which leaves a
    // tinted colour as it was.
    std::vector<Vector3f> positions(vertexCount), normals(vertexCount, Vector3f(0, 0, 0));
    std::vector<ColorRGBA32> colors(vertexCount, kOpaqueWhite);
    mesh.GetVertices(positions.data());
    if (HasChannel(mesh, kShaderChannelNormal))
        mesh.GetNormals(normals.data());
    if (HasChannel(mesh, kShaderChannelColor))
        mesh.GetColors32(colors.data());
    m_Vertices.resize(vertexCount);
    for (int i = 0; i < vertexCount; ++i)
        m_Vertices[i] = Vertex{positions[i], normals[i], colors[i]};

    // The sub-mesh's indices count from its base vertex, as its draw does.
    const uint64_t base = subMesh.baseVertex;
    // In 64 bits a base of 65530 plus an index of 10 stays 65540 and fails the test; 16 bits would
    // wrap it to vertex 4.
    const uint64_t count = static_cast<uint64_t>(std::max(vertexCount, 0));
    size_t skipped = 0;
    for (size_t k = 0; k + 2 < list.size(); k += 3)
    {
        const uint64_t a = base + list[k], b = base + list[k + 1], c = base + list[k + 2];
        if (a >= count || b >= count || c >= count)
        {
            ++skipped;
            continue;
        }
        const float area = 0.5f * Magnitude(Cross(positions[b] - positions[a], positions[c] - positions[a]));
        // Below the vertex count, which a mesh keeps within 16 bits.
        m_Triangles.push_back(
            Triangle{area, {static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c)}});
    }
    if (skipped > 0)
        LogWarning("A particle system's shape mesh names vertices it does not have; those triangles emit nothing");
    // Largest first lets PickTriangle's walk tend to end early, and the stable sort keeps equal
    // areas in mesh order.
    std::stable_sort(m_Triangles.begin(), m_Triangles.end(),
                     [](const Triangle& x, const Triangle& y) { return x.area > y.area; });
    // Summed in the order PickTriangle adds them, so its running sum ends on this same total.
    for (const Triangle& triangle : m_Triangles)
        m_TotalArea += triangle.area;
    // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from
    // it.
    if (vertexCount > 0)
        m_Low = m_High = positions[0];
    for (const Vector3f& p : positions)
    {
        m_Low = Vector3f(std::min(m_Low.x, p.x), std::min(m_Low.y, p.y), std::min(m_Low.z, p.z));
        m_High = Vector3f(std::max(m_High.x, p.x), std::max(m_High.y, p.y), std::max(m_High.z, p.z));
    }
    return true;
}

ShapeMeshCache::Point ShapeMeshCache::SampleVertex(uint32_t bits) const
{
    const Vertex& vertex = m_Vertices[bits % m_Vertices.size()];
    return Point{vertex.position, vertex.normal, vertex.color};
}

const ShapeMeshCache::Triangle& ShapeMeshCache::PickTriangle(float u0) const
{
    // With u0 in [0, 1) the target is above zero and at most the total. For areas 6, 3 and 1, u0 =
    // 0.25 gives 7.5: the sum 6 falls short and 9 reaches it, so the second triangle is taken.
    const float target = (1.0f - u0) * m_TotalArea;
    float sum = 0.0f;
    for (const Triangle& triangle : m_Triangles)
    {
        sum += triangle.area;
        if (sum >= target)
            return triangle;
    }
    return m_Triangles[0];
}

ShapeMeshCache::Point ShapeMeshCache::Blend(const Triangle& triangle, float b1, float b2, float b3) const
{
    const Vertex& v1 = m_Vertices[triangle.indices[0]];
    const Vertex& v2 = m_Vertices[triangle.indices[1]];
    const Vertex& v3 = m_Vertices[triangle.indices[2]];
    const ColorRGBAf c1 = ToFloat(v1.color), c2 = ToFloat(v2.color), c3 = ToFloat(v3.color);
    const ColorRGBAf color{c1.r * b1 + c2.r * b2 + c3.r * b3, c1.g * b1 + c2.g * b2 + c3.g * b3,
                           c1.b * b1 + c2.b * b2 + c3.b * b3, c1.a * b1 + c2.a * b2 + c3.a * b3};
    return Point{v1.position * b1 + v2.position * b2 + v3.position * b3,
                 v1.normal * b1 + v2.normal * b2 + v3.normal * b3, color.ToRGBA32()};
}

ShapeMeshCache::Point ShapeMeshCache::SampleSurface(float u0, float u1, float u2, const uint32_t* edgeBits) const
{
    float b1 = u1, b2 = u2;
    // Folds the far half of the unit square back onto the triangle: 0.8 and 0.6 become 0.2 and
    // 0.4, leaving b3 = 0.4 where it would have been -0.4.
    if (b1 + b2 > 1.0f)
    {
        b1 = 1.0f - b1;
        b2 = 1.0f - b2;
    }
    float b3 = 1.0f - b1 - b2;
    // An edge point is never on the edge from the first to the second vertex.
    if (edgeBits != nullptr && (*edgeBits & 1u) != 0)
    {
        // Shares the second corner's weight between the others, so the sum stays 1: (0.2, 0.4,
        // 0.4) becomes (0.4, 0, 0.6).
        b1 += b2 / 2.0f;
        b3 += b2 / 2.0f;
        b2 = 0.0f;
    }
    else if (edgeBits != nullptr)
    {
        b2 += b1 / 2.0f;
        b3 += b1 / 2.0f;
        b1 = 0.0f;
    }
    return Blend(PickTriangle(u0), b1, b2, b3);
}
