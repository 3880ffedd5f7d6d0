// Outline simplification: cheapest-vertex removal that never shrinks the
// outline into its pixels nor lets it cross itself, clipping to the traced
// rectangle, and the farthest-point refinement.
#include "Runtime/Geometry/OutlinePath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <queue>

#include "Runtime/Geometry/OutlineMath.h"

namespace
{
constexpr float kPushEpsilon = 1e-5f;
constexpr float kParallelEpsilon = 1e-5f;
constexpr int kNormalUlps = 10;
constexpr int kMinimumRemovalTarget = 5;
constexpr int kMinimumRefineTarget = 4;
constexpr int kFirstSimplifiedCount = 5;

// Floats as integers that order like the floats, -0 and +0 alike.
int64_t OrderedBits(float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits < 0 ? -static_cast<int64_t>(bits & 0x7fffffff) : static_cast<int64_t>(bits);
}

bool WithinUlps(float a, float b, int ulps)
{
    const int64_t distance = OrderedBits(a) - OrderedBits(b);
    return distance <= ulps && distance >= -ulps;
}

float DistanceToSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    const Vector2f chord = b - a;
    const float lengthSquared = OutlineDot(chord, chord);
    const float along = lengthSquared > 0.0f ? OutlineDot(p - a, chord) / lengthSquared : 0.0f;
    Vector2f closest = a;
    if (along >= 1.0f)
        closest = b;
    else if (along > 0.0f)
        closest = a + chord * along;
    const Vector2f away = p - closest;
    return std::sqrt(OutlineDot(away, away));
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
bool SegmentsCross(const Vector2f& a, const Vector2f& b, const Vector2f& p, const Vector2f& r)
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

// The cross product the turn and the fill cost are taken from: twice the
// signed area of the triangle previous, current, next.
float TurnCross(const Vector2f& p, const Vector2f& c, const Vector2f& n)
{
    return (n.x - p.x) * (c.y - p.y) - (n.y - p.y) * (c.x - p.x);
}
}  // namespace

void OutlinePath::Simplify(int mode, float amount)
{
    m_Points = m_UnsimplifiedPoints;
    const int count = static_cast<int>(m_Points.size());
    if (count >= kFirstSimplifiedCount)
    {
        const int target = static_cast<int>(static_cast<float>(count) * (1.0f - std::clamp(amount, 0.0f, 1.0f)));
        if (mode == kOutlineSimplifyRemoval)
            SimplifyByRemoval(target);
        else
            SimplifyByRefinement(target);
    }
    if (mode == kOutlineSimplifyRemoval && m_Sign == kSignOuter)
        ClipToBounds();
}

void OutlinePath::SimplifyByRemoval(int target)
{
    target = std::max(target, kMinimumRemovalTarget);
    // Every vertex starts as work; the passes after a removal redo only the
    // vertices it moved or gave new neighbours, four at most.
    m_WorkIndices.clear();
    m_WorkIndices.reserve(4);
    ComputeAllVertexNormals();
    for (int i = 0; i < static_cast<int>(m_Points.size()); ++i)
        ComputeVertexTurn(i);
    for (int i = 0; i < static_cast<int>(m_Points.size()); ++i)
        ComputeRemovalCost(i);
    // Long paths keep their candidates in a queue: a scan per removal
    // would make their simplification quadratic.
    const bool queued = static_cast<int>(m_Points.size()) >= kQueuedRemovalCount;
    RemovalQueue queue;
    if (queued)
        queue.Start(m_Points);
    for (;;)
    {
        const int countBefore = static_cast<int>(m_Points.size());
        for (int index : m_WorkIndices)
        {
            ComputeVertexNormal(index);
            ComputeVertexTurn(index);
        }
        for (int index : m_WorkIndices)
        {
            ComputeRemovalCost(index);
            if (queued)
                queue.Update(m_Points, index);
        }
        m_WorkIndices.clear();
        const bool removed = queued ? RemoveCheapestQueuedVertex(queue) : RemoveCheapestVertex();
        if (!removed || countBefore <= target)
            return;
    }
}

void OutlinePath::ComputeRemovalCost(int index)
{
    if (At(index).turn < 1)
        ComputePushCost(index);
    else
        ComputeFillCost(index);
}

void OutlinePath::ComputeVertexTurn(int index)
{
    if (m_Points.size() < 3)
        return;
    const Vector2f& p = At(index - 1).position;
    const Vector2f& c = At(index).position;
    const Vector2f& n = At(index + 1).position;
    const float cross = TurnCross(p, c, n);
    int turn = cross > 0.0f ? 1 : -1;
    if (cross == 0.0f)
        turn = (p.y - n.y == 0.0f ? n.x - p.x < 0.0f : p.y - n.y < 0.0f) ? 1 : -1;
    At(index).turn = turn;
}

void OutlinePath::MarkUnremovable(int index)
{
    At(index).removalCost = -1.0f;
    At(index).pushDistance = 0.0f;
}

bool OutlinePath::ComputeFillCost(int index)
{
    if (m_Points.size() < 3)
        return false;
    const float cross = TurnCross(At(index - 1).position, At(index).position, At(index + 1).position);
    if (cross >= 0.0f)
    {
        At(index).removalCost = cross;
        At(index).pushDistance = 0.0f;
        return true;
    }
    MarkUnremovable(index);
    return false;
}

bool OutlinePath::ComputePushCost(int index)
{
    if (m_Points.size() < 5)
        return false;
    const Vector2f q0 = At(index - 2).position;
    const Vector2f p0 = At(index - 1).position;
    const Vector2f c = At(index).position;
    const Vector2f n0 = At(index + 1).position;
    const Vector2f r0 = At(index + 2).position;
    const Vector2f p = At(index - 1).normal;
    const Vector2f q = At(index + 1).normal;

    const float d = OutlineDot(p, q);
    if (d < 0.0f || WithinUlps(d, 0.0f, kNormalUlps) || WithinUlps(d, 1.0f, kNormalUlps))
    {
        MarkUnremovable(index);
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
            MarkUnremovable(index);
            return false;
        }
        push = std::max(h / g, -1.0f);
    }
    else
    {
        const float discriminant = g * g - 4.0f * f * h;
        if (discriminant < 0.0f)
        {
            MarkUnremovable(index);
            return false;
        }
        const float root = std::sqrt(discriminant);
        const float r1 = (0.5f / f) * (g + root);
        const float r2 = (0.5f / f) * (g - root);
        push = r1 > 0.0f && r2 > 0.0f ? std::min(r1, r2) : std::max(r1, r2);
    }
    if (push < 0.0f)
    {
        MarkUnremovable(index);
        return false;
    }
    const Vector2f pushedP = p0 + p * push;
    const Vector2f pushedN = n0 + q * push;
    At(index).removalCost = OutlineCross(pushedN - c, n0 - c) +
                            (OutlineCross(c - pushedP, p0 - pushedP) + OutlineCross(pushedP - q0, p0 - q0)) +
                            OutlineCross(r0 - pushedN, n0 - pushedN);
    At(index).pushDistance = push;
    return true;
}

void OutlinePath::RemovalQueue::Start(const OutlineVertices& points)
{
    m_Ids.resize(points.size());
    m_Candidates.clear();
    for (size_t i = 0; i < points.size(); ++i)
    {
        m_Ids[i] = static_cast<int32_t>(i);
        Push(points, i);
    }
}

void OutlinePath::RemovalQueue::Push(const OutlineVertices& points, size_t index)
{
    const OutlineVertex& vertex = points[index];
    const float cost = vertex.removalCost + vertex.accumulatedCost;
    if (vertex.removalCost >= 0.0f && cost < std::numeric_limits<float>::max())
    {
        m_Candidates.push_back({cost, m_Ids[index]});
        std::push_heap(m_Candidates.begin(), m_Candidates.end(), Candidate::ComesAfter);
    }
}

void OutlinePath::RemovalQueue::Update(const OutlineVertices& points, int index)
{
    MOXEL_ASSERT(index >= 0 && static_cast<size_t>(index) < points.size());
    Push(points, static_cast<size_t>(index));
}

int OutlinePath::RemovalQueue::PopCheapest(const OutlineVertices& points)
{
    while (!m_Candidates.empty())
    {
        std::pop_heap(m_Candidates.begin(), m_Candidates.end(), Candidate::ComesAfter);
        const Candidate candidate = m_Candidates.back();
        m_Candidates.pop_back();
        // Ids rise along the path, so a removed vertex's id is missing and
        // a present one's position is found by bisection.
        const auto found = std::lower_bound(m_Ids.begin(), m_Ids.end(), candidate.id);
        if (found == m_Ids.end() || *found != candidate.id)
            continue;
        const int index = static_cast<int>(found - m_Ids.begin());
        const OutlineVertex& vertex = points[index];
        // Entries whose vertex has been given another cost since are stale.
        if (vertex.removalCost >= 0.0f && vertex.removalCost + vertex.accumulatedCost == candidate.cost)
            return index;
    }
    return -1;
}

void OutlinePath::RemovalQueue::Erase(int index) { m_Ids.erase(m_Ids.begin() + index); }

int OutlinePath::FindCheapestVertex() const
{
    int cheapest = -1;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(m_Points.size()); ++i)
    {
        const OutlineVertex& vertex = m_Points[i];
        if (!(vertex.removalCost >= 0.0f))
            continue;
        const float cost = vertex.removalCost + vertex.accumulatedCost;
        if (cost < best)
        {
            best = cost;
            cheapest = i;
        }
    }
    return cheapest;
}

bool OutlinePath::RemoveCheapestVertex()
{
    const int count = static_cast<int>(m_Points.size());
    if (count < 5)
        return false;
    for (int attempt = 0; attempt <= count; ++attempt)
    {
        const int i = FindCheapestVertex();
        if (i < 0)
            return false;
        if (TryRemoveVertex(i))
            return true;
    }
    return false;
}

bool OutlinePath::RemoveCheapestQueuedVertex(RemovalQueue& queue)
{
    const int count = static_cast<int>(m_Points.size());
    if (count < 5)
        return false;
    for (int attempt = 0; attempt <= count; ++attempt)
    {
        const int i = queue.PopCheapest(m_Points);
        if (i < 0)
            return false;
        if (TryRemoveVertex(i))
        {
            queue.Erase(i);
            return true;
        }
    }
    return false;
}

bool OutlinePath::TryRemoveVertex(int i)
{
    const float cost = m_Points[i].removalCost;
    OutlineVertex& previous = At(i - 1);
    OutlineVertex& next = At(i + 1);
    if (m_Points[i].turn < 1)
    {
        const float push = m_Points[i].pushDistance;
        const Vector2f pushedP = previous.position + previous.normal * push;
        const Vector2f pushedN = next.position + next.normal * push;
        const Vector2f replacement[] = {At(i - 2).position, pushedP, pushedN, At(i + 2).position};
        if (PolylineCrossesPath(replacement, 4))
        {
            MarkUnremovable(i);
            return false;
        }
        previous.position = pushedP;
        next.position = pushedN;
        previous.accumulatedCost += cost;
        next.accumulatedCost += cost;
        for (int neighbour : {i - 2, i - 1, i + 1, i + 2})
            m_WorkIndices.push_back(Wrap(neighbour));
    }
    else
    {
        if (SegmentCrossesPath(previous.position, next.position))
        {
            MarkUnremovable(i);
            return false;
        }
        previous.accumulatedCost += cost;
        next.accumulatedCost += cost;
        m_WorkIndices.push_back(Wrap(i - 1));
        m_WorkIndices.push_back(Wrap(i + 1));
    }
    m_Points.erase(m_Points.begin() + i);
    for (int32_t& index : m_WorkIndices)
    {
        if (index > i)
            --index;
    }
    return true;
}

bool OutlinePath::SegmentCrossesPath(const Vector2f& a, const Vector2f& b) const
{
    const Vector2f segment[] = {a, b};
    return PolylineCrossesPath(segment, 2);
}

bool OutlinePath::PolylineCrossesPath(const Vector2f* polyline, int pointCount) const
{
    MOXEL_ASSERT(pointCount >= 2 && pointCount <= kMaxCrossingPolylinePoints);
    const int segmentCount = pointCount - 1;
    CrossingBox boxes[kMaxCrossingPolylinePoints - 1];
    CrossingBox all = CrossingBox::Of(polyline[0], polyline[1]);
    for (int s = 0; s < segmentCount; ++s)
    {
        boxes[s] = CrossingBox::Of(polyline[s], polyline[s + 1]);
        all = all.Union(boxes[s]);
    }
    const int count = static_cast<int>(m_Points.size());
    for (int k = 0; k < count; ++k)
    {
        const Vector2f& p = m_Points[k].position;
        const Vector2f& r = m_Points[k + 1 < count ? k + 1 : 0].position;
        // An edge clear of the box around every segment is clear of each.
        if (all.Excludes(p, r))
            continue;
        for (int s = 0; s < segmentCount; ++s)
        {
            if (!boxes[s].Excludes(p, r) && SegmentsCross(polyline[s], polyline[s + 1], p, r))
                return true;
        }
    }
    return false;
}

void OutlinePath::ClipToBounds()
{
    constexpr int kEdges[] = {kClipMinX, kClipMaxX, kClipMinY, kClipMaxY};
    // A path inside every edge passes each whole, and each shifts it by one.
    const bool inside = std::all_of(m_Points.begin(), m_Points.end(), [&](const OutlineVertex& vertex) {
        return std::all_of(std::begin(kEdges), std::end(kEdges),
                           [&](int edge) { return IsInsideEdge(edge, vertex.position); });
    });
    if (inside && !m_Points.empty())
    {
        const size_t shift = std::size(kEdges) % m_Points.size();
        std::rotate(m_Points.begin(), m_Points.begin() + static_cast<std::ptrdiff_t>(shift), m_Points.end());
        return;
    }
    for (int edge : kEdges)
        ClipToBoundsEdge(edge);
}

bool OutlinePath::IsInsideEdge(int edge, const Vector2f& point) const
{
    switch (edge)
    {
    case kClipMinX:
        return point.x >= m_MinX;
    case kClipMaxX:
        return point.x <= m_MaxX;
    case kClipMinY:
        return point.y >= m_MinY;
    default:
        return point.y <= m_MaxY;
    }
}

Vector2f OutlinePath::ClipSegmentToBoundsEdge(int edge, const Vector2f& inside, const Vector2f& outside) const
{
    const double slope = (static_cast<double>(outside.y) - inside.y) / (static_cast<double>(outside.x) - inside.x);
    if (edge == kClipMinX || edge == kClipMaxX)
    {
        const double x = edge == kClipMinX ? m_MinX : m_MaxX;
        return Vector2f(static_cast<float>(x), static_cast<float>(inside.y - inside.x * slope + slope * x));
    }
    const double y = edge == kClipMinY ? m_MinY : m_MaxY;
    if (std::isinf(slope) || std::isnan(slope))
        return Vector2f(inside.x, static_cast<float>(y));
    return Vector2f(static_cast<float>((y - (inside.y - inside.x * slope)) / slope), static_cast<float>(y));
}

void OutlinePath::ClipToBoundsEdge(int edge)
{
    const int count = static_cast<int>(m_Points.size());
    // With every point inside, the walk below emits each point after its
    // predecessor: the same points, shifted by one.
    const bool allInside = std::all_of(m_Points.begin(), m_Points.end(), [&](const OutlineVertex& vertex) {
        return IsInsideEdge(edge, vertex.position);
    });
    if (allInside)
    {
        if (count > 1)
            std::rotate(m_Points.begin(), m_Points.begin() + 1, m_Points.end());
        return;
    }
    OutlineVertices clipped;
    clipped.reserve(static_cast<size_t>(count) + 4);
    for (int i = 0; i < count; ++i)
    {
        const Vector2f current = m_Points[i].position;
        const Vector2f next = m_Points[(i + 1) % count].position;
        const bool currentInside = IsInsideEdge(edge, current);
        if (IsInsideEdge(edge, next))
        {
            if (!currentInside)
                clipped.emplace_back(ClipSegmentToBoundsEdge(edge, next, current));
            clipped.emplace_back(next);
        }
        else if (currentInside)
            clipped.emplace_back(ClipSegmentToBoundsEdge(edge, current, next));
    }
    m_Points = std::move(clipped);
}

int OutlinePath::FarthestVertexFrom(int index) const
{
    int farthest = -1;
    float farthestDistance = -1.0f;
    const Vector2f& from = m_Points.empty() ? Vector2f(0.0f, 0.0f) : At(index).position;
    for (int k = 0; k < static_cast<int>(m_Points.size()); ++k)
    {
        const Vector2f away = m_Points[k].position - from;
        const float distance = std::sqrt(OutlineDot(away, away));
        if (distance >= farthestDistance)
        {
            farthestDistance = distance;
            farthest = k;
        }
    }
    return farthest;
}

void OutlinePath::FarthestVertexOnSpan(int from, int to, int& farthest, int& vertexCount) const
{
    farthest = -1;
    vertexCount = 0;
    if (from == to)
        return;
    const Vector2f& a = At(from).position;
    const Vector2f& b = At(to).position;
    float farthestDistance = -1.0f;
    for (int k = Wrap(from); k != Wrap(to); k = Wrap(k + 1))
    {
        ++vertexCount;
        const float distance = DistanceToSegment(m_Points[k].position, a, b);
        if (distance >= farthestDistance)
        {
            farthestDistance = distance;
            farthest = k;
        }
    }
}

OutlineSpan::OutlineSpan(const OutlinePath& path, int spanFrom, int spanTo) : from(spanFrom), to(spanTo)
{
    int farthestVertex = -1;
    int count = 0;
    path.FarthestVertexOnSpan(spanFrom, spanTo, farthestVertex, count);
    farthest = farthestVertex;
    vertexCount = count;
}

void OutlinePath::SimplifyByRefinement(int target)
{
    const int a = FarthestVertexFrom(0);
    const int b = FarthestVertexFrom(a);
    const auto byCount = [](const OutlineSpan& left, const OutlineSpan& right) {
        return left.vertexCount < right.vertexCount;
    };
    std::priority_queue<OutlineSpan, std::vector<OutlineSpan>, decltype(byCount)> queue(byCount);
    const auto enqueue = [&](int from, int to) {
        OutlineSpan span(*this, from, to);
        if (span.farthest >= 0)
            queue.push(span);
    };
    enqueue(a, b);
    enqueue(b, a);
    std::vector<bool> kept(m_Points.size(), false);
    kept[a] = true;
    kept[b] = true;
    int budget = std::max(target, kMinimumRefineTarget) - 2;
    while (!queue.empty())
    {
        const OutlineSpan span = queue.top();
        queue.pop();
        kept[span.farthest] = true;
        if (--budget == 0)
            break;
        enqueue(span.from, span.farthest);
        enqueue(span.farthest, span.to);
    }
    OutlineVertices refined;
    for (size_t i = 0; i < m_UnsimplifiedPoints.size(); ++i)
    {
        if (kept[i])
            refined.push_back(m_UnsimplifiedPoints[i]);
    }
    m_Points = std::move(refined);
}
