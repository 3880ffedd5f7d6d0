// Reading particle meshes, planning their batches and writing their copies.
#include "Runtime/ParticleSystem/ParticleMeshParticles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/VertexFormat/MeshGeometry.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/ParticleSystem/ParticleBuffer.h"
#include "Runtime/ParticleSystem/ParticleRandom.h"
#include "Runtime/Support/TriangleStrips.h"

namespace
{
// Turns particles into copied mesh vertices for batched drawing. ReadSubMeshTriangles produces a
// triangle list of the kind ParticleMeshSource::Read refers to, and MakeMeshParticleLayout fixes
// where each channel goes in the output. ChooseParticleMesh maps a seed to a mesh, PlanMeshBatch
// sizes a run of particles from such choices, and WriteMeshParticleVertices writes one copy per
// call with a matrix like the one MeshParticleMatrix builds. Indices are only counted here, not
// written.
constexpr uint32_t kMeshChoiceOffset = 0xBC524E5F;
constexpr float kMinTurnAxisLength = 1e-5f;
constexpr int kUVComponents = 2;

uint32_t UVBit(int set) { return MeshChannelBit(kMeshChannelUV0 + set); }

void Put(uint8_t* vertex, uint32_t offset, const void* data, size_t bytes)
{
    std::memcpy(vertex + offset, data, bytes);
}

// One variant a normal-tangent mask, so the per-vertex loop tests nothing
// it knows up front.
template <uint32_t kMask>
void WriteCopy(const MeshParticleLayout& layout, const ParticleMeshSource& mesh, const Matrix4x4f& rotation, float size,
               ColorRGBA32 color, uint8_t* out)
{
    for (uint32_t v = 0; v < mesh.vertexCount; ++v, out += layout.stride)
    {
        // Size scales the mesh point before the matrix applies, so the particle's translation
        // stays unscaled.
        const Vector3f position = rotation.MultiplyPoint3(mesh.positions[v] * size);
        Put(out, layout.offsets[kMeshChannelPosition], &position, sizeof(position));
        if constexpr ((kMask & kMeshParticleNormals) != 0)
        {
            // Size is left out because it scales evenly: turning alone gives the right direction
            // and keeps the length.
            const Vector3f normal = rotation.MultiplyVector3(mesh.normals[v]);
            Put(out, layout.offsets[kMeshChannelNormal], &normal, sizeof(normal));
        }
        const ColorRGBA32 meshColor = mesh.colors[v];
        // The added 1 makes white neutral: 200 * 256 >> 8 is 200 again, while a mesh value of 128
        // gives 200 * 129 >> 8 = 100.
        const ColorRGBA32 tinted(static_cast<uint8_t>((color.r * (meshColor.r + 1)) >> 8),
                                 static_cast<uint8_t>((color.g * (meshColor.g + 1)) >> 8),
                                 static_cast<uint8_t>((color.b * (meshColor.b + 1)) >> 8),
                                 static_cast<uint8_t>((color.a * (meshColor.a + 1)) >> 8));
        Put(out, layout.offsets[kMeshChannelColor], &tinted, sizeof(tinted));
        for (int k = 0; k < layout.uvCount; ++k)
            Put(out, layout.offsets[kMeshChannelUV0 + k], &mesh.uvs[k][kUVComponents * v],
                kUVComponents * sizeof(float));
        if constexpr (kMask == kMeshParticleNormalsAndTangents)
        {
            const Vector4f& t = mesh.tangents[v];
            const Vector3f turned = rotation.MultiplyVector3(Vector3f(t.x, t.y, t.z));
            // The w of a tangent is the bitangent's sign, not a direction, so it passes through
            // unturned.
            const Vector4f tangent(turned.x, turned.y, turned.z, t.w);
            Put(out, layout.offsets[kMeshChannelTangent], &tangent, sizeof(tangent));
        }
    }
}
}  // namespace

bool ReadSubMeshTriangles(const Mesh& mesh, std::vector<uint16_t>& out)
{
    out.clear();
    if (mesh.GetSubMeshCount() == 0)
        return false;
    const Mesh::SubMesh& subMesh = mesh.GetSubMesh(0);
    const uint16_t* indices = mesh.GetSubMeshIndexData(0);
    // Without index data the count is 0, so a triangle-list sub-mesh still returns true, with an
    // empty list.
    const int count = indices != nullptr ? static_cast<int>(subMesh.indexCount) : 0;
    // A trailing partial triangle is dropped: 8 indices keep 6.
    if (subMesh.topology == kMeshTopologyTriangles)
        out.assign(indices, indices + count - count % 3);
    else if (subMesh.topology == kMeshTopologyTriangleStrip)
    {
        out.resize(3 * static_cast<size_t>(CountTrianglesInStrip(indices, count)));
        ConvertStripToTriangles(indices, count, out.data());
    }
    else
        return false;
    return true;
}

void ParticleMeshSource::Read(const Mesh& mesh, uint32_t requestedMask, int uvCount, const uint16_t* triangles,
                              uint32_t count)
{
    MOXEL_ASSERT(uvCount >= 0 && uvCount <= 4);
    vertexCount = static_cast<uint32_t>(std::max(mesh.GetVertexCount(), 0));
    // Only the pointer is kept, so the caller's list must outlive the use of this source.
    indices = triangles;
    indexCount = count;
    const uint32_t present = mesh.GetChannelMask();
    positions.assign(vertexCount, Vector3f(0, 0, 0));
    mesh.GetVertices(positions.data());
    normals.assign(vertexCount, Vector3f(0, 0, 0));
    // A request for tangents alone also reads the normals.
    if ((present & MeshChannelBit(kMeshChannelNormal)) != 0 &&
        (requestedMask & (MeshChannelBit(kMeshChannelNormal) | MeshChannelBit(kMeshChannelTangent))) != 0)
        mesh.GetNormals(normals.data());
    tangents.assign(vertexCount, Vector4f(0, 0, 0, 0));
    if ((present & requestedMask & MeshChannelBit(kMeshChannelTangent)) != 0)
        mesh.GetTangents(tangents.data());
    // Colours are read whatever the mask asks, since WriteCopy tints every vertex by them.
    colors.assign(vertexCount, ColorRGBA32(255, 255, 255, 255));
    if ((present & MeshChannelBit(kMeshChannelColor)) != 0)
        mesh.GetColors32(colors.data());
    for (int k = 0; k < 4; ++k)
    {
        // Sets below uvCount hold zeros even when absent or not requested, because WriteCopy
        // copies its layout's uvCount sets unchecked; that count must not exceed the one given
        // here.
        uvs[k].assign(k < uvCount ? kUVComponents * static_cast<size_t>(vertexCount) : 0, 0.0f);
        if (k < uvCount && (present & requestedMask & UVBit(k)) != 0)
            mesh.GetUv(k, uvs[k].data(), kUVComponents);
    }
}

MeshParticleLayout MakeMeshParticleLayout(uint32_t channelMask, int uvCount)
{
    MeshParticleLayout layout;
    layout.channelMask = channelMask;
    layout.uvCount = uvCount;
    const VertexChannelsLayout& channels =
        GetMeshVertexFormatManager().GetVertexFormatForChannels(channelMask)->GetLayout();
    for (int c = 0; c < kMeshChannelCount; ++c)
    {
        if (!channels.channels[c].IsValid())
            continue;
        layout.offsets[c] = channels.channels[c].offset;
        // The stride is the furthest channel end: 12 bytes at offset 0 and 4 at offset 12 give 16.
        layout.stride = std::max(layout.stride, layout.offsets[c] + channels.channels[c].GetByteSize());
    }
    return layout;
}

int ChooseParticleMesh(uint32_t randomSeed, int meshCount)
{
    MOXEL_ASSERT(meshCount > 0 && meshCount <= kMaxParticleMeshes);
    const float r = ParticleRandom01(randomSeed, kMeshChoiceOffset);
    // Splits [0, 1] into meshCount equal parts. Both ends are inclusive, so a shared edge goes to
    // the lower mesh: of four, r = 0.6 picks 2 and r = 0.25 picks 0.
    for (int j = 0; j < meshCount; ++j)
        if (static_cast<float>(j) / meshCount <= r && r <= static_cast<float>(j + 1) / meshCount)
            return j;
    return 0;
}

MeshBatch PlanMeshBatch(const uint8_t* meshOf, size_t first, size_t count, const ParticleMeshSource* meshes)
{
    MeshBatch batch{first, 0, 0};
    // Indices are tested before a particle is added, so the last one may overshoot: with 20000
    // indices each, two particles fit and the batch ends at 40000. Vertices are tested with the
    // particle included, so their limit is never passed that way.
    while (batch.end < count && batch.indexCount <= kMaxMeshBatchIndicesBeforeParticle)
    {
        const ParticleMeshSource& mesh = meshes[meshOf[batch.end]];
        if (batch.vertexCount + mesh.vertexCount > kMaxMeshBatchVertices)
            break;
        batch.vertexCount += mesh.vertexCount;
        batch.indexCount += mesh.indexCount;
        ++batch.end;
    }
    return batch;
}

// Picks the WriteCopy variant for the mask; a tangent bit without the normal bit (128) is refused.
// The caller provides layout.stride * mesh.vertexCount bytes at out, and the layout must contain
// each channel written, as an absent one has offset 0 and would overwrite what lies there.
bool WriteMeshParticleVertices(uint32_t normalTangentMask, const MeshParticleLayout& layout,
                               const ParticleMeshSource& mesh, const Matrix4x4f& rotation, float size,
                               ColorRGBA32 color, uint8_t* out)
{
    switch (normalTangentMask)
    {
        case kMeshParticleNoNormals:
            WriteCopy<kMeshParticleNoNormals>(layout, mesh, rotation, size, color, out);
            return true;
        case kMeshParticleNormals:
            WriteCopy<kMeshParticleNormals>(layout, mesh, rotation, size, color, out);
            return true;
        case kMeshParticleNormalsAndTangents:
            WriteCopy<kMeshParticleNormalsAndTangents>(layout, mesh, rotation, size, color, out);
            return true;
        default:
            LogError("Invalid normalTangentMask");
            return false;
    }
}

Matrix4x4f MeshParticleMatrix(const ParticleBuffer& particles, size_t i)
{
    Vector3f axis(0, 1, 0);
    if (const Vector3f* axes = particles.rotationAxis())
    {
        const float length = Magnitude(axes[i]);
        // The quaternion below needs a unit axis, and dividing by a near-zero length would give a
        // meaningless one.
        if (length > kMinTurnAxisLength)
            axis = axes[i] / length;
    }
    // A quaternion takes half the angle, in radians: a rotation of pi about (0, 1, 0) gives (0, 1,
    // 0, 0).
    const float half = 0.5f * particles.rotation[i];
    const float s = std::sin(half);
    const Quaternionf turn(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
    Matrix4x4f matrix;
    matrix.SetTR(particles.position[i], turn);
    return matrix;
}
