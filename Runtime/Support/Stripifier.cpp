// Edge adjacency by sorting, strip tracking in both directions from the least
// connected triangles, and the joining of all strips into one.
#include "Runtime/Support/Stripifier.h"

#include <algorithm>

#include "Runtime/Support/TriangleStrips.h"
#include "Runtime/Support/RadixSorter.h"

namespace
{
// Edge e of a triangle joins these two of its vertices (P = 0, Q = 1, R = 2).
constexpr int kEdgeVertices[3][2] = {{0, 1}, {0, 2}, {1, 2}};

// One side of one triangle. The vertex pair is stored in ascending order so that two triangles
// running along the same edge in opposite directions get equal keys: 5->2 and 2->5 both become (2,
// 5).
struct EdgeRecord
{
    uint32_t smaller;
    uint32_t larger;
    uint32_t triangle;
};

// Matches the edge in either direction and returns its number, the index into links, or -1 when
// the triangle lacks it.
int FindEdge(const TriangleAdjacency::Triangle& triangle, uint32_t u, uint32_t v)
{
    for (int edge = 0; edge < 3; ++edge)
    {
        const uint32_t a = triangle.vertices[kEdgeVertices[edge][0]];
        const uint32_t b = triangle.vertices[kEdgeVertices[edge][1]];
        if ((a == u && b == v) || (a == v && b == u))
            return edge;
    }
    return -1;
}

// A triangle with a repeated vertex may have no vertex besides a and b, and then R is returned:
// {7, 7, 9} with 7 and 9 gives 9.
uint32_t ThirdVertex(const TriangleAdjacency::Triangle& triangle, uint32_t a, uint32_t b)
{
    for (uint32_t vertex : triangle.vertices)
    {
        if (vertex != a && vertex != b)
            return vertex;
    }
    return triangle.vertices[2];
}

// The directed edges of a triangle are P->Q, R->P and Q->R.
bool HasDirectedEdge(const TriangleAdjacency::Triangle& triangle, uint32_t from, uint32_t to)
{
    const uint32_t p = triangle.vertices[0], q = triangle.vertices[1], r = triangle.vertices[2];
    return (p == from && q == to) || (r == from && p == to) || (q == from && r == to);
}

bool LinkGroup(std::vector<TriangleAdjacency::Triangle>& triangles, const EdgeRecord& first, const EdgeRecord& second)
{
    TriangleAdjacency::Triangle& a = triangles[first.triangle];
    TriangleAdjacency::Triangle& b = triangles[second.triangle];
    const int edgeA = FindEdge(a, first.smaller, first.larger);
    const int edgeB = FindEdge(b, second.smaller, second.larger);
    if (edgeA < 0 || edgeB < 0)
        return false;
    // Each side stores the other's index and edge number. Triangle 5 across its edge 2 is stored
    // as 0x80000005, so a valid link can be negative and must be compared with kNoNeighbour, not
    // tested for its sign. Edge numbers stop at 2, so the top bits are never both set and no link
    // equals -1.
    a.links[edgeA] = static_cast<int32_t>(second.triangle | (uint32_t(edgeB) << TriangleAdjacency::kEdgeShift));
    b.links[edgeB] = static_cast<int32_t>(first.triangle | (uint32_t(edgeA) << TriangleAdjacency::kEdgeShift));
    return true;
}

void SortEdgeRecords(std::vector<EdgeRecord>& edges, std::vector<uint32_t>& order)
{
    const uint32_t count = static_cast<uint32_t>(edges.size());
    std::vector<uint32_t> keys(count);
    RadixSorter sorter;
    const uint32_t* ranks = nullptr;
    // The least significant key goes first, so the final order is by larger, then smaller, then
    // triangle. This works only if each Sort starts from the ranks of the one before, which is why
    // a single sorter serves all three passes.
    for (uint32_t EdgeRecord::*field : {&EdgeRecord::triangle, &EdgeRecord::smaller, &EdgeRecord::larger})
    {
        for (uint32_t i = 0; i < count; ++i)
            keys[i] = edges[i].*field;
        ranks = sorter.Sort(keys.data(), count, true);
    }
    order.assign(ranks, ranks + count);
}
}  // namespace

bool TriangleAdjacency::Build(uint32_t triangleCount, const uint32_t* indices32, const uint16_t* indices16)
{
    triangles.assign(triangleCount, Triangle{});
    std::vector<EdgeRecord> edges;
    edges.reserve(size_t(triangleCount) * 3);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        Triangle& triangle = triangles[t];
        for (int corner = 0; corner < 3; ++corner)
        {
            const size_t at = size_t(t) * 3 + corner;
            triangle.vertices[corner] = indices16 != nullptr ? indices16[at] : indices32[at];
            triangle.links[corner] = kNoNeighbour;
        }
        for (const auto& edge : kEdgeVertices)
        {
            const uint32_t a = triangle.vertices[edge[0]], b = triangle.vertices[edge[1]];
            edges.push_back({std::min(a, b), std::max(a, b), t});
        }
    }

    std::vector<uint32_t> order;
    SortEdgeRecords(edges, order);
    // Equal vertex pairs are now adjacent, so each run is one mesh edge. A run of one is a border
    // edge and keeps kNoNeighbour; a run of two is linked both ways.
    for (size_t start = 0; start < order.size();)
    {
        const EdgeRecord& first = edges[order[start]];
        size_t end = start + 1;
        while (end < order.size() && edges[order[end]].smaller == first.smaller &&
               edges[order[end]].larger == first.larger)
            ++end;
        if (end - start > 2)
            return false;
        if (end - start == 2 && !LinkGroup(triangles, first, edges[order[start + 1]]))
            return false;
        start = end;
    }
    return true;
}

bool Stripifier::Init(const CreationRecord& creation)
{
    Reset();
    // A failed Build can leave the triangles partly linked; the false flag keeps Compute from
    // using them.
    m_Initialized = m_Adjacency.Build(creation.triangleCount, creation.indices32, creation.indices16);
    return m_Initialized;
}

void Stripifier::Reset()
{
    m_Adjacency.triangles.clear();
    m_Initialized = false;
    m_Done.clear();
    m_StripCount = 0;
    m_StripLengths.Clear();
    m_StripIndices.Clear();
    m_JoinedLength = 0;
    m_JoinedIndices.Clear();
}

// Walks from triangle to triangle across the edge of the two newest vertices, until it meets a
// border, a used triangle or one of the wrong winding. Returns the vertex count, which is the
// number of triangles plus 2.
uint32_t Stripifier::TrackStrip(uint32_t triangle, uint32_t a, uint32_t b, int parity, uint32_t* vertices,
                                uint32_t* triangles, std::vector<uint8_t>& done) const
{
    uint32_t length = 0;
    vertices[length++] = a;
    vertices[length++] = b;
    for (;;)
    {
        parity ^= 1;
        const TriangleAdjacency::Triangle& current = m_Adjacency.triangles[triangle];
        const uint32_t c = ThirdVertex(current, a, b);
        // Entry i of triangles is the one formed by vertices i to i + 2.
        triangles[length - 2] = triangle;
        vertices[length++] = c;
        done[triangle] = 1;

        const int edge = FindEdge(current, b, c);
        const int32_t link = edge < 0 ? TriangleAdjacency::kNoNeighbour : current.links[edge];
        if (link == TriangleAdjacency::kNoNeighbour)
            break;
        const uint32_t next = static_cast<uint32_t>(link) & TriangleAdjacency::kTriangleMask;
        const TriangleAdjacency::Triangle& neighbour = m_Adjacency.triangles[next];
        // Every second triangle of a strip is read in flipped order, so the direction required of
        // the shared edge alternates. With parity starting at 0, strip 0, 1, 2 needs a neighbour
        // with edge 2->1, such as (2, 1, 3); the one after that needs 2->3.
        const bool windingFits = parity == 1 ? HasDirectedEdge(neighbour, c, b) : HasDirectedEdge(neighbour, b, c);
        if (done[next] != 0 || !windingFits)
            break;
        triangle = next;
        a = b;
        b = c;
    }
    return length;
}

// One trial strip. length counts the vertices of the whole strip, forwardLength those of the first
// pass alone, whose parity later tells whether the winding came out flipped.
struct Stripifier::Candidate
{
    std::vector<uint32_t> vertices;
    std::vector<uint32_t> triangles;
    uint32_t length = 0;
    uint32_t forwardLength = 0;
};

// Tries the start triangle's three directed edges, extends each strip at both ends and stores the
// longest. Returns how many triangles it newly covers, at least the start triangle itself.
uint32_t Stripifier::ComputeBestStrip(uint32_t startTriangle)
{
    const uint32_t triangleCount = static_cast<uint32_t>(m_Adjacency.triangles.size());
    const TriangleAdjacency::Triangle& start = m_Adjacency.triangles[startTriangle];
    const uint32_t p = start.vertices[0], q = start.vertices[1], r = start.vertices[2];
    const uint32_t startEdges[3][2] = {{p, q}, {r, p}, {q, r}};

    Candidate best;
    for (const auto& edge : startEdges)
    {
        Candidate candidate;
        candidate.vertices.assign(triangleCount + 5, 0xFFFFFFFFu);
        candidate.triangles.assign(triangleCount + 2, 0xFFFFFFFFu);
        // Each trial marks its own copy, so triangles used by a losing candidate stay free.
        std::vector<uint8_t> done = m_Done;
        const uint32_t forward = TrackStrip(startTriangle, edge[0], edge[1], 0, candidate.vertices.data(),
                                            candidate.triangles.data(), done);
        // Reversing puts the start triangle last, so the second pass can go on from its other
        // side. Forward 0, 1, 2, 3, 4 becomes 4, 3, 2, 1, 0, and tracking restarts at index 2 with
        // the edge 2, 1.
        std::reverse(candidate.vertices.begin(), candidate.vertices.begin() + forward);
        std::reverse(candidate.triangles.begin(), candidate.triangles.begin() + (forward - 2));
        const uint32_t from = forward - 3;
        // Parity starts at 1 because the start triangle is now read backwards.
        const uint32_t backward = TrackStrip(startTriangle, candidate.vertices[from], candidate.vertices[from + 1], 1,
                                             candidate.vertices.data() + from, candidate.triangles.data() + from, done);
        // The second pass rewrites the start triangle's three vertices, so they are counted once:
        // 5 forward and 4 backward make 6.
        candidate.length = forward + backward - 3;
        candidate.forwardLength = forward;
        if (candidate.length > best.length)
            best = std::move(candidate);
    }

    for (uint32_t i = 0; i + 2 < best.length; ++i)
        m_Done[best.triangles[i]] = 1;

    std::vector<uint32_t> strip(best.vertices.begin(), best.vertices.begin() + best.length);
    // The start triangle lies reversed at index forwardLength - 3. An odd index cancels the
    // reversal; an odd forwardLength gives an even index, which leaves the whole strip with
    // flipped winding.
    if ((best.forwardLength & 1) != 0)
    {
        // With one or two triangles, swapping the middle vertices flips them all: 0, 1, 2, 3
        // becomes 0, 2, 1, 3.
        if (strip.size() <= 4)
            std::swap(strip[1], strip[2]);
        else
        {
            std::reverse(strip.begin(), strip.end());
            // Reversal flips the winding only for an odd vertex count. For an even one the first
            // vertex is doubled to shift every triangle by one place: 0 to 5 becomes 5, 5, 4, 3,
            // 2, 1, 0.
            if (((best.length - best.forwardLength) & 1) != 0)
                strip.insert(strip.begin(), strip.front());
        }
    }
    for (uint32_t vertex : strip)
        m_StripIndices.Append(vertex);
    m_StripLengths.Append(static_cast<uint32_t>(strip.size()));
    // Taken from best.length, not strip.size(), so a doubled vertex does not count as a covered
    // triangle.
    return best.length - 2;
}

bool Stripifier::Compute(Result& result)
{
    if (!m_Initialized)
        return false;
    const uint32_t triangleCount = static_cast<uint32_t>(m_Adjacency.triangles.size());
    std::vector<uint32_t> neighbourCounts(triangleCount);
    for (uint32_t t = 0; t < triangleCount; ++t)
        for (int32_t link : m_Adjacency.triangles[t].links)
            neighbourCounts[t] += link != TriangleAdjacency::kNoNeighbour ? 1 : 0;
    RadixSorter sorter;
    // order is used throughout the loop below, so the sorter has to outlive it.
    const uint32_t* order = sorter.Sort(neighbourCounts.data(), triangleCount, true);
    m_Done.assign(triangleCount, 0);

    uint32_t covered = 0;
    for (uint32_t i = 0; i < triangleCount && covered < triangleCount; ++i)
    {
        if (m_Done[order[i]] != 0)
            continue;
        // The start triangle is never done yet, so covered grows on each call and the loop can
        // stop once every triangle is in a strip.
        covered += ComputeBestStrip(order[i]);
        ++m_StripCount;
    }
    m_Done.clear();

    const uint32_t* lengths = m_StripLengths.Collapse();
    const uint32_t* indices = m_StripIndices.Collapse();
    ConnectAllStrips(lengths, m_StripCount, indices, m_JoinedIndices, m_JoinedLength);
    result.stripCount = 1;
    // Points at a member rather than a local, so the length remains readable after the return.
    result.stripLengths = &m_JoinedLength;
    result.indices = m_JoinedIndices.Collapse();
    return true;
}

void Stripifier::ConnectAllStrips(const uint32_t* lengths, uint32_t stripCount, const uint32_t* indices,
                                  GrowableIntArray& joined, uint32_t& joinedLength)
{
    joined.Clear();
    joinedLength = 0;
    uint32_t previousLast = 0;
    bool first = true;
    for (uint32_t s = 0; s < stripCount; ++s)
    {
        const uint32_t* strip = indices;
        uint32_t length = lengths[s];
        indices += length;
        // An empty strip has no first vertex to link to, and previousLast must keep naming the
        // last vertex really written.
        if (length == 0)
            continue;
        if (!first)
        {
            // Repeating the last vertex and the next first one yields only zero-area triangles
            // between the strips.
            joined.Append(previousLast);
            joined.Append(strip[0]);
            joinedLength += 2;
            // At an odd position the next strip's winding would flip. Strips 0, 1, 2 and 3, 4, 5
            // reach length 5 after the link, so another 3 is added, giving 0, 1, 2, 2, 3, 3, 3, 4,
            // 5.
            if ((joinedLength & 1) != 0)
            {
                // A strip that opens with a doubled vertex is corrected by dropping one copy
                // instead, which shifts it by one place without adding an index.
                if (length > 1 && strip[0] == strip[1])
                {
                    ++strip;
                    --length;
                }
                else
                {
                    joined.Append(strip[0]);
                    ++joinedLength;
                }
            }
        }
        for (uint32_t i = 0; i < length; ++i)
            joined.Append(strip[i]);
        joinedLength += length;
        previousLast = strip[length - 1];
        first = false;
    }
}

bool StripifyTriangleList(const uint32_t* indices, uint32_t indexCount, std::vector<uint32_t>& output)
{
    output.clear();
    if (indexCount == 0)
        return false;
    Stripifier stripifier;
    Stripifier::CreationRecord creation;
    // One or two indices left over after the last full triangle are ignored.
    creation.triangleCount = indexCount / 3;
    creation.indices32 = indices;
    Stripifier::Result result;
    if (!stripifier.Init(creation) || !stripifier.Compute(result) || result.stripCount != 1)
        return false;
    // Copied out because the result arrays belong to the local stripifier.
    output.assign(result.indices, result.indices + result.stripLengths[0]);
    return true;
}

namespace
{
// Shared by both index widths. The output grows first by three indices per counted triangle, then
// convert writes behind the old content, so CountTrianglesInStrip and convert must agree on which
// triangles are skipped.
template <class Index, class Convert>
void AppendStripTriangles(const uint16_t* strip, int count, std::vector<Index>& output, Convert convert)
{
    const size_t oldSize = output.size();
    output.resize(oldSize + 3 * size_t(CountTrianglesInStrip(strip, count)));
    convert(strip, count, output.data() + oldSize);
}
}  // namespace

void DestripifyTriangleStrip(const uint16_t* strip, int count, std::vector<uint16_t>& output)
{
    AppendStripTriangles(strip, count, output, &ConvertStripToTriangles);
}

void DestripifyTriangleStrip(const uint16_t* strip, int count, std::vector<uint32_t>& output)
{
    AppendStripTriangles(strip, count, output, &ConvertStripToTriangles32);
}
