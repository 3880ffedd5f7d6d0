// Collinear point removal, path bounds and triangulation through the GLU
// tessellator (triangles only, by the edge-flag callback).
#include "Runtime/Geometry/OutlineExport.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Geometry/OutlineMath.h"

namespace
{
constexpr float kNearSegmentDistance = 1e-4f;
constexpr float kMergeDistance = 1e-5f;

// What the tessellator's callbacks fill: its input and combined vertices
// (kept at stable addresses), the triangle corners and the error flag.
struct TessellationCoordinates
{
    GLdouble xyz[3];
};

struct TessellationSink
{
    std::deque<TessellationCoordinates> vertices;
    std::vector<Vector2f> corners;
    bool failed = false;
};

void TessellationBegin(GLenum) {}
void TessellationEnd() {}
void TessellationEdgeFlag(GLboolean) {}

void TessellationVertex(void* vertex, void* sink)
{
    const GLdouble* position = static_cast<const GLdouble*>(vertex);
    static_cast<TessellationSink*>(sink)->corners.emplace_back(static_cast<float>(position[0]),
                                                               static_cast<float>(position[1]));
}

void TessellationCombine(GLdouble coordinates[3], void* [4], GLfloat[4], void** out, void* sink)
{
    auto& owner = *static_cast<TessellationSink*>(sink);
    TessellationCoordinates& made =
        owner.vertices.emplace_back(TessellationCoordinates{{coordinates[0], coordinates[1], 0.0}});
    *out = made.xyz;
}

void TessellationError(GLenum, void* sink) { static_cast<TessellationSink*>(sink)->failed = true; }

template <class Callback> void SetTessellatorCallback(GLUtesselator* tessellator, GLenum which, Callback callback)
{
    gluTessCallback(tessellator, which, reinterpret_cast<_GLUfuncptr>(callback));
}
}  // namespace

bool IsPointNearSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    const Vector2f chord = b - a;
    const float along = OutlineDot(chord, p - a);
    const float lengthSquared = OutlineDot(chord, chord);
    float distance = 0.0f;
    if (along <= 0.0f)
        distance = OutlineLength(p - a);
    else if (along >= lengthSquared)
        distance = OutlineLength(p - b);
    else
        distance = OutlineLength(p - (a + chord * (along / lengthSquared)));
    return distance <= kNearSegmentDistance;
}

void RemoveCollinearOutlinePoints(OutlineVertices& points)
{
    for (size_t i = 0; i + 2 < points.size(); ++i)
    {
        while (i + 2 < points.size() &&
               IsPointNearSegment(points[i + 1].position, points[i].position, points[i + 2].position))
            points.erase(points.begin() + static_cast<ptrdiff_t>(i) + 1);
    }
    if (points.size() >= 3 && IsPointNearSegment(points.front().position, points.back().position, points[1].position))
        points.erase(points.begin());
    if (points.size() >= 3 &&
        IsPointNearSegment(points.back().position, points[points.size() - 2].position, points.front().position))
        points.pop_back();
}

bool GetOutlinePathsBounds(const std::vector<OutlinePath>& paths, Rectf& bounds)
{
    if (paths.empty())
        return false;
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = std::numeric_limits<float>::lowest();
    for (const OutlinePath& path : paths)
    {
        minX = std::min(minX, path.GetMinX());
        minY = std::min(minY, path.GetMinY());
        maxX = std::max(maxX, path.GetMaxX());
        maxY = std::max(maxY, path.GetMaxY());
    }
    bounds = Rectf{minX, minY, maxX - minX, maxY - minY};
    return true;
}

void TriangulateOutlinePaths(const std::vector<OutlinePath>& paths, std::vector<Vector2f>& vertices,
                             std::vector<int32_t>& indices)
{
    if (paths.empty())
        return;
    vertices.clear();
    indices.clear();
    GLUtesselator* tessellator = gluNewTess();
    if (tessellator == nullptr)
    {
        LogError("Sprite outline triangulation failed: no tessellator could be made");
        return;
    }
    TessellationSink sink;
    SetTessellatorCallback(tessellator, GLU_TESS_BEGIN, &TessellationBegin);
    SetTessellatorCallback(tessellator, GLU_TESS_END, &TessellationEnd);
    SetTessellatorCallback(tessellator, GLU_TESS_EDGE_FLAG, &TessellationEdgeFlag);
    SetTessellatorCallback(tessellator, GLU_TESS_VERTEX_DATA, &TessellationVertex);
    SetTessellatorCallback(tessellator, GLU_TESS_COMBINE_DATA, &TessellationCombine);
    SetTessellatorCallback(tessellator, GLU_TESS_ERROR_DATA, &TessellationError);
    gluTessProperty(tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tessellator, 0.0, 0.0, 1.0);

    gluTessBeginPolygon(tessellator, &sink);
    for (const OutlinePath& path : paths)
    {
        OutlineVertices contour = path.GetPoints();
        RemoveCollinearOutlinePoints(contour);
        if (contour.empty())
            continue;
        gluTessBeginContour(tessellator);
        for (const OutlineVertex& point : contour)
        {
            TessellationCoordinates& stored =
                sink.vertices.emplace_back(TessellationCoordinates{{point.position.x, point.position.y, 0.0}});
            gluTessVertex(tessellator, stored.xyz, stored.xyz);
        }
        gluTessEndContour(tessellator);
    }
    gluTessEndPolygon(tessellator);
    gluDeleteTess(tessellator);

    if (sink.failed || sink.corners.size() % 3 != 0)
    {
        LogError("Sprite outline triangulation failed: the outline could not be tessellated");
        return;
    }
    for (const Vector2f& corner : sink.corners)
    {
        const auto same = std::find_if(vertices.begin(), vertices.end(), [&](const Vector2f& vertex) {
            return std::fabs(vertex.x - corner.x) <= kMergeDistance && std::fabs(vertex.y - corner.y) <= kMergeDistance;
        });
        if (same != vertices.end())
            indices.push_back(static_cast<int32_t>(same - vertices.begin()));
        else
        {
            indices.push_back(static_cast<int32_t>(vertices.size()));
            vertices.push_back(corner);
        }
    }
    for (Vector2f& vertex : vertices)
    {
        vertex.x = std::floor(vertex.x + 0.5f);
        vertex.y = std::floor(vertex.y + 0.5f);
    }
}
