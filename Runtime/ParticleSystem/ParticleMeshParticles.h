// Mesh particles: every particle drawn as a copy of one of up to four
// meshes, moved, turned and scaled by the particle, written in batches that
// 16-bit indices can address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Numerics/Vector4.h"

class Mesh;
class ParticleBuffer;

// A batch's vertices must stay addressable by 16-bit indices.
constexpr uint32_t kMaxMeshBatchVertices = 65535;
// A batch takes no further particle once its indices passed this.
constexpr uint32_t kMaxMeshBatchIndicesBeforeParticle = 31999;
constexpr int kMaxParticleMeshes = 4;

// Normal-tangent masks the mesh writers take: none, normals, normals and tangents.
constexpr uint32_t kMeshParticleNoNormals = 0;
constexpr uint32_t kMeshParticleNormals = 2;
constexpr uint32_t kMeshParticleNormalsAndTangents = 130;

// The first sub-mesh's indices as a triangle list (a strip converted,
// counted from the sub-mesh's base vertex); false, with out empty, for
// other topologies.
bool ReadSubMeshTriangles(const Mesh& mesh, std::vector<uint16_t>& out);

// One usable mesh's vertices, read for a draw: absent channels hold zeros
// (colours white); texture coordinates are two floats a vertex.
struct ParticleMeshSource
{
    uint32_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector4f> tangents;
    std::vector<ColorRGBA32> colors;
    std::vector<float> uvs[4];

    // Reads the channels the requested mask names (texture coordinates
    // below uvCount); indices are the renderer's cached triangle list.
    void Read(const Mesh& mesh, uint32_t requestedMask, int uvCount, const uint16_t* triangles, uint32_t count);
};

// Where the channels of a written vertex lie.
struct MeshParticleLayout
{
    uint32_t channelMask = 0;
    uint32_t stride = 0;
    uint32_t offsets[8] = {};
    int uvCount = 0;
};

// The vertex layout of the output mask in the default channel formats.
MeshParticleLayout MakeMeshParticleLayout(uint32_t channelMask, int uvCount);

// The mesh (of meshCount) a particle of this seed is drawn with.
int ChooseParticleMesh(uint32_t randomSeed, int meshCount);

struct MeshBatch
{
    size_t end = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};

// The batch starting at particle first (of count), meshOf naming each
// particle's mesh: particles are added while the vertices stay within
// kMaxMeshBatchVertices and the indices had not passed
// kMaxMeshBatchIndicesBeforeParticle before the particle. end == first
// when the first particle alone does not fit: the draw ends there.
MeshBatch PlanMeshBatch(const uint8_t* meshOf, size_t first, size_t count, const ParticleMeshSource* meshes);

// Writes one particle's copy of the mesh at out in the layout. R is the
// particle's translation-rotation matrix, size its drawn size. False, with
// the error logged and nothing written, for a normal-tangent mask the
// writers do not take.
bool WriteMeshParticleVertices(uint32_t normalTangentMask, const MeshParticleLayout& layout,
                               const ParticleMeshSource& mesh, const Matrix4x4f& rotation, float size,
                               ColorRGBA32 color, uint8_t* out);

// The particle's translation-rotation matrix: turned by its rotation about
// its axis ((0, 1, 0) when it has none or a near-zero one).
Matrix4x4f MeshParticleMatrix(const ParticleBuffer& particles, size_t i);
