// Cheapest-vertex removal of the many short paths a noisy mask traces, on
// buffers of the stack: positions apart from the rest for the crossing
// scans, and each edge's normal kept, so a removal recomputes only the
// edges it changed. It takes the steps of OutlinePath's removal in their
// order with the same arithmetic, and so removes the same vertices.
#include <cstdint>
#include <cstring>
#include <limits>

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
            m_Positions[i] = points[i].position;
            m_Vertices[i].accumulatedCost = points[i].accumulatedCost;
        }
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
            point.position = m_Positions[i];
            point.normal = vertex.normal;
            point.turn = vertex.turn;
            point.accumulatedCost = vertex.accumulatedCost;
            point.removalCost = vertex.removalCost;
            point.pushDistance = vertex.pushDistance;
        }
        workIndices.assign(m_Work, m_Work + m_WorkCount);
    }

private:
    // Neighbour steps reach at most two points past either end.
    int Wrap(int index) const
    {
        if (index < 0)
            return index + m_Count;
        return index >= m_Count ? index - m_Count : index;
    }

    void UpdateEdgeNormal(int i)
    {
        m_Vertices[i].edgeNormal = OutlineEdgeNormal(m_Positions[Wrap(i + 1)] - m_Positions[i]);
    }
    void UpdateVertexNormal(int i)
    {
        m_Vertices[i].normal = OutlineVertexNormal(m_Vertices[Wrap(i - 1)].edgeNormal, m_Vertices[i].edgeNormal);
    }
    void UpdateTurn(int i)
    {
        m_Vertices[i].turn = OutlineRemoval::TurnOf(m_Positions[Wrap(i - 1)], m_Positions[i], m_Positions[Wrap(i + 1)]);
    }
    void UpdateRemovalCost(int i)
    {
        ShortRemovalVertex& vertex = m_Vertices[i];
        const int previous = Wrap(i - 1);
        const int next = Wrap(i + 1);
        if (vertex.turn < 1)
            OutlineRemoval::PushCost(m_Positions[Wrap(i - 2)], m_Positions[previous], m_Positions[i],
                                     m_Positions[next], m_Positions[Wrap(i + 2)], m_Vertices[previous].normal,
                                     m_Vertices[next].normal, vertex.removalCost, vertex.pushDistance);
        else
            OutlineRemoval::FillCost(m_Positions[previous], m_Positions[i], m_Positions[next], vertex.removalCost,
                                     vertex.pushDistance);
    }

    // The removable vertex of least cost, the first of equals; -1 for none.
    int FindCheapest() const
    {
        int cheapest = -1;
        float best = std::numeric_limits<float>::max();
        for (int i = 0; i < m_Count; ++i)
        {
            const ShortRemovalVertex& vertex = m_Vertices[i];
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
        return OutlineRemoval::PolylineCrossesPath(polyline, pointCount, m_Count,
                                                   [this](int k) -> const Vector2f& { return m_Positions[k]; });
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
            const Vector2f pushedP = m_Positions[previous] + m_Vertices[previous].normal * push;
            const Vector2f pushedN = m_Positions[next] + m_Vertices[next].normal * push;
            const Vector2f replacement[] = {m_Positions[beforePrevious], pushedP, pushedN, m_Positions[afterNext]};
            if (Crosses(replacement, 4))
            {
                OutlineRemoval::MarkUnremovable(vertex.removalCost, vertex.pushDistance);
                return false;
            }
            m_Positions[previous] = pushedP;
            m_Positions[next] = pushedN;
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
            const Vector2f segment[] = {m_Positions[previous], m_Positions[next]};
            if (Crosses(segment, 2))
            {
                OutlineRemoval::MarkUnremovable(vertex.removalCost, vertex.pushDistance);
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
        std::memmove(m_Positions + i, m_Positions + i + 1, tail * sizeof(Vector2f));
        std::memmove(m_Vertices + i, m_Vertices + i + 1, tail * sizeof(ShortRemovalVertex));
        --m_Count;
    }

    int m_Count;
    int m_WorkCount = 0;
    int32_t m_Work[4] = {};
    Vector2f m_Positions[kCapacity];
    ShortRemovalVertex m_Vertices[kCapacity];
};
}  // namespace

void OutlinePath::SimplifyShortByRemoval(int target)
{
    ShortRemoval removal(m_Points);
    removal.Run(target);
    removal.CopyTo(m_Points, m_WorkIndices);
}
