/*
 * Finds the lighting at a point by walking a tetrahedral mesh of light probes and blending the
 * probes at the corners of the cell it ends in. A query clears its output, walks from the cell
 * index the caller kept, letting the corner weights choose the next neighbour, then sums the
 * weighted coefficients. The weights mean something only together with the cell index returned
 * beside them. The walk indexes cells and corners unchecked, so the data must have passed the
 * validity check first.
 */
#include "Runtime/Lighting/LightProbeInterpolation.h"

#include <cmath>

#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"

namespace
{
constexpr int kCubicOuterCell = -1;
constexpr float kQuadraticEpsilon = 1e-5f;
constexpr double kCubeRootExponent = 0.3333333333333333;
constexpr size_t kDynamicFloatsPerProbe = SphericalHarmonicsL2::kL1FloatCount;

bool InRange(int32_t index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

float EvaluateRow(const Matrix3x4f& m, int row, const Vector3f& p)
{
    return m.e[row][0] * p.x + m.e[row][1] * p.y + m.e[row][2] * p.z + m.e[row][3];
}

// pow gives NaN for a negative base with a fractional exponent, so the sign is taken out first: -8
// gives -2.
double CubeRoot(double value)
{
    return value > 0.0 ? std::pow(value, kCubeRootExponent) : -std::pow(-value, kCubeRootExponent);
}

// One real root of t^3 + a t^2 + b t + c.
float SolveCubic(float a, float b, float c)
{
    // Substituting t = s - A removes the square term and leaves s^3 + 3B s + 2D = 0. For t^3 - 8,
    // B is 0 and D is -4, so disc is 16, u is 8, w is 2 and the root is 2.
    const double A = a / 3.0;
    const double B = b / 3.0 - A * A;
    const double D = A * A * A - A * b / 2.0 + c / 2.0;
    const double disc = B * B * B + D * D;
    if (disc >= 0.0)
    {
        const double u = std::sqrt(disc) - D;
        // u = 0 only when B = 0, where the root is -A.
        if (u == 0.0)
            return static_cast<float>(-A);
        const double w = CubeRoot(u);
        return static_cast<float>(w - A - B / w);
    }
    // With three real roots B is negative, and D * D < q * q keeps the acos argument within -1..1.
    // A third of the angle is at most 60 degrees, so this is the largest root: t^3 - 3t gives 2
    // cos(30 degrees), about 1.73.
    const double q = std::sqrt(-B * B * B);
    const double r = std::pow(q, kCubeRootExponent);
    return static_cast<float>((r - B / r) * std::cos(std::acos(-D / q) / 3.0) - A);
}

// One root of a t^2 + b t + c; 0 when there is none.
float SolveQuadratic(float a, float b, float c)
{
    // A leading term near zero would make the division below blow up, so the equation is solved as
    // a linear one.
    if (std::fabs(a) < kQuadraticEpsilon)
        return std::fabs(b) > kQuadraticEpsilon ? -c / b : 0.0f;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f)
        return 0.0f;
    return (0.5f / a) * (std::sqrt(disc) - b);
}

void InnerWeights(const LightProbeData& data, const Tetrahedron& cell, const Vector3f& p, float weights[4])
{
    const Vector3f d = p - data.positions[static_cast<size_t>(cell.indices[3])];
    const Matrix3x4f& m = cell.matrix;
    weights[0] = m.e[0][0] * d.x + m.e[0][1] * d.y + m.e[0][2] * d.z;
    weights[1] = m.e[1][0] * d.x + m.e[1][1] * d.y + m.e[1][2] * d.z;
    weights[2] = m.e[2][0] * d.x + m.e[2][1] * d.y + m.e[2][2] * d.z;
    // Taking the last weight as the remainder makes the four sum to one. At corner 3 itself d is
    // zero and the weights are 0, 0, 0, 1.
    weights[3] = 1.0f - weights[0] - weights[1] - weights[2];
}

// The smallest weight names the corner the point lies farthest behind, so the walk leaves through
// the face opposite it: weights 0.5, -0.3, 0.6, 0.2 lead to neighbors[1]. Ties go to the later
// corner.
int NeighbourAcrossSmallest(const Tetrahedron& cell, const float w[4])
{
    if (w[0] < w[1] && w[0] < w[2] && w[0] < w[3])
        return cell.neighbors[0];
    if (w[1] < w[2] && w[1] < w[3])
        return cell.neighbors[1];
    if (w[2] < w[3])
        return cell.neighbors[2];
    return cell.neighbors[3];
}

}  // namespace

bool IsLightProbeDataValid(const LightProbeData& data)
{
    const size_t probes = data.positions.size();
    const size_t cells = data.tetrahedra.size();
    for (const Tetrahedron& cell : data.tetrahedra)
    {
        for (int i = 0; i < 3; ++i)
            if (!InRange(cell.indices[i], probes))
                return false;
        if (cell.indices[3] >= 0 && !InRange(cell.indices[3], probes))
            return false;
        // Outer cells need four neighbours in range too, because the walk can step out of them in
        // any direction.
        for (int32_t neighbour : cell.neighbors)
            if (!InRange(neighbour, cells))
                return false;
        if (cell.indices[3] < 0)
            for (int i = 0; i < 3; ++i)
                if (!InRange(cell.indices[i], data.hullRays.size()))
                    return false;
    }
    return true;
}

bool LightProbeCoefficients::SetDynamicBuffer(const float* entries, size_t entryCount, size_t probeCount)
{
    // A refused buffer leaves the one attached before in place, while null detaches it. Only the
    // pointer is kept, so the entries must outlive their use here.
    if (entries != nullptr && entryCount != probeCount)
        return false;
    m_Dynamic = entries;
    m_DynamicCount = entries != nullptr ? entryCount : 0;
    return true;
}

void LightProbeCoefficients::GetProbeCoefficients(int index, float scale, SphericalHarmonicsL2& out) const
{
    if (InRange(index, m_Baked.size()))
        out = m_Baked[static_cast<size_t>(index)];
    else
        out.SetZero();
    if (m_Dynamic != nullptr && InRange(index, m_DynamicCount))
        out.AddWeightedL1(m_Dynamic + static_cast<size_t>(index) * kDynamicFloatsPerProbe, scale);
}

void GetOuterTetrahedronWeights(const LightProbeData& data, const Tetrahedron& cell, const Vector3f& p,
                                float weights[4])
{
    const Vector3f v[3] = {data.positions[static_cast<size_t>(cell.indices[0])],
                           data.positions[static_cast<size_t>(cell.indices[1])],
                           data.positions[static_cast<size_t>(cell.indices[2])]};
    // A negative value means the point is on the inner side of the hull face. The weights then
    // make slot 3 the smallest, which sends the walk through neighbors[3], back across that face.
    const float side = Dot(p - v[0], Cross(v[2] - v[0], v[1] - v[0]));
    if (side < 0.0f)
    {
        weights[0] = weights[1] = weights[2] = 0.0f;
        weights[3] = -1.0f;
        return;
    }
    const float a = EvaluateRow(cell.matrix, 0, p);
    const float b = EvaluateRow(cell.matrix, 1, p);
    const float c = EvaluateRow(cell.matrix, 2, p);
    // t is how far the face's corners move along their hull rays before the barycentric weights
    // are taken on the moved triangle.
    const float t = cell.indices[3] == kCubicOuterCell ? SolveCubic(a, b, c) : SolveQuadratic(a, b, c);
    Vector3f moved[3];
    for (int i = 0; i < 3; ++i)
        moved[i] = v[i] + data.hullRays[static_cast<size_t>(cell.indices[i])] * t;
    const Vector3f barycentric = TriangleBarycentric(moved[0], moved[1], moved[2], p);
    weights[0] = barycentric.x;
    weights[1] = barycentric.y;
    weights[2] = barycentric.z;
    weights[3] = 0.0f;
}

void GetLightProbeInterpolationWeights(const LightProbeData& data, const Vector3f& position, int& tetrahedron,
                                       float weights[4])
{
    const int count = static_cast<int>(data.tetrahedra.size());
    int k = InRange(tetrahedron, data.tetrahedra.size()) ? tetrahedron : 0;
    int oneBefore = -1;
    int twoBefore = -1;
    int computed = k;
    for (int step = 0; step < count; ++step)
    {
        const Tetrahedron& cell = data.tetrahedra[static_cast<size_t>(k)];
        computed = k;
        if (cell.indices[3] >= 0)
            InnerWeights(data, cell, position, weights);
        else
            GetOuterTetrahedronWeights(data, cell, position, weights);
        if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f)
            break;
        // Rounding can make two adjacent cells each send the point to the other. In a walk 4, 7, 4
        // the third step finds twoBefore equal to 4 and stops, possibly with a negative weight
        // left.
        if (k == twoBefore)
            break;
        twoBefore = oneBefore;
        oneBefore = k;
        k = NeighbourAcrossSmallest(cell, weights);
    }
    // The weights belong to the last tetrahedron evaluated, not to a neighbour chosen after it.
    tetrahedron = computed;
}

void InterpolateLightProbeCoefficients(const LightProbeData& data, const LightProbeCoefficients& coefficients,
                                       int tetrahedron, const float weights[4], float scale, SphericalHarmonicsL2& out)
{
    const Tetrahedron& cell = data.tetrahedra[static_cast<size_t>(tetrahedron)];
    // An outer cell's fourth index is a marker, not a probe. The blend adds to `out`, so the
    // caller has to clear it first.
    const int corners = cell.indices[3] < 0 ? 3 : 4;
    SphericalHarmonicsL2 probe;
    for (int i = 0; i < corners; ++i)
    {
        coefficients.GetProbeCoefficients(cell.indices[i], scale, probe);
        out.AddWeighted(probe, weights[i]);
    }
    // Gamma space only: linear rendering and an unknown colour space (-1) keep the sum linear.
    if (QueryActiveColorSpace() == kActiveColorSpaceGamma)
        out.ConvertLinearToGamma();
}

void GetInterpolatedLightProbe(const LightProbeData& data, const LightProbeCoefficients& coefficients,
                               const Vector3f& position, int& tetrahedron, SphericalHarmonicsL2& out, float scale)
{
    out.SetZero();
    if (data.tetrahedra.empty() || data.positions.empty())
    {
        tetrahedron = -1;
        return;
    }
    float weights[4] = {};
    GetLightProbeInterpolationWeights(data, position, tetrahedron, weights);
    if (InRange(tetrahedron, data.tetrahedra.size()))
        InterpolateLightProbeCoefficients(data, coefficients, tetrahedron, weights, scale, out);
}
