// PlacedPoints2D: the storage a shape class places its points in while it
// builds shapes: on the stack up to StackCount points, else from the
// temporary allocator; null when that allocation fails, in which case the
// shape class makes no shape.
#pragma once

#include <cstddef>

#include "Runtime/Memory/LabelAllocation.h"

template <class Point, size_t StackCount>
class PlacedPoints2D
{
public:
    explicit PlacedPoints2D(size_t count)
    {
        if (count > StackCount)
        {
            m_Points = static_cast<Point*>(LabelAlloc(count * sizeof(Point), alignof(Point), kMemTempAllocId,
                                                      kAllocateOptionReturnNullIfOutOfMemory));
            m_Owned = m_Points != nullptr;
        }
    }
    ~PlacedPoints2D()
    {
        if (m_Owned)
            LabelFree(m_Points, kMemTempAllocId);
    }
    PlacedPoints2D(const PlacedPoints2D&) = delete;
    PlacedPoints2D& operator=(const PlacedPoints2D&) = delete;

    Point* Get() { return m_Points; }

private:
    Point m_Stack[StackCount];
    Point* m_Points = m_Stack;
    bool m_Owned = false;
};
