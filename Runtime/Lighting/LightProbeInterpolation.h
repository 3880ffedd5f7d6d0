// The light probes' tetrahedral decomposition and the lighting at a point:
// the walk from the caller's cached tetrahedron to the one holding the
// point, its corner weights (beyond the hull, in an outer cell whose hull
// face moves along the hull rays), and the blend of the corner probes.
// Data read from files is checked once, after loading, before any query.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Numerics/SphericalHarmonicsL2.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Support/Hash128.h"

// Three affine rows, element (r, c) at e[r][c].
struct Matrix3x4f
{
    float e[3][4] = {};
};

struct Tetrahedron
{
    // Corner probes; indices[3] negative marks an outer cell: -1 cubic, other values quadratic.
    int32_t indices[4] = {};
    // neighbors[i] lies across the face opposite corner i.
    int32_t neighbors[4] = {};
    Matrix3x4f matrix;
};

// A run of probes baked together, found by its hash.
struct ProbeSetIndex
{
    Hash128 m_Hash;
    int32_t m_Offset = 0;
    int32_t m_Size = 0;
};

struct LightProbeData
{
    std::vector<Tetrahedron> tetrahedra;
    // Per probe; used for the probes on the hull.
    std::vector<Vector3f> hullRays;
    std::vector<ProbeSetIndex> probeSets;
    std::vector<Vector3f> positions;
    // Hash -> index into probeSets for the sets outside the decomposition;
    // ascending by hash as baked, kept in stored order when read.
    std::vector<std::pair<Hash128, int32_t>> nonTetrahedralizedProbeSetIndexMap;
};

// The corner indices and neighbours are in range, only indices[3] may be
// negative, and every outer corner has a hull ray.
bool IsLightProbeDataValid(const LightProbeData& data);

// The probes' coefficients: baked, and the realtime L0 and L1 terms when a
// buffer of 12 floats per probe is attached.
class LightProbeCoefficients
{
public:
    std::vector<SphericalHarmonicsL2>& GetBaked() { return m_Baked; }
    const std::vector<SphericalHarmonicsL2>& GetBaked() const { return m_Baked; }
    // Attached only when it holds one entry per probe; false otherwise.
    bool SetDynamicBuffer(const float* entries, size_t entryCount, size_t probeCount);
    const float* GetDynamicBuffer() const { return m_Dynamic; }
    // Zero past the end of the baked coefficients; the realtime terms times `scale` added.
    void GetProbeCoefficients(int index, float scale, SphericalHarmonicsL2& out) const;

private:
    std::vector<SphericalHarmonicsL2> m_Baked;
    const float* m_Dynamic = nullptr;
    size_t m_DynamicCount = 0;
};

// The walk from `tetrahedron` (restarted at 0 when out of range); leaves
// the tetrahedron whose weights it computed last.
void GetLightProbeInterpolationWeights(const LightProbeData& data, const Vector3f& position, int& tetrahedron,
                                       float weights[4]);
void GetOuterTetrahedronWeights(const LightProbeData& data, const Tetrahedron& cell, const Vector3f& position,
                                float weights[4]);
void InterpolateLightProbeCoefficients(const LightProbeData& data, const LightProbeCoefficients& coefficients,
                                       int tetrahedron, const float weights[4], float scale, SphericalHarmonicsL2& out);
// Always writes `out` (zero without tetrahedra or probes, the cached index then -1).
void GetInterpolatedLightProbe(const LightProbeData& data, const LightProbeCoefficients& coefficients,
                               const Vector3f& position, int& tetrahedron, SphericalHarmonicsL2& out, float scale);
