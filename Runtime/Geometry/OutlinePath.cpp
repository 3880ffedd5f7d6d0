// An outline path's corner reduction, normals and bounds.
#include "Runtime/Geometry/OutlinePath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Geometry/OutlineMath.h"

namespace
{
// The contour of `count` points, point i at `positionAt(i)`, splits into
// runs where it bends by more than one direction step or has gone three
// directions; `breaks` gets the first index of each run.
template <class PositionAt> void FindRunBreaks(int count, const PositionAt& positionAt, std::vector<int>& breaks)
{
    breaks.clear();
    // Index 0 opens the first run and, by wrapping, also ends the last one.
    breaks.push_back(0);
    std::array<bool, kOutlineDirectionCount> seen{};
    int seenCount = 0;
    int runDirection = -1;
    for (int i = 0; i < count; ++i)
    {
        const Vector2f current = positionAt(i);
        const Vector2f next = positionAt(i + 1 < count ? i + 1 : 0);
        if (current == next)
            continue;
        // The step is taken backwards and shifted by one, which turns every number alike, so
        // comparisons between directions still hold. Moving by (1,0) gives 1 and by (0,1) gives 3.
        // Skipping equal points above keeps the -1 of a zero step out of here.
        const int direction = (OutlineDirectionOf(current.x - next.x, current.y - next.y) + 1) % kOutlineDirectionCount;
        if (!seen[direction])
        {
            seen[direction] = true;
            ++seenCount;
        }
        if (runDirection < 0)
        {
            runDirection = direction;
            continue;
        }
        // Directions count round a circle, so 7 and 0 are neighbours. A run may mix its first
        // direction with one neighbour; seeing the other neighbour too makes three and ends it.
        const bool bends = direction != runDirection && direction != (runDirection + 1) % kOutlineDirectionCount &&
                           direction != (runDirection + kOutlineDirectionCount - 1) % kOutlineDirectionCount;
        if (bends || seenCount >= 3)
        {
            // The edge leaving i only triggers the break; the new run takes its direction from the
            // next edge that has length. The unit square (0,0), (1,0), (1,1), (0,1) therefore
            // breaks at 0, 1 and 3, and index 2 is left for the subdivision to find.
            breaks.push_back(i);
            seen.fill(false);
            seenCount = 0;
            runDirection = -1;
        }
    }
}

template <class PositionAt>
void SubdivideContourRun(int count, const PositionAt& positionAt, int from, int to, std::vector<int>& kept)
{
    int start = from;
    for (;;)
    {
        if (to == start || to == (start + 1) % count)
        {
            // Only the end of a run is appended, since its start was already appended as the end
            // of the run before. This keeps shared corners from appearing twice.
            kept.push_back(to);
            return;
        }
        const Vector2f a = positionAt(start);
        const Vector2f b = positionAt(to);
        const float chordX = b.x - a.x;
        const float chordY = b.y - a.y;
        int farthest = start;
        float farthestDistance = -1.0f;
        // The walk wraps past the last index, because the closing run ends at 0, below its start.
        for (int k = start;; k = k + 1 < count ? k + 1 : 0)
        {
            const Vector2f p = positionAt(k);
            const float distance = std::fabs(chordX * (p.y - a.y) - chordY * (p.x - a.x));
            if (distance > farthestDistance)
            {
                farthestDistance = distance;
                farthest = k;
            }
            if (k == to)
                break;
        }
        // The cross product is the distance times the chord length, so this allows half a unit of
        // deviation along the chord's shorter axis without a square root. For chord (4,1) and a
        // point at (2,1) from its start, the product is 2 and the limit is 2, so the point is
        // dropped.
        if (farthestDistance <= 0.5f * std::max(std::fabs(chordX), std::fabs(chordY)))
        {
            kept.push_back(to);
            return;
        }
        // The recursion handles the part up to the farthest point and appends it; the loop then
        // continues from there, which keeps the indices in path order. In the unit square, run 1
        // to 3 splits at 2, giving corners 1, 2, 3, 0.
        SubdivideContourRun(count, positionAt, start, farthest, kept);
        start = farthest;
    }
}

// The indices of the contour's corners in order, ending on index 0.
template <class PositionAt>
void FindContourCorners(int count, const PositionAt& positionAt, std::vector<int>& breaks, std::vector<int>& kept)
{
    FindRunBreaks(count, positionAt, breaks);
    kept.clear();
    for (size_t j = 0; j < breaks.size(); ++j)
        SubdivideContourRun(count, positionAt, breaks[j], breaks[(j + 1) % breaks.size()], kept);
    MOXEL_ASSERT(!kept.empty() && kept.back() == 0);
}
}  // namespace

OutlinePath::OutlinePath(OutlineVertices points, int maskWidth, int maskHeight, int32_t sign, float area, float offset)
    : m_Points(std::move(points)), m_MaskWidth(maskWidth), m_MaskHeight(maskHeight), m_Sign(sign), m_Area(area)
{
    // Order matters: the bounds need the offset positions, and the unsimplified copy must hold the
    // reduced, offset corners. With fewer than three points the reduction returns early, so they
    // are neither moved nor given normals.
    ReduceToCorners(offset);
    ComputeBounds();
    m_UnsimplifiedPoints = m_Points;
}

OutlinePath::OutlinePath(const OutlineCorners& contour, OutlineReductionScratch& scratch, int maskWidth, int maskHeight,
                         int32_t sign, float area, float offset)
    : m_MaskWidth(maskWidth), m_MaskHeight(maskHeight), m_Sign(sign), m_Area(area)
{
    const int count = static_cast<int>(contour.size());
    const auto positionAt = [&contour](int i) {
        return Vector2f(static_cast<float>(contour[i].x), static_cast<float>(contour[i].y));
    };
    if (count < 3)
    {
        for (int i = 0; i < count; ++i)
            m_Points.emplace_back(positionAt(i));
    }
    else
    {
        // Both scratch lists are cleared before being filled, so what an earlier path left in them
        // has no effect and only their capacity is reused.
        FindContourCorners(count, positionAt, scratch.breaks, scratch.kept);
        // The last corner kept is the first point, which closes the list.
        m_Points.reserve(scratch.kept.size());
        for (size_t k = 0; k + 1 < scratch.kept.size(); ++k)
            m_Points.emplace_back(positionAt(scratch.kept[k]));
        m_Points.emplace_back(positionAt(0));
        OffsetCorners(offset);
    }
    ComputeBounds();
    m_UnsimplifiedPoints = m_Points;
}

// Bounds and the unsimplified copy are not refreshed here, and every further call offsets the
// points again.
void OutlinePath::ReduceToCorners(float offset)
{
    const int count = static_cast<int>(m_Points.size());
    if (count < 3)
        return;
    // Both index lists hold at most one entry per point.
    std::vector<int> breaks;
    breaks.reserve(static_cast<size_t>(count) + 1);
    std::vector<int> kept;
    kept.reserve(static_cast<size_t>(count));
    FindContourCorners(
        count, [this](int i) { return m_Points[i].position; }, breaks, kept);

    // The runs keep rising indices and end on the first point, so the
    // corners move down in place: each comes from at or after its slot.
    const OutlineVertex first = m_Points[0];
    const size_t cornerCount = kept.size();
    for (size_t k = 0; k + 1 < cornerCount; ++k)
    {
        MOXEL_ASSERT(static_cast<size_t>(kept[k]) >= k);
        m_Points[k] = m_Points[kept[k]];
    }
    // Slot 0 has usually been overwritten by now, which is why the first point was saved
    // beforehand. Corners 1, 2, 3, 0 fill slots 0 to 2 from the list and slot 3 from that copy.
    m_Points[cornerCount - 1] = first;
    // The path keeps its corners only, not the buffer of the whole contour.
    m_Points.resize(cornerCount);
    m_Points.shrink_to_fit();
    OffsetCorners(offset);
}

void OutlinePath::OffsetCorners(float offset)
{
    // Every normal must be computed before any point moves, or later normals would be taken from
    // edges already shifted at one end.
    ComputeAllVertexNormals();
    for (OutlineVertex& vertex : m_Points)
        vertex.position += vertex.normal * offset;
}

// Works on the current points and appends to kept without clearing it; `to` is included, `from` is
// not.
void OutlinePath::SubdivideRun(int from, int to, std::vector<int>& kept) const
{
    SubdivideContourRun(
        static_cast<int>(m_Points.size()), [this](int i) { return m_Points[i].position; }, from, to, kept);
}

void OutlinePath::ComputeVertexNormal(int index)
{
    if (m_Points.size() < 3)
        return;
    const Vector2f& previous = At(index - 1).position;
    const Vector2f& current = At(index).position;
    const Vector2f& next = At(index + 1).position;
    At(index).normal = OutlineVertexNormal(OutlineEdgeNormal(current - previous), OutlineEdgeNormal(next - current));
}

void OutlinePath::ComputeAllVertexNormals()
{
    const int count = static_cast<int>(m_Points.size());
    if (count < 3)
        return;
    // Each edge's normal serves both of its ends.
    Vector2f incoming = OutlineEdgeNormal(m_Points[0].position - m_Points[count - 1].position);
    for (int i = 0; i < count; ++i)
    {
        const Vector2f outgoing = OutlineEdgeNormal(m_Points[i + 1 < count ? i + 1 : 0].position - m_Points[i].position);
        // At (1,0) of the unit square the edge normals (0,-1) and (1,0) give about (0.707,-0.707).
        // An offset is thus the distance along the bisector, so a right-angled corner moves by
        // only 0.707 of it on each axis.
        m_Points[i].normal = OutlineVertexNormal(incoming, outgoing);
        incoming = outgoing;
    }
}

void OutlinePath::ComputeBounds()
{
    if (m_Points.empty())
    {
        m_MinX = m_MinY = m_MaxX = m_MaxY = 0.0f;
        return;
    }
    // Starting from a real point rather than zero keeps the origin out of the bounds of a path
    // that lies away from it.
    m_MinX = m_MaxX = m_Points[0].position.x;
    m_MinY = m_MaxY = m_Points[0].position.y;
    for (const OutlineVertex& vertex : m_Points)
    {
        m_MinX = std::min(m_MinX, vertex.position.x);
        m_MaxX = std::max(m_MaxX, vertex.position.x);
        m_MinY = std::min(m_MinY, vertex.position.y);
        m_MaxY = std::max(m_MaxY, vertex.position.y);
    }
    // Only the bounds are clamped to the mask, not the points: with a mask 16 wide, a corner
    // offset to 16.7 stays there while the maximum reads 16. The clamp requires mask sizes that
    // are not negative.
    const float width = static_cast<float>(m_MaskWidth);
    const float height = static_cast<float>(m_MaskHeight);
    m_MinX = std::clamp(m_MinX, 0.0f, width);
    m_MaxX = std::clamp(m_MaxX, 0.0f, width);
    m_MinY = std::clamp(m_MinY, 0.0f, height);
    m_MaxY = std::clamp(m_MaxY, 0.0f, height);
}
