// OutlinePath: one closed path of a traced sprite outline, in pixel units on
// the corner grid (corner (x, y) is the lower corner of pixel (x, y)). Outer
// paths ('+') run with positive area, holes ('-') with negative area, so a
// vertex normal always points away from the covered pixels. Simplification
// starts again from the unsimplified points each time.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/Numerics/Vector2.h"

struct OutlineVertex
{
    Vector2f position{0.0f, 0.0f};
    Vector2f normal{0.0f, 0.0f};
    // +1 where removing the vertex adds to the covered region, -1 where it
    // would cut into it.
    int32_t turn = 0;
    // Costs that removed neighbours passed on to this vertex.
    float accumulatedCost = 0.0f;
    // -1 marks a vertex that must not be removed.
    float removalCost = 0.0f;
    // How far the neighbours move out along their normals when this one goes.
    float pushDistance = 0.0f;

    OutlineVertex() = default;
    explicit OutlineVertex(const Vector2f& at) : position(at) {}
};

using OutlineVertices = std::vector<OutlineVertex>;

// A corner of the tracing grid as the contour walk records it: the whole
// contour in a quarter of a vertex's room.
struct OutlineCorner
{
    int32_t x;
    int32_t y;
};

using OutlineCorners = std::vector<OutlineCorner>;

// The index lists of corner reduction, lent by a tracer to the paths it
// makes, so that making a path allocates only the path's own points.
struct OutlineReductionScratch
{
    std::vector<int> breaks;
    std::vector<int> kept;
};

// The two simplification modes: cheapest-vertex removal (the physics
// outline's) and farthest-point refinement (every other value).
inline constexpr int kOutlineSimplifyRemoval = 1;
inline constexpr int kOutlineSimplifyRefine = 0;

class OutlinePath
{
public:
    static constexpr int32_t kSignOuter = '+';
    static constexpr int32_t kSignHole = '-';

    // Takes the traced contour, keeps only its corners, moves them by
    // `offset` along their normals and records the bounds.
    OutlinePath(OutlineVertices points, int maskWidth, int maskHeight, int32_t sign, float area, float offset);
    // The same path from a contour of grid corners.
    OutlinePath(const OutlineCorners& contour, OutlineReductionScratch& scratch, int maskWidth, int maskHeight,
                int32_t sign, float area, float offset);

    const OutlineVertices& GetPoints() const { return m_Points; }
    OutlineVertices& GetPoints() { return m_Points; }
    const OutlineVertices& GetUnsimplifiedPoints() const { return m_UnsimplifiedPoints; }
    const std::vector<int32_t>& GetWorkIndices() const { return m_WorkIndices; }
    int GetMaskWidth() const { return m_MaskWidth; }
    int GetMaskHeight() const { return m_MaskHeight; }
    int32_t GetSign() const { return m_Sign; }
    bool IsHole() const { return m_Sign == kSignHole; }
    float GetArea() const { return m_Area; }
    float GetMinX() const { return m_MinX; }
    float GetMinY() const { return m_MinY; }
    float GetMaxX() const { return m_MaxX; }
    float GetMaxY() const { return m_MaxY; }

    void ReduceToCorners(float offset);
    // Appends the indices of the run from `from` to `to` that must stay for
    // the run to keep within half a pixel of its staircase.
    void SubdivideRun(int from, int to, std::vector<int>& kept) const;
    void ComputeVertexNormal(int index);
    // ComputeVertexNormal of every vertex.
    void ComputeAllVertexNormals();
    void ComputeBounds();

    // Reduces the points to 1 - amount of the traced ones (amount in 0..1).
    void Simplify(int mode, float amount);
    // Paths from this many points on find each removal's vertex through a
    // queue by cost instead of a scan; both pick the same vertices.
    static constexpr int kQueuedRemovalCount = 256;

    // Simplification steps, by vertex index (taken modulo the point count).
    void ComputeVertexTurn(int index);
    bool ComputeFillCost(int index);
    bool ComputePushCost(int index);
    int FindCheapestVertex() const;
    bool RemoveCheapestVertex();
    bool SegmentCrossesPath(const Vector2f& a, const Vector2f& b) const;
    // Whether any segment of the open polyline (2 to 4 points) crosses an
    // edge of the path, as SegmentCrossesPath tests each.
    static constexpr int kMaxCrossingPolylinePoints = 4;
    bool PolylineCrossesPath(const Vector2f* polyline, int pointCount) const;
    void ClipToBounds();
    // Edge codes of ClipToBoundsEdge.
    static constexpr int kClipMinX = 1;
    static constexpr int kClipMaxX = 2;
    static constexpr int kClipMaxY = 4;
    static constexpr int kClipMinY = 8;
    void ClipToBoundsEdge(int edge);
    int FarthestVertexFrom(int index) const;
    // The walked vertex of the span from `from` up to `to` farthest from the
    // chord between them (-1 when the span is empty), and the walked count.
    void FarthestVertexOnSpan(int from, int to, int& farthest, int& vertexCount) const;

private:
    int Wrap(int index) const
    {
        const int count = static_cast<int>(m_Points.size());
        MOXEL_ASSERT(count > 0);
        // Neighbour steps land at most a few points past either end, which
        // needs no division.
        if (static_cast<unsigned>(index) < static_cast<unsigned>(count))
            return index;
        if (index < 0 && index >= -count)
            return index + count;
        if (index >= count && index - count < count)
            return index - count;
        const int wrapped = index % count;
        return wrapped < 0 ? wrapped + count : wrapped;
    }
    OutlineVertex& At(int index) { return m_Points[Wrap(index)]; }
    const OutlineVertex& At(int index) const { return m_Points[Wrap(index)]; }
    // The corners' normals, and the corners moved along them by `offset`.
    void OffsetCorners(float offset);
    bool IsInsideEdge(int edge, const Vector2f& point) const;
    Vector2f ClipSegmentToBoundsEdge(int edge, const Vector2f& inside, const Vector2f& outside) const;
    // The removable vertices by cost for long paths: the cheapest comes out
    // first, the one earliest on the path among equals, as
    // FindCheapestVertex picks. Each cost change pushes a new entry; an
    // entry whose vertex has gone or now costs otherwise is skipped.
    class RemovalQueue
    {
    public:
        void Start(const OutlineVertices& points);
        void Update(const OutlineVertices& points, int index);
        // The index of the cheapest removable vertex, or -1.
        int PopCheapest(const OutlineVertices& points);
        // Follows the removal of the vertex at `index`.
        void Erase(int index);

    private:
        struct Candidate
        {
            float cost;
            int32_t id;

            static bool ComesAfter(const Candidate& a, const Candidate& b)
            {
                return b.cost < a.cost || (!(a.cost < b.cost) && b.id < a.id);
            }
        };
        void Push(const OutlineVertices& points, size_t index);

        // The id (the index when the queue started) of the vertex now at
        // each index.
        std::vector<int32_t> m_Ids;
        std::vector<Candidate> m_Candidates;
    };
    // Removal of paths of fewer than kQueuedRemovalCount points, on
    // buffers of its own; it leaves the points and work indices as the
    // steps above leave them.
    void SimplifyShortByRemoval(int target);
    // Removal of longer paths through a RemovalQueue.
    void SimplifyByRemoval(int target);
    bool RemoveCheapestQueuedVertex(RemovalQueue& queue);
    // Removes vertex i unless its replacement edges would cross the path,
    // in which case it is marked unremovable.
    bool TryRemoveVertex(int i);
    void SimplifyByRefinement(int target);
    void MarkUnremovable(int index);
    // The push cost where removing the vertex would cut in, else the fill cost.
    void ComputeRemovalCost(int index);

    OutlineVertices m_Points;
    int32_t m_MaskWidth;
    int32_t m_MaskHeight;
    int32_t m_Sign;
    float m_Area;
    float m_MinX = 0.0f;
    float m_MinY = 0.0f;
    float m_MaxX = 0.0f;
    float m_MaxY = 0.0f;
    OutlineVertices m_UnsimplifiedPoints;
    std::vector<int32_t> m_WorkIndices;
};

// One entry of the refinement queue: a span of vertices, its farthest vertex
// from the chord and the number of vertices it walks (the queue's key).
struct OutlineSpan
{
    OutlineSpan(const OutlinePath& path, int spanFrom, int spanTo);

    int32_t from;
    int32_t to;
    int32_t farthest = -1;
    int32_t vertexCount = 0;
};
