// The arithmetic of cheapest-vertex removal that every form of the removal
// shares, so each picks the same vertices to the last bit: the turn and the
// fill and push costs of a vertex, and whether a replacement polyline
// crosses the edges of the path.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Geometry/OutlineMath.h"

namespace OutlineRemoval
{
inline constexpr float kPushEpsilon = 1e-5f;
inline constexpr float kParallelEpsilon = 1e-5f;
inline constexpr int kNormalUlps = 10;
inline constexpr int kMaxPolylinePoints = 4;

// Floats as integers that order like the floats, -0 and +0 alike.
inline int64_t OrderedBits(float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits < 0 ? -static_cast<int64_t>(bits & 0x7fffffff) : static_cast<int64_t>(bits);
}

inline bool WithinUlps(float a, float b, int ulps)
{
    const int64_t distance = OrderedBits(a) - OrderedBits(b);
    return distance <= ulps && distance >= -ulps;
}

// The cross product the turn and the fill cost are taken from: twice the
// signed area of the triangle previous, current, next.
inline float TurnCross(const Vector2f& p, const Vector2f& c, const Vector2f& n)
{
    return (n.x - p.x) * (c.y - p.y) - (n.y - p.y) * (c.x - p.x);
}

// +1 where removing c adds to the covered region, -1 where it cuts in;
// a straight vertex turns by the direction of its chord.
inline int32_t TurnOf(const Vector2f& p, const Vector2f& c, const Vector2f& n)
{
    const float cross = TurnCross(p, c, n);
    if (cross == 0.0f)
        return (p.y - n.y == 0.0f ? n.x - p.x < 0.0f : p.y - n.y < 0.0f) ? 1 : -1;
    return cross > 0.0f ? 1 : -1;
}

// The cost and push of a vertex that must not be removed.
inline void MarkUnremovable(float& cost, float& push)
{
    cost = -1.0f;
    push = 0.0f;
}

// The fill cost of removing c between p and n; false (and unremovable)
// where the removal would cut in.
inline bool FillCost(const Vector2f& p, const Vector2f& c, const Vector2f& n, float& cost, float& push)
{
    const float cross = TurnCross(p, c, n);
    if (cross >= 0.0f)
    {
        cost = cross;
        push = 0.0f;
        return true;
    }
    MarkUnremovable(cost, push);
    return false;
}

// The push cost of removing c, whose neighbours p0 and n0 (normals p and q)
// move out until the segment between them passes through c; q0 and r0 are
// the neighbours beyond. Returns false where no push exists, and true with
// an unremovable vertex where the normals are parallel or perpendicular.
inline bool PushCost(const Vector2f& q0, const Vector2f& p0, const Vector2f& c, const Vector2f& n0, const Vector2f& r0,
                     const Vector2f& p, const Vector2f& q, float& cost, float& pushDistance)
{
    const float d = OutlineDot(p, q);
    if (d < 0.0f || WithinUlps(d, 0.0f, kNormalUlps) || WithinUlps(d, 1.0f, kNormalUlps))
    {
        MarkUnremovable(cost, pushDistance);
        return true;
    }
    // The push J at which the segment from P + J p to N + J q passes through C.
    const float f = OutlineCross(q, p);
    const float g = OutlineCross(p0 - n0, p) + OutlineCross(q - p, c - p0);
    const float h = OutlineCross(p0 - n0, c - p0);
    float push = 0.0f;
    if (std::fabs(f) < kPushEpsilon)
    {
        if (std::fabs(g) <= kPushEpsilon)
        {
            MarkUnremovable(cost, pushDistance);
            return false;
        }
        push = std::max(h / g, -1.0f);
    }
    else
    {
        const float discriminant = g * g - 4.0f * f * h;
        if (discriminant < 0.0f)
        {
            MarkUnremovable(cost, pushDistance);
            return false;
        }
        const float root = std::sqrt(discriminant);
        const float r1 = (0.5f / f) * (g + root);
        const float r2 = (0.5f / f) * (g - root);
        push = r1 > 0.0f && r2 > 0.0f ? std::min(r1, r2) : std::max(r1, r2);
    }
    if (push < 0.0f)
    {
        MarkUnremovable(cost, pushDistance);
        return false;
    }
    const Vector2f pushedP = p0 + p * push;
    const Vector2f pushedN = n0 + q * push;
    cost = OutlineCross(pushedN - c, n0 - c) +
           (OutlineCross(c - pushedP, p0 - pushedP) + OutlineCross(pushedP - q0, p0 - q0)) +
           OutlineCross(r0 - pushedN, n0 - pushedN);
    pushDistance = push;
    return true;
}

// Edges whose boxes lie clear of a segment's box cannot cross it; the
// margin keeps every edge the exact test could find crossing.
struct CrossingBox
{
    static constexpr float kMargin = 1e-2f;

    float minX;
    float maxX;
    float minY;
    float maxY;

    static CrossingBox Of(const Vector2f& a, const Vector2f& b)
    {
        return {std::min(a.x, b.x) - kMargin, std::max(a.x, b.x) + kMargin, std::min(a.y, b.y) - kMargin,
                std::max(a.y, b.y) + kMargin};
    }
    CrossingBox Union(const CrossingBox& other) const
    {
        return {std::min(minX, other.minX), std::max(maxX, other.maxX), std::min(minY, other.minY),
                std::max(maxY, other.maxY)};
    }
    // Both ends beyond one side. The comparisons are combined without
    // branches: most edges of a path lie clear, at no predictable place.
    bool Excludes(const Vector2f& p, const Vector2f& r) const
    {
        return ((p.x < minX) & (r.x < minX)) | ((p.x > maxX) & (r.x > maxX)) | ((p.y < minY) & (r.y < minY)) |
               ((p.y > maxY) & (r.y > maxY));
    }
};

// Whether segment a-b meets edge p-r; edges sharing an end with the segment
// and edges parallel to it never do.
inline bool SegmentsCross(const Vector2f& a, const Vector2f& b, const Vector2f& p, const Vector2f& r)
{
    if (p == a || r == b || p == b || r == a)
        return false;
    const float den = (b.x - a.x) * (r.y - p.y) - (b.y - a.y) * (r.x - p.x);
    if (std::fabs(den) < kParallelEpsilon)
        return false;
    const double s = static_cast<double>((b.x - a.x) * (a.y - p.y) - (b.y - a.y) * (a.x - p.x)) / den;
    const double t = static_cast<double>((a.y - p.y) * (r.x - p.x) - (a.x - p.x) * (r.y - p.y)) / den;
    return s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0;
}

// The boxes of an open polyline's segments (2 to 4 points) and the box
// around them all, for testing the edges of a path against the polyline.
class PolylineBoxes
{
public:
    PolylineBoxes(const Vector2f* polyline, int pointCount) : m_Polyline(polyline), m_SegmentCount(pointCount - 1)
    {
        MOXEL_ASSERT(pointCount >= 2 && pointCount <= kMaxPolylinePoints);
        m_All = CrossingBox::Of(polyline[0], polyline[1]);
        for (int s = 0; s < m_SegmentCount; ++s)
        {
            m_Boxes[s] = CrossingBox::Of(polyline[s], polyline[s + 1]);
            m_All = m_All.Union(m_Boxes[s]);
        }
    }

    const CrossingBox& GetAll() const { return m_All; }
    // Whether a segment crosses edge p-r, which the box around them all
    // does not exclude.
    bool CrossesEdge(const Vector2f& p, const Vector2f& r) const
    {
        for (int s = 0; s < m_SegmentCount; ++s)
        {
            if (!m_Boxes[s].Excludes(p, r) && SegmentsCross(m_Polyline[s], m_Polyline[s + 1], p, r))
                return true;
        }
        return false;
    }

private:
    const Vector2f* m_Polyline;
    int m_SegmentCount;
    CrossingBox m_Boxes[kMaxPolylinePoints - 1];
    CrossingBox m_All;
};

// Whether any segment of the open polyline (2 to 4 points) crosses an edge
// of the closed path of `count` points, point k at `positionAt(k)`.
template <class PositionAt>
bool PolylineCrossesPath(const Vector2f* polyline, int pointCount, int count, const PositionAt& positionAt)
{
    const PolylineBoxes boxes(polyline, pointCount);
    for (int k = 0; k < count; ++k)
    {
        const Vector2f& p = positionAt(k);
        const Vector2f& r = positionAt(k + 1 < count ? k + 1 : 0);
        // An edge clear of the box around every segment is clear of each.
        if (!boxes.GetAll().Excludes(p, r) && boxes.CrossesEdge(p, r))
            return true;
    }
    return false;
}
}  // namespace OutlineRemoval
