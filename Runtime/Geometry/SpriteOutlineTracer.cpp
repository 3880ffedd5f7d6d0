// Contour following, region erasing and the trace that ties them to the
// paths' reduction, simplification and snapping.
#include "Runtime/Geometry/SpriteOutlineTracer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "Runtime/Geometry/OutlineMath.h"
#include "Runtime/Geometry/OutlineExport.h"

namespace
{
int PixelOf(float coordinate) { return static_cast<int>(coordinate); }

// Flips the cells inside the closed contour of `count` points (point i at
// `positionAt(i)`) row by row, then clears the contour's own cells.
template <class PositionAt> void EraseRegion(OutlineBitmap& work, int count, const PositionAt& positionAt)
{
    if (count == 0)
        return;
    const int referenceX = PixelOf(positionAt(0).x);
    float previousRow = positionAt(count - 1).y;
    float spanStart = positionAt(0).x;
    int j = 0;
    for (;;)
    {
        const float row = positionAt(j).y;
        int end = j + 1;
        for (; end < count && positionAt(end).y == row; ++end)
        {
            const float x = positionAt(end).x;
            if ((spanStart - x < 0.0f && previousRow < row) || (spanStart - x > 0.0f && previousRow > row))
                spanStart = x;
        }
        const int a = PixelOf(spanStart);
        // A row the contour turns back on is toggled twice, which leaves it
        // as it was.
        const bool togglesTwice = end < count && previousRow != row && positionAt(end).y == previousRow;
        if (!togglesTwice)
            work.ToggleSpan(std::min(a, referenceX), std::max(a, referenceX), PixelOf(row));
        if (end >= count)
            break;
        spanStart = positionAt(end).x;
        previousRow = row;
        j = end;
    }
    for (int i = 0; i < count; ++i)
    {
        const Vector2f point = positionAt(i);
        work.Clear(PixelOf(point.x), PixelOf(point.y));
    }
}

// For each 3 x 3 block of OutlineBitmap::GetBlock3x3, the directions of
// its set neighbours: bit d for kOutlineDirections[d].
constexpr std::array<uint8_t, 512> kNeighbourDirections = [] {
    std::array<uint8_t, 512> directions{};
    for (uint32_t block = 0; block < directions.size(); ++block)
    {
        for (int d = 0; d < kOutlineDirectionCount; ++d)
        {
            const int bit = (kOutlineDirections[d].dy + 1) * 3 + kOutlineDirections[d].dx + 1;
            if ((block >> bit) & 1u)
                directions[block] |= static_cast<uint8_t>(1u << d);
        }
    }
    return directions;
}();

Vector2f CornerPosition(const OutlineCorner& corner)
{
    return Vector2f(static_cast<float>(corner.x), static_cast<float>(corner.y));
}
}  // namespace

void SpriteOutlineTracer::Trace(const uint8_t* pixels, int width, int height, int alphaThreshold, int flags,
                                int dilation, int mode, float amount, float offset)
{
    BuildMasks(pixels, width, height, alphaThreshold, dilation);
    m_Paths.clear();
    const float quarter = static_cast<float>(width) * static_cast<float>(height) * 0.25f;
    float totalSignedArea = 0.0f;
    const bool automatic = amount < 0.0f;
    int32_t sign = 0;
    float area = 0.0f;
    while (TraceNextContour(sign, area))
    {
        const bool hole = sign == OutlinePath::kSignHole;
        if (hole && (flags & kKeepHolesFlag) == 0)
            continue;
        if (hole && area < quarter && automatic)
            continue;
        totalSignedArea += hole ? -area : area;
        m_Paths.emplace_back(m_Contour, m_ReductionScratch, width, height, sign, area, offset);
        // Paths simplify independently, so a known amount finishes each
        // while its points are still in the cache.
        if (!automatic)
            SimplifyAndSnap(m_Paths.back(), mode, amount);
    }
    if (!automatic)
        return;
    amount = ComputeAutoSimplification(kAutoSimplificationFactor, totalSignedArea);
    for (OutlinePath& path : m_Paths)
        SimplifyAndSnap(path, mode, amount);
}

void SpriteOutlineTracer::SimplifyAndSnap(OutlinePath& path, int mode, float amount)
{
    path.Simplify(mode, amount);
    for (OutlineVertex& vertex : path.GetPoints())
    {
        vertex.position.x = std::floor(vertex.position.x + 0.5f);
        vertex.position.y = std::floor(vertex.position.y + 0.5f);
    }
}

void SpriteOutlineTracer::BuildMasks(const uint8_t* pixels, int width, int height, int alphaThreshold, int dilation)
{
    m_Mask = OutlineBitmap::FromAlpha(pixels, width, height, alphaThreshold, dilation);
    m_Work = m_Mask;
    m_ScanStart = 0;
}

OutlinePath SpriteOutlineTracer::GetPath(int index) const
{
    MOXEL_ASSERT(index >= 0 && index < GetPathCount());
    OutlinePath path = m_Paths[index];
    RemoveCollinearOutlinePoints(path.GetPoints());
    return path;
}

bool SpriteOutlineTracer::FindNextPath(OutlineVertices& points, int32_t& sign, float& area)
{
    if (!TraceNextContour(sign, area))
        return false;
    points.clear();
    for (const OutlineCorner& corner : m_Contour)
        points.emplace_back(CornerPosition(corner));
    return true;
}

bool SpriteOutlineTracer::TraceNextContour(int32_t& sign, float& area)
{
    const DynamicBitset& bits = m_Work.GetBits();
    const int width = m_Work.GetWidth();
    // A contour visits each corner at most once per direction it leaves by.
    const size_t stepLimit = bits.GetBitCount() * kOutlineDirectionCount + 1;
    for (;;)
    {
        const size_t from = m_ScanOrder == ScanOrder::kResumeAtErasedRegion ? m_ScanStart : 0;
        const size_t first = bits.FindFirstSetFrom(from);
        if (first >= bits.GetBitCount())
        {
            m_ScanStart = bits.GetBitCount();
            return false;
        }
        m_ScanStart = first;
        const int startX = static_cast<int>(first % width);
        const int startY = static_cast<int>(first / width);
        sign = m_Mask.Get(startX, startY) ? OutlinePath::kSignOuter : OutlinePath::kSignHole;

        m_Contour.clear();
        // Summed in a local: `area` may alias the contour's storage, which
        // would keep the sum in memory across every step.
        float sum = 0.0f;
        // The walk enters the start corner from its left neighbour.
        int back = OutlineDirectionOf(-1, 0);
        int x = startX;
        int y = startY;
        for (size_t step = 0; step < stepLimit; ++step)
        {
            const Vector2f current(static_cast<float>(x), static_cast<float>(y));
            m_Contour.push_back({x, y});
            const int direction = NextContourDirection(x, y, back);
            if (direction < 0)
                break;
            x += kOutlineDirections[direction].dx;
            y += kOutlineDirections[direction].dy;
            sum += (current.x * static_cast<float>(y) - current.y * static_cast<float>(x)) * 0.5f;
            if (x == startX && y == startY)
                break;
            back = (direction + kOutlineDirectionCount / 2) % kOutlineDirectionCount;
        }
        EraseRegion(m_Work, static_cast<int>(m_Contour.size()), [this](int i) { return CornerPosition(m_Contour[i]); });
        area = sum;
        if (std::fabs(area) < kMinimumPathArea)
        {
            area = 0.0f;
            continue;
        }
        if ((sign == OutlinePath::kSignOuter && area < 0.0f) || (sign == OutlinePath::kSignHole && area > 0.0f))
            std::reverse(m_Contour.begin(), m_Contour.end());
        area = std::fabs(area);
        return true;
    }
}

int SpriteOutlineTracer::NextContourDirection(int x, int y, int back) const
{
    const uint32_t around = kNeighbourDirections[m_Work.GetBlock3x3(x, y)];
    if (around == 0)
        return -1;
    // The directions turned to from `back`, one after the other, as bits
    // from bit 0 on: the first set one is the first set neighbour.
    const int from = (back + 1) % kOutlineDirectionCount;
    const uint32_t turned = ((around >> from) | (around << (kOutlineDirectionCount - from))) & 0xffu;
    return (from + std::countr_zero(turned)) % kOutlineDirectionCount;
}

bool SpriteOutlineTracer::NextContourPoint(const Vector2f& previous, const Vector2f& current, Vector2f& next) const
{
    next = Vector2f(-1.0f, -1.0f);
    const int back = OutlineDirectionOf(previous.x - current.x, previous.y - current.y);
    if (back < 0)
        return false;
    const int x = PixelOf(current.x);
    const int y = PixelOf(current.y);
    const int direction = NextContourDirection(x, y, back);
    if (direction < 0)
        return false;
    next = Vector2f(static_cast<float>(x + kOutlineDirections[direction].dx),
                    static_cast<float>(y + kOutlineDirections[direction].dy));
    return true;
}

void SpriteOutlineTracer::EraseTracedRegion(const OutlineVertices& points)
{
    EraseRegion(m_Work, static_cast<int>(points.size()), [&points](int i) { return points[i].position; });
}

float SpriteOutlineTracer::ComputeAutoSimplification(float factor, float totalSignedArea) const
{
    float budget = 0.0f;
    for (const OutlinePath& path : m_Paths)
        budget += path.IsHole() ? 2.0f : static_cast<float>(path.GetPoints().size()) - 2.0f;
    // Paths of two points or fewer leave nothing to spend.
    if (!(budget > 0.0f))
        return 0.0f;
    return std::clamp(1.0f - factor * totalSignedArea / budget, 0.0f, 1.0f);
}
