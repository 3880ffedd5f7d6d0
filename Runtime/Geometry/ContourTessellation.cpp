// The GLU tessellator driven over contours (points and crossings kept at
// stable addresses with their indices), and the greedy join of its
// triangles into convex pieces.
#include "Runtime/Geometry/ContourTessellation.h"

#include <GL/glu.h>

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
// One vertex the tessellator sees: its coordinates and its index in the
// result.
struct TessellationVertex
{
    // The tessellator reads three doubles, so flat points carry a zero z.
    GLdouble xyz[3];
    int32_t index;
};

// Passed to the tessellator as its polygon data, so the callbacks can reach it without globals. A
// deque is needed because the tessellator keeps the address of each vertex until the polygon ends,
// and growing a vector would move them.
struct TessellationSink
{
    std::deque<TessellationVertex> vertices;
    std::vector<int32_t> corners;
    bool failed = false;

    TessellationVertex& Add(double x, double y)
    {
        // The size is read before the element is added, so the index equals the vertex's own
        // position in the deque.
        return vertices.emplace_back(TessellationVertex{{x, y, 0.0}, static_cast<int32_t>(vertices.size())});
    }
};

void TessellationBegin(GLenum) {}
void TessellationEnd() {}
// Its presence alone makes the tessellator give separate triangles.
void TessellationEdgeFlag(GLboolean) {}

// The first pointer is the one given with gluTessVertex or returned by the combine callback, so
// both kinds of vertex must be TessellationVertex objects.
void TessellationVertexCallback(void* vertex, void* sink)
{
    static_cast<TessellationSink*>(sink)->corners.push_back(static_cast<TessellationVertex*>(vertex)->index);
}

// Called where edges cross or points merge; without it the tessellator reports an error there. The
// neighbours and their weights are ignored because a vertex carries nothing but its position to
// blend.
void TessellationCombine(GLdouble coordinates[3], void* [4], GLfloat[4], void** out, void* sink)
{
    *out = &static_cast<TessellationSink*>(sink)->Add(coordinates[0], coordinates[1]);
}

void TessellationError(GLenum, void* sink) { static_cast<TessellationSink*>(sink)->failed = true; }

template <class Callback>
void SetTessellatorCallback(GLUtesselator* tessellator, GLenum which, Callback callback)
{
    // GLU takes every callback as one generic function type, so the compiler cannot check the
    // signature against `which`. The _DATA kinds receive the sink as an extra last argument and
    // the plain kinds do not; a mismatch would be undefined behaviour.
    gluTessCallback(tessellator, which, reinterpret_cast<_GLUfuncptr>(callback));
}

// Twice the signed area of the triangle o, a, b: positive for a counter-clockwise turn, zero when
// the points are in line. (0,0), (1,0), (0,1) gives 1.
float Cross(const Vector2f& o, const Vector2f& a, const Vector2f& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The key of a directed edge between two vertices.
uint64_t EdgeKey(int32_t from, int32_t to)
{
    // Going through uint32_t first keeps a negative index from sign-extending over the upper half.
    // The edges 1 to 2 and 2 to 1 get different keys, which the neighbour search depends on.
    return (static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32) | static_cast<uint32_t>(to);
}

// Puts the triangle into the piece when they share an edge and the piece
// stays convex within the vertex limit; the shared edge's ends and the
// apex put between them come back.
bool JoinTriangle(std::vector<int32_t>& piece, const int32_t triangle[3], const std::vector<Vector2f>& vertices,
                  int maxVertices, int32_t joined[3])
{
    // A join adds exactly one corner, so a piece already at the limit can take no triangle.
    if (static_cast<int>(piece.size()) >= maxVertices)
        return false;
    const size_t count = piece.size();
    for (size_t i = 0; i < count; ++i)
    {
        const int32_t from = piece[i];
        const int32_t to = piece[(i + 1) % count];
        for (int edge = 0; edge < 3; ++edge)
        {
            // The triangle runs the shared edge the other way round.
            if (triangle[edge] != to || triangle[(edge + 1) % 3] != from)
                continue;
            // The apex is the triangle's corner off the shared edge. For piece {0,1,2} and
            // triangle {2,1,3}, the shared edge runs 1 to 2 in the piece, the apex is 3 and the
            // piece becomes {0,1,3,2}.
            const int32_t apex = triangle[(edge + 2) % 3];
            const Vector2f& before = vertices[static_cast<size_t>(piece[(i + count - 1) % count])];
            const Vector2f& after = vertices[static_cast<size_t>(piece[(i + 2) % count])];
            const Vector2f& p = vertices[static_cast<size_t>(apex)];
            // Only the corners at the shared edge's ends change their angle, so testing those two
            // is enough for a piece that was convex before. A zero turn passes, so corners in a
            // straight line are kept. A failed test ends the search without trying another shared
            // edge.
            if (Cross(before, vertices[static_cast<size_t>(from)], p) < 0.0f ||
                Cross(p, vertices[static_cast<size_t>(to)], after) < 0.0f)
                return false;
            piece.insert(piece.begin() + static_cast<std::ptrdiff_t>(i + 1), apex);
            joined[0] = from;
            joined[1] = apex;
            joined[2] = to;
            return true;
        }
    }
    return false;
}
}  // namespace

bool TessellateContours(std::span<const std::span<const Vector2f>> contours, ContourWinding winding,
                        ContourTriangles& result, const char* caller)
{
    result.vertices.clear();
    result.indices.clear();
    GLUtesselator* tessellator = gluNewTess();
    if (tessellator == nullptr)
    {
        LogError(FormatString("%s: no tessellator could be made", caller).c_str());
        return false;
    }
    TessellationSink sink;
    SetTessellatorCallback(tessellator, GLU_TESS_BEGIN, &TessellationBegin);
    SetTessellatorCallback(tessellator, GLU_TESS_END, &TessellationEnd);
    SetTessellatorCallback(tessellator, GLU_TESS_EDGE_FLAG, &TessellationEdgeFlag);
    SetTessellatorCallback(tessellator, GLU_TESS_VERTEX_DATA, &TessellationVertexCallback);
    SetTessellatorCallback(tessellator, GLU_TESS_COMBINE_DATA, &TessellationCombine);
    SetTessellatorCallback(tessellator, GLU_TESS_ERROR_DATA, &TessellationError);
    gluTessProperty(tessellator, GLU_TESS_WINDING_RULE,
                    winding == ContourWinding::kOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    // The contours lie in the xy plane, so the normal is given instead of being worked out from
    // the points; it also fixes which side counter-clockwise is seen from.
    gluTessNormal(tessellator, 0.0, 0.0, 1.0);

    gluTessBeginPolygon(tessellator, &sink);
    for (std::span<const Vector2f> contour : contours)
    {
        gluTessBeginContour(tessellator);
        for (const Vector2f& point : contour)
        {
            // The stored vertex serves both as the coordinates and as the data handed back to the
            // callbacks, so it must stay in place until gluTessEndPolygon returns.
            TessellationVertex& stored = sink.Add(point.x, point.y);
            gluTessVertex(tessellator, stored.xyz, &stored);
        }
        gluTessEndContour(tessellator);
    }
    // The triangles are complete only once this returns, so the sink is read after it. Deleting
    // the tessellator leaves the sink's contents untouched.
    gluTessEndPolygon(tessellator);
    gluDeleteTess(tessellator);

    // A failure may leave part of a triangle list behind: none of it is used.
    if (sink.failed || sink.corners.size() % 3 != 0)
    {
        LogError(FormatString("%s: the outline could not be tessellated", caller).c_str());
        return false;
    }
    // Copying in deque order keeps each vertex at its stored index, so the corner list can be
    // moved over unchanged.
    result.vertices.reserve(sink.vertices.size());
    for (const TessellationVertex& vertex : sink.vertices)
        result.vertices.emplace_back(static_cast<float>(vertex.xyz[0]), static_cast<float>(vertex.xyz[1]));
    result.indices = std::move(sink.corners);
    for (size_t i = 0; i < result.indices.size(); i += 3)
    {
        // Swapping two corners turns a clockwise triangle round. MergeIntoConvexPieces needs this
        // common direction: neighbours then run their shared edge in opposite directions, and its
        // turn tests expect positive areas.
        const Vector2f& a = result.vertices[static_cast<size_t>(result.indices[i])];
        if (Cross(a, result.vertices[static_cast<size_t>(result.indices[i + 1])],
                  result.vertices[static_cast<size_t>(result.indices[i + 2])]) < 0.0f)
            std::swap(result.indices[i + 1], result.indices[i + 2]);
    }
    return true;
}

// A single greedy pass: each triangle joins an existing piece or starts a new one, and finished
// pieces are never joined to each other. The result therefore depends on the order of the
// triangles.
std::vector<std::vector<int32_t>> MergeIntoConvexPieces(const ContourTriangles& triangles, int maxVertices)
{
    std::vector<std::vector<int32_t>> pieces;
    // The piece that runs each directed edge, so a triangle meets only the
    // pieces it shares an edge with, in the pieces' order.
    std::unordered_map<uint64_t, uint32_t> edgeOwner;
    edgeOwner.reserve(triangles.indices.size());
    pieces.reserve(triangles.indices.size() / 3);
    for (size_t i = 0; i + 2 < triangles.indices.size(); i += 3)
    {
        const int32_t* triangle = &triangles.indices[i];
        uint32_t candidates[3];
        int candidateCount = 0;
        for (int edge = 0; edge < 3; ++edge)
        {
            // A neighbour runs the shared edge the other way, so the reversed edge is looked up.
            // At most three owners are found, and one that borders two edges is listed twice.
            const auto owner = edgeOwner.find(EdgeKey(triangle[(edge + 1) % 3], triangle[edge]));
            if (owner != edgeOwner.end())
                candidates[candidateCount++] = owner->second;
        }
        // The lowest piece index is tried first, so the choice does not depend on which of the
        // triangle's edges found it.
        std::sort(candidates, candidates + candidateCount);
        bool joined = false;
        for (int c = 0; c < candidateCount && !joined; ++c)
        {
            int32_t around[3];
            joined = JoinTriangle(pieces[candidates[c]], triangle, triangles.vertices, maxVertices, around);
            if (joined)
            {
                // The shared edge is now inside the piece and must stop matching, while the two
                // edges through the apex become its border. In the example of {0,1,2} with
                // {2,1,3}, 1 to 2 goes and 1 to 3 and 3 to 2 come in.
                edgeOwner.erase(EdgeKey(around[0], around[2]));
                edgeOwner[EdgeKey(around[0], around[1])] = candidates[c];
                edgeOwner[EdgeKey(around[1], around[2])] = candidates[c];
            }
        }
        if (joined)
            continue;
        // No neighbour could take the triangle, so it starts a piece and registers its three edges
        // for later triangles.
        const auto index = static_cast<uint32_t>(pieces.size());
        pieces.push_back({triangle[0], triangle[1], triangle[2]});
        for (int edge = 0; edge < 3; ++edge)
            edgeOwner[EdgeKey(triangle[edge], triangle[(edge + 1) % 3])] = index;
    }
    return pieces;
}
