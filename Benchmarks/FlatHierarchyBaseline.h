// The peer of the transform hierarchy benchmarks: parent indices in
// breadth-first order beside local positions and rotations, with world
// matrices brought up to date in one pass (world = parent's world x local).
#pragma once

#include <cstddef>
#include <vector>

#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"

// The position every benchmark here gives the moved half of its nodes in a
// frame: different from the last frame's, so that every set is a change.
inline Vector3f MovedPosition(int frame)
{
    return Vector3f(static_cast<float>(frame & 1), 0.5f, 0.25f);
}

class FlatHierarchyBaseline
{
public:
    // parents[i] is the creation index of node i's parent (below i) or -1.
    FlatHierarchyBaseline(const std::vector<int>& parents, const Quaternionf& rotation)
    {
        const size_t count = parents.size();
        std::vector<std::vector<int>> children(count);
        std::vector<int> order;
        order.reserve(count);
        for (size_t i = 0; i < count; ++i)
        {
            if (parents[i] < 0)
                order.push_back(static_cast<int>(i));
            else
                children[static_cast<size_t>(parents[i])].push_back(static_cast<int>(i));
        }
        std::vector<int> placeOf(count, -1);
        for (size_t next = 0; next < order.size(); ++next)
        {
            placeOf[static_cast<size_t>(order[next])] = static_cast<int>(next);
            for (int child : children[static_cast<size_t>(order[next])])
                order.push_back(child);
        }
        m_Parent.resize(count);
        for (size_t place = 0; place < count; ++place)
        {
            const int parent = parents[static_cast<size_t>(order[place])];
            m_Parent[place] = parent < 0 ? -1 : placeOf[static_cast<size_t>(parent)];
        }
        m_Position.assign(count, Vector3f(0.0f, 0.0f, 0.0f));
        m_Rotation.assign(count, rotation);
        m_World.resize(count);
    }

    void MoveHalf(int frame)
    {
        const Vector3f position = MovedPosition(frame);
        for (size_t i = 0; i < m_Position.size(); i += 2)
            m_Position[i] = position;
    }

    float UpdateWorldMatrices()
    {
        float sum = 0.0f;
        for (size_t i = 0; i < m_World.size(); ++i)
        {
            Matrix4x4f local;
            local.SetTR(m_Position[i], m_Rotation[i]);
            if (m_Parent[i] < 0)
                m_World[i] = local;
            else
                MultiplyMatrices3x4(m_World[static_cast<size_t>(m_Parent[i])], local, m_World[i]);
            sum += m_World[i].m_Data[12];
        }
        return sum;
    }

    // Out of line, as the transforms' reads are, so both loops are compiled alike.
    [[gnu::noinline]] float ReadWorldMatrices() const
    {
        float sum = 0.0f;
        for (const Matrix4x4f& world : m_World)
        {
            const Matrix4x4f copy = world;
            sum += copy.m_Data[12];
        }
        return sum;
    }

private:
    std::vector<int> m_Parent;
    std::vector<Vector3f> m_Position;
    std::vector<Quaternionf> m_Rotation;
    std::vector<Matrix4x4f> m_World;
};
