// The floor under the transform benchmarks' sets and reads in creation
// order: each node's 16-byte position record and its world matrix at its
// place in storage ordered by the tree, as the hierarchies' arrays keep
// them, with nothing else done. Reached from a dense list of places, it is
// the memory traffic of the access order alone; reached through each
// transform (its index read from the transform, as every set and read must),
// it adds the transform's own line and is the least that a set or read
// through the transform can cost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "FlatHierarchyBaseline.h"

class CreationOrderFloor
{
public:
    // The transforms in creation order and their roots; the roots' arrays
    // are laid one after another.
    CreationOrderFloor(const std::vector<Transform*>& transforms, const std::vector<Transform*>& roots)
        : m_Transforms(transforms.begin(), transforms.end()), m_Records(transforms.size()),
          m_Worlds(transforms.size())
    {
        std::unordered_map<const TransformHierarchyArrays*, int> starts;
        int start = 0;
        for (const Transform* root : roots)
        {
            starts[&root->GetHierarchyArrays()] = start;
            start += root->GetHierarchyArrays().GetCount();
        }
        m_Starts.reserve(transforms.size());
        m_Places.reserve(transforms.size());
        for (const Transform* transform : transforms)
        {
            m_Starts.push_back(starts.at(&transform->GetHierarchyArrays()));
            m_Places.push_back(m_Starts.back() + transform->GetHierarchyIndex());
        }
        for (Matrix4x4f& world : m_Worlds)
            world.SetIdentity();
    }

    // The sets of the benchmarks' frames: every other node in creation
    // order, stored when it differs, with one pending bit.
    void MoveHalf(int frame)
    {
        const Vector3f position = MovedPosition(frame);
        for (size_t i = 0; i < m_Places.size(); i += 2)
            Set(m_Records[static_cast<size_t>(m_Places[i])], position);
    }
    void MoveHalfThroughTransforms(int frame)
    {
        const Vector3f position = MovedPosition(frame);
        for (size_t i = 0; i < m_Transforms.size(); i += 2)
            Set(m_Records[static_cast<size_t>(m_Starts[i] + m_Transforms[i]->GetHierarchyIndex())], position);
    }

    // Out of line, as the transforms' reads are, so the loops are compiled alike.
    [[gnu::noinline]] float ReadWorldMatrices() const
    {
        float sum = 0.0f;
        for (int place : m_Places)
        {
            const Matrix4x4f copy = m_Worlds[static_cast<size_t>(place)];
            sum += copy.m_Data[12];
        }
        return sum;
    }
    [[gnu::noinline]] float ReadWorldMatricesThroughTransforms() const
    {
        float sum = 0.0f;
        for (size_t i = 0; i < m_Transforms.size(); ++i)
        {
            const Matrix4x4f copy = m_Worlds[static_cast<size_t>(m_Starts[i] + m_Transforms[i]->GetHierarchyIndex())];
            sum += copy.m_Data[12];
        }
        return sum;
    }

private:
    struct Record
    {
        Vector3f position{0.0f, 0.0f, 0.0f};
        uint32_t state = 0;
    };

    static void Set(Record& record, const Vector3f& position)
    {
        if (SqrMagnitude(position - record.position) <= Transform::kSilentChangeEpsilon)
            return;
        record.position = position;
        record.state |= 1;
    }

    std::vector<const Transform*> m_Transforms;
    // Where each transform's root starts, and each transform's place.
    std::vector<int> m_Starts;
    std::vector<int> m_Places;
    std::vector<Record> m_Records;
    std::vector<Matrix4x4f> m_Worlds;
};
