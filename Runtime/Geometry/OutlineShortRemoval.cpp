// Cheapest-vertex removal of the many short paths a noisy mask traces, on
// buffers of the stack: coordinates in rows of their own, so the crossing
// scan rules out four edges at a time, the cost keys in one row for the
// cheapest-vertex scan, and each edge's normal kept, so a removal
// recomputes only the edges it changed. It takes the steps of OutlinePath's
// removal in their order with the same arithmetic, and so removes the same
// vertices.
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/Core/Assert.h"
#include "Runtime/Geometry/OutlineMath.h"
#include "Runtime/Geometry/OutlinePath.h"
#include "Runtime/Geometry/OutlineRemovalMath.h"

namespace
{
struct ShortRemovalVertex
{
    Vector2f normal;
    // The normal of the edge from this vertex to the next.
    Vector2f edgeNormal;
    float accumulatedCost;
    float removalCost;
    float pushDistance;
    int32_t turn;
};

class ShortRemoval
{
public:
    static constexpr int kCapacity = OutlinePath::kQueuedRemovalCount;

    explicit ShortRemoval(const OutlineVertices& points) : m_Count(static_cast<int>(points.size()))
    {
        MOXEL_ASSERT(m_Count >= 5 && m_Count < kCapacity);
        for (int i = 0; i < m_Count; ++i)
        {
            m_X[i] = points[i].position.x;
            m_Y[i] = points[i].position.y;
            m_Vertices[i].accumulatedCost = points[i].accumulatedCost;
        }
        for (int i = m_Count + 1; i < m_Count + kPadding; ++i)
            m_X[i] = m_Y[i] = 0.0f;
        CloseRows();
        for (int i = 0; i < m_Count; ++i)
            UpdateEdgeNormal(i);
        for (int i = 0; i < m_Count; ++i)
            UpdateVertexNormal(i);
        for (int i = 0; i < m_Count; ++i)
            UpdateTurn(i);
        for (int i = 0; i < m_Count; ++i)
            UpdateRemovalCost(i);
    }

    void Run(int target)
    {
        for (;;)
        {
            const int countBefore = m_Count;
            for (int k = 0; k < m_WorkCount; ++k)
            {
                UpdateVertexNormal(m_Work[k]);
                UpdateTurn(m_Work[k]);
            }
            for (int k = 0; k < m_WorkCount; ++k)
                UpdateRemovalCost(m_Work[k]);
            m_WorkCount = 0;
            if (!RemoveCheapest() || countBefore <= target)
                return;
        }
    }

    void CopyTo(OutlineVertices& points, std::vector<int32_t>& workIndices) const
    {
        points.resize(static_cast<size_t>(m_Count));
        for (int i = 0; i < m_Count; ++i)
        {
            OutlineVertex& point = points[i];
            const ShortRemovalVertex& vertex = m_Vertices[i];
            point.position = Position(i);
            point.normal = vertex.normal;
            point.turn = vertex.turn;
            point.accumulatedCost = vertex.accumulatedCost;
            point.removalCost = vertex.removalCost;
            point.pushDistance = vertex.pushDistance;
        }
        workIndices.assign(m_Work, m_Work + m_WorkCount);
    }

private:
    // Room past the last point for its copy of the first, which closes the
    // rows, and for reading the ends of four edges at once.
    static constexpr int kPadding = 4;

    Vector2f Position(int i) const { return Vector2f(m_X[i], m_Y[i]); }
    void SetPosition(int i, const Vector2f& position)
    {
        m_X[i] = position.x;
        m_Y[i] = position.y;
    }
    void CloseRows()
    {
        m_X[m_Count] = m_X[0];
        m_Y[m_Count] = m_Y[0];
    }

    // Neighbour steps reach at most two points past either end.
    int Wrap(int index) const
    {
        if (index < 0)
            return index + m_Count;
        return index >= m_Count ? index - m_Count : index;
    }

    void UpdateEdgeNormal(int i)
    {
        m_Vertices[i].edgeNormal = OutlineEdgeNormal(Position(i + 1) - Position(i));
    }
    void UpdateVertexNormal(int i)
    {
        m_Vertices[i].normal = OutlineVertexNormal(m_Vertices[Wrap(i - 1)].edgeNormal, m_Vertices[i].edgeNormal);
    }
    void UpdateTurn(int i)
    {
        m_Vertices[i].turn = OutlineRemoval::TurnOf(Position(Wrap(i - 1)), Position(i), Position(i + 1));
    }
    void UpdateRemovalCost(int i)
    {
        ShortRemovalVertex& vertex = m_Vertices[i];
        const int previous = Wrap(i - 1);
        const int next = Wrap(i + 1);
        if (vertex.turn < 1)
            OutlineRemoval::PushCost(Position(Wrap(i - 2)), Position(previous), Position(i), Position(next),
                                     Position(Wrap(i + 2)), m_Vertices[previous].normal, m_Vertices[next].normal,
                                     vertex.removalCost, vertex.pushDistance);
        else
            OutlineRemoval::FillCost(Position(previous), Position(i), Position(next), vertex.removalCost,
                                     vertex.pushDistance);
        UpdateKey(i);
    }

    // The cost the cheapest-vertex scan compares: not a number for a vertex
    // that must not be removed, which no comparison picks.
    void UpdateKey(int i)
    {
        const ShortRemovalVertex& vertex = m_Vertices[i];
        m_Keys[i] = vertex.removalCost >= 0.0f ? vertex.removalCost + vertex.accumulatedCost
                                               : std::numeric_limits<float>::quiet_NaN();
    }
    void MarkUnremovable(int i)
    {
        OutlineRemoval::MarkUnremovable(m_Vertices[i].removalCost, m_Vertices[i].pushDistance);
        UpdateKey(i);
    }

    // The removable vertex of least cost, the first of equals; -1 for none.
    int FindCheapest() const
    {
        int cheapest = -1;
        float best = std::numeric_limits<float>::max();
        for (int i = 0; i < m_Count; ++i)
        {
            if (m_Keys[i] < best)
            {
                best = m_Keys[i];
                cheapest = i;
            }
        }
        return cheapest;
    }

    bool RemoveCheapest()
    {
        const int count = m_Count;
        if (count < 5)
            return false;
        for (int attempt = 0; attempt <= count; ++attempt)
        {
            const int i = FindCheapest();
            if (i < 0)
                return false;
            if (TryRemove(i))
                return true;
        }
        return false;
    }

    bool Crosses(const Vector2f* polyline, int pointCount) const
    {
        const OutlineRemoval::PolylineBoxes boxes(polyline, pointCount);
#if defined(__SSE2__)
        // Edges k to k + 3 run from the points at k on to those at k + 1 on;
        // the box test on all four comes first, as the plain loop's does.
        const OutlineRemoval::CrossingBox& all = boxes.GetAll();
        const __m128 minX = _mm_set1_ps(all.minX);
        const __m128 maxX = _mm_set1_ps(all.maxX);
        const __m128 minY = _mm_set1_ps(all.minY);
        const __m128 maxY = _mm_set1_ps(all.maxY);
        for (int k = 0; k < m_Count; k += 4)
        {
            const __m128 px = _mm_loadu_ps(m_X + k);
            const __m128 rx = _mm_loadu_ps(m_X + k + 1);
            const __m128 py = _mm_loadu_ps(m_Y + k);
            const __m128 ry = _mm_loadu_ps(m_Y + k + 1);
            const __m128 clearX = _mm_or_ps(_mm_and_ps(_mm_cmplt_ps(px, minX), _mm_cmplt_ps(rx, minX)),
                                            _mm_and_ps(_mm_cmpgt_ps(px, maxX), _mm_cmpgt_ps(rx, maxX)));
            const __m128 clearY = _mm_or_ps(_mm_and_ps(_mm_cmplt_ps(py, minY), _mm_cmplt_ps(ry, minY)),
                                            _mm_and_ps(_mm_cmpgt_ps(py, maxY), _mm_cmpgt_ps(ry, maxY)));
            unsigned candidates = ~static_cast<unsigned>(_mm_movemask_ps(_mm_or_ps(clearX, clearY))) & 0xfu;
            if (m_Count - k < 4)
                candidates &= (1u << (m_Count - k)) - 1u;
            for (; candidates != 0; candidates &= candidates - 1)
            {
                const int edge = k + std::countr_zero(candidates);
                if (boxes.CrossesEdge(Position(edge), Position(edge + 1)))
                    return true;
            }
        }
        return false;
#else
        for (int k = 0; k < m_Count; ++k)
        {
            const Vector2f p = Position(k);
            const Vector2f r = Position(k + 1);
            if (!boxes.GetAll().Excludes(p, r) && boxes.CrossesEdge(p, r))
                return true;
        }
        return false;
#endif
    }

    bool TryRemove(int i)
    {
        ShortRemovalVertex& vertex = m_Vertices[i];
        const float cost = vertex.removalCost;
        const int beforePrevious = Wrap(i - 2);
        const int previous = Wrap(i - 1);
        const int next = Wrap(i + 1);
        const int afterNext = Wrap(i + 2);
        if (vertex.turn < 1)
        {
            const float push = vertex.pushDistance;
            const Vector2f pushedP = Position(previous) + m_Vertices[previous].normal * push;
            const Vector2f pushedN = Position(next) + m_Vertices[next].normal * push;
            const Vector2f replacement[] = {Position(beforePrevious), pushedP, pushedN, Position(afterNext)};
            if (Crosses(replacement, 4))
            {
                MarkUnremovable(i);
                return false;
            }
            SetPosition(previous, pushedP);
            SetPosition(next, pushedN);
            CloseRows();
            // The pushed ends move the edges into the one and out of the other.
            UpdateEdgeNormal(beforePrevious);
            UpdateEdgeNormal(next);
            AddWork(beforePrevious);
            AddWork(previous);
            AddWork(next);
            AddWork(afterNext);
        }
        else
        {
            const Vector2f segment[] = {Position(previous), Position(next)};
            if (Crosses(segment, 2))
            {
                MarkUnremovable(i);
                return false;
            }
            AddWork(previous);
            AddWork(next);
        }
        m_Vertices[previous].accumulatedCost += cost;
        m_Vertices[next].accumulatedCost += cost;
        Erase(i);
        // The previous vertex's edge now leads past the removed one.
        UpdateEdgeNormal(previous < i ? previous : previous - 1);
        for (int k = 0; k < m_WorkCount; ++k)
        {
            if (m_Work[k] > i)
                --m_Work[k];
        }
        return true;
    }

    void AddWork(int index)
    {
        MOXEL_ASSERT(m_WorkCount < 4);
        m_Work[m_WorkCount++] = index;
    }

    void Erase(int i)
    {
        const size_t tail = static_cast<size_t>(m_Count - i - 1);
        std::memmove(m_X + i, m_X + i + 1, tail * sizeof(float));
        std::memmove(m_Y + i, m_Y + i + 1, tail * sizeof(float));
        std::memmove(m_Keys + i, m_Keys + i + 1, tail * sizeof(float));
        std::memmove(m_Vertices + i, m_Vertices + i + 1, tail * sizeof(ShortRemovalVertex));
        --m_Count;
        CloseRows();
    }

    int m_Count;
    int m_WorkCount = 0;
    int32_t m_Work[4] = {};
    float m_X[kCapacity + kPadding];
    float m_Y[kCapacity + kPadding];
    float m_Keys[kCapacity];
    ShortRemovalVertex m_Vertices[kCapacity];
};
}  // namespace

void OutlinePath::SimplifyShortByRemoval(int target)
{
    ShortRemoval removal(m_Points);
    removal.Run(target);
    removal.CopyTo(m_Points, m_WorkIndices);
}
