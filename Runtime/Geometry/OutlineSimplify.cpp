// Outline simplification: cheapest-vertex removal that never shrinks the
// outline into its pixels nor lets it cross itself, clipping to the traced
// rectangle, and the farthest-point refinement.
#include "Runtime/Geometry/OutlinePath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <queue>

#include "Runtime/Geometry/OutlineMath.h"
#include "Runtime/Geometry/OutlineRemovalMath.h"

namespace
{
// Simplify restarts from m_UnsimplifiedPoints and reduces m_Points by short removal, queued
// removal or refinement. Queued removal works in rounds: it refreshes the vertices listed in
// m_WorkIndices, takes the cheapest one that can go without a crossing, and TryRemoveVertex lists
// the next round's work. RemovalQueue knows vertices by fixed ids and drops outdated entries as it
// pops them, so it has to be erased in step with m_Points. Refinement goes the other way, starting
// from two distant vertices and adding more. Clipping comes last, for outer paths in removal mode
// only, one bound after another.
constexpr int kMinimumRemovalTarget = 5;
constexpr int kMinimumRefineTarget = 4;
constexpr int kFirstSimplifiedCount = 5;

float DistanceToSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    const Vector2f chord = b - a;
    const float lengthSquared = OutlineDot(chord, chord);
    // A chord of no length would divide by zero, so it counts as the point a. Otherwise this is
    // the fraction of the chord at which p projects: for a (0, 0), b (10, 0) and p (13, 4) it is
    // 1.3, past the end, so b is closest and the distance is 5.
    const float along = lengthSquared > 0.0f ? OutlineDot(p - a, chord) / lengthSquared : 0.0f;
    Vector2f closest = a;
    if (along >= 1.0f)
        closest = b;
    else if (along > 0.0f)
        closest = a + chord * along;
    const Vector2f away = p - closest;
    return std::sqrt(OutlineDot(away, away));
}
}  // namespace

static_assert(OutlinePath::kMaxCrossingPolylinePoints == OutlineRemoval::kMaxPolylinePoints);

void OutlinePath::Simplify(int mode, float amount)
{
    // Starting from the full path keeps repeated calls from adding up: each amount applies to the
    // traced outline, not to the last result.
    m_Points = m_UnsimplifiedPoints;
    const int count = static_cast<int>(m_Points.size());
    if (count >= kFirstSimplifiedCount)
    {
        // The cast truncates: 201 points at an amount of 0.75 give 50.25, so 50. An amount of 1
        // gives 0, which removal raises to its minimum below and refinement raises to its own.
        int target = static_cast<int>(static_cast<float>(count) * (1.0f - std::clamp(amount, 0.0f, 1.0f)));
        if (mode == kOutlineSimplifyRemoval)
        {
            target = std::max(target, kMinimumRemovalTarget);
            if (count < kQueuedRemovalCount)
                SimplifyShortByRemoval(target);
            else
                SimplifyByRemoval(target);
        }
        else
            SimplifyByRefinement(target);
    }
    // This stands outside the count test, so outer paths too short to simplify are clipped as
    // well.
    if (mode == kOutlineSimplifyRemoval && m_Sign == kSignOuter)
        ClipToBounds();
}

void OutlinePath::SimplifyByRemoval(int target)
{
    MOXEL_ASSERT(static_cast<int>(m_Points.size()) >= kQueuedRemovalCount);
    // Every vertex starts as work; the passes after a removal redo only the
    // vertices it moved or gave new neighbours, four at most.
    m_WorkIndices.clear();
    m_WorkIndices.reserve(4);
    // The order matters: the turn decides which cost applies, and a push cost reads the normals of
    // both neighbours, so normals and turns must be complete before the first cost is computed.
    ComputeAllVertexNormals();
    for (int i = 0; i < static_cast<int>(m_Points.size()); ++i)
        ComputeVertexTurn(i);
    for (int i = 0; i < static_cast<int>(m_Points.size()); ++i)
        ComputeRemovalCost(i);
    // Long paths keep their candidates in a queue: a scan per removal
    // would make their simplification quadratic.
    RemovalQueue queue;
    queue.Start(m_Points);
    for (;;)
    {
        const int countBefore = static_cast<int>(m_Points.size());
        // Two loops, not one: listed vertices are often neighbours, and the cost of one must not
        // read a normal of another that is still to be refreshed.
        for (int index : m_WorkIndices)
        {
            ComputeVertexNormal(index);
            ComputeVertexTurn(index);
        }
        for (int index : m_WorkIndices)
        {
            ComputeRemovalCost(index);
            queue.Update(m_Points, index);
        }
        // Cleared before the removal, which appends the vertices for the next round. After the
        // last removal the list is left filled and those vertices keep their old normals and
        // costs.
        m_WorkIndices.clear();
        // The removal runs before the count is compared, so one more vertex goes once the target
        // is reached: with a target of 50, the round that starts at 50 leaves 49. It also ends
        // early when no vertex can be removed.
        if (!RemoveCheapestQueuedVertex(queue) || countBefore <= target)
            return;
    }
}

void OutlinePath::ComputeRemovalCost(int index)
{
    // A turn of 0 takes the push case too; only turns of 1 and more are filled.
    if (At(index).turn < 1)
        ComputePushCost(index);
    else
        ComputeFillCost(index);
}

void OutlinePath::ComputeVertexTurn(int index)
{
    if (m_Points.size() < 3)
        return;
    At(index).turn = OutlineRemoval::TurnOf(At(index - 1).position, At(index).position, At(index + 1).position);
}

void OutlinePath::MarkUnremovable(int index)
{
    OutlineRemoval::MarkUnremovable(At(index).removalCost, At(index).pushDistance);
}

bool OutlinePath::ComputeFillCost(int index)
{
    if (m_Points.size() < 3)
        return false;
    OutlineVertex& vertex = At(index);
    return OutlineRemoval::FillCost(At(index - 1).position, vertex.position, At(index + 1).position,
                                    vertex.removalCost, vertex.pushDistance);
}

bool OutlinePath::ComputePushCost(int index)
{
    // The push reads two vertices on either side, which are five different ones only from five
    // points on. Below that the stored cost stays as it was.
    if (m_Points.size() < 5)
        return false;
    OutlineVertex& vertex = At(index);
    return OutlineRemoval::PushCost(At(index - 2).position, At(index - 1).position, vertex.position,
                                    At(index + 1).position, At(index + 2).position, At(index - 1).normal,
                                    At(index + 1).normal, vertex.removalCost, vertex.pushDistance);
}

void OutlinePath::RemovalQueue::Start(const OutlineVertices& points)
{
    m_Ids.resize(points.size());
    m_Candidates.clear();
    for (size_t i = 0; i < points.size(); ++i)
    {
        // Ids start out equal to the positions and are never renumbered, so queue entries stay
        // valid while later vertices move down.
        m_Ids[i] = static_cast<int32_t>(i);
        Push(points, i);
    }
}

void OutlinePath::RemovalQueue::Push(const OutlineVertices& points, size_t index)
{
    const OutlineVertex& vertex = points[index];
    const float cost = vertex.removalCost + vertex.accumulatedCost;
    // The same candidates as FindCheapestVertex accepts: a negative or not-a-number removal cost
    // is left out, and so is a sum that is infinite or the largest float.
    if (vertex.removalCost >= 0.0f && cost < std::numeric_limits<float>::max())
    {
        m_Candidates.push_back({cost, m_Ids[index]});
        std::push_heap(m_Candidates.begin(), m_Candidates.end(), Candidate::ComesAfter);
    }
}

void OutlinePath::RemovalQueue::Update(const OutlineVertices& points, int index)
{
    MOXEL_ASSERT(index >= 0 && static_cast<size_t>(index) < points.size());
    // The older entry of the vertex stays in the heap, since finding it would take a scan;
    // PopCheapest discards it when it surfaces.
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

// Call it after the vertex has left m_Points and before the next Update. Erasing position 1 of ids
// 0, 1, 2, 3 leaves 0, 2, 3, so id 3 is now found at position 2, where its vertex is.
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
    // A refused vertex is marked unremovable and the next cheapest is tried; the attempt limit
    // bounds the loop.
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
    // These references point into m_Points, so they hold only until the erase below.
    OutlineVertex& previous = At(i - 1);
    OutlineVertex& next = At(i + 1);
    if (m_Points[i].turn < 1)
    {
        const float push = m_Points[i].pushDistance;
        const Vector2f pushedP = previous.position + previous.normal * push;
        const Vector2f pushedN = next.position + next.normal * push;
        // The three edges that would replace the four around the vertex. They are tested before
        // anything is written, so a refusal leaves all positions untouched.
        const Vector2f replacement[] = {At(i - 2).position, pushedP, pushedN, At(i + 2).position};
        if (PolylineCrossesPath(replacement, 4))
        {
            MarkUnremovable(i);
            return false;
        }
        previous.position = pushedP;
        next.position = pushedN;
        // Each neighbour takes on the full cost, so vertices beside earlier removals grow dearer
        // and the loss is spread along the path.
        previous.accumulatedCost += cost;
        next.accumulatedCost += cost;
        // The outer two do not move, but one of their edges does, which changes their normals and
        // turns.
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
    // Work indices were taken before the erase. Removing 0 from ten points lists 8, 9, 1, 2, which
    // become 7, 8, 0, 1.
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
    return OutlineRemoval::PolylineCrossesPath(polyline, pointCount, static_cast<int>(m_Points.size()),
                                               [this](int k) -> const Vector2f& { return m_Points[k].position; });
}

void OutlinePath::ClipToBounds()
{
    constexpr int kEdges[] = {kClipMinX, kClipMaxX, kClipMinY, kClipMaxY};
    // A path inside every edge passes each whole, and each shifts it by one.
    bool inside = true;
    for (const OutlineVertex& vertex : m_Points)
    {
        const Vector2f& p = vertex.position;
        inside &= (p.x >= m_MinX) & (p.x <= m_MaxX) & (p.y >= m_MinY) & (p.y <= m_MaxY);
    }
    if (inside && !m_Points.empty())
    {
        // The remainder keeps the shift within short paths: ten points shift by four, three points
        // by one.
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
    // A vertical segment divides by zero here and gives an infinite slope or not a number. That
    // cannot happen for the two x bounds, whose ends lie on different sides and so differ in x;
    // the y bounds test for it below.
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
    // Rebuilt points are made from positions alone, so normals and costs are not carried over,
    // unlike in the rotation above. With every point outside, the path ends up empty.
    OutlineVertices clipped;
    clipped.reserve(static_cast<size_t>(count) + 4);
    for (int i = 0; i < count; ++i)
    {
        const Vector2f current = m_Points[i].position;
        const Vector2f next = m_Points[(i + 1) % count].position;
        const bool currentInside = IsInsideEdge(edge, current);
        if (IsInsideEdge(edge, next))
        {
            // An entering edge adds the crossing and then its end, a leaving edge only the
            // crossing. With a minimum x of 0, the edge from (-2, 0) to (2, 4) adds (0, 2) and (2,
            // 4).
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
        // The last of equals wins, and the start at -1 lets a distance of 0 count. Only an empty
        // path gives -1 for finite positions.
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
    // The walk counts the start vertex but not the end. The start lies at distance 0, so any later
    // vertex replaces it on a tie; it is returned itself only when the ends are adjacent.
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
    // The span with the most vertices is split first, not the one that strays farthest.
    const auto byCount = [](const OutlineSpan& left, const OutlineSpan& right) {
        return left.vertexCount < right.vertexCount;
    };
    std::priority_queue<OutlineSpan, std::vector<OutlineSpan>, decltype(byCount)> queue(byCount);
    const auto enqueue = [&](int from, int to) {
        OutlineSpan span(*this, from, to);
        if (span.farthest >= 0)
            queue.push(span);
    };
    // The two spans cover the closed path, one each way round. If all points coincide, a equals b,
    // both spans are empty and a single vertex is kept.
    enqueue(a, b);
    enqueue(b, a);
    std::vector<bool> kept(m_Points.size(), false);
    kept[a] = true;
    kept[b] = true;
    // The two starting vertices are already paid for: a target of 6 leaves a budget of 4. It
    // starts at 2 or more, so counting down meets 0 exactly.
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
        // The marks were made on m_Points, which is still an unchanged copy of this list, so the
        // indices agree and the path order is kept.
        if (kept[i])
            refined.push_back(m_UnsimplifiedPoints[i]);
    }
    m_Points = std::move(refined);
}
