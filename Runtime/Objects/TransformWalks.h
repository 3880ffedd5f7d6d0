// Walks over a hierarchy that keep their place on the heap, not the call
// stack, so that a chain of any depth fits: down a subtree over the child
// lists, and down the path from the root to a transform.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Objects/Transform.h"

// Visits in the order a recursion would: a transform, then each child's
// subtree in list order, then the transform again on the way back.
// enter(transform, carried) runs first and returns the value carried to each
// child, or a negative value to pass over the children (leave is then not
// called). leave(transform) runs after the last child. Each list is read
// afresh at every step, since the visitors may change it; the walk holds no
// reference into a list across a visit.
template <class Enter, class Leave>
void WalkChildLists(Transform& top, int carried, Enter&& enter, Leave&& leave)
{
    struct Frame
    {
        Transform* transform;
        size_t nextChild;
        int carried;
    };
    const int topCarried = enter(top, carried);
    if (topCarried < 0)
        return;
    if (top.GetChildrenCount() == 0)
    {
        leave(top);
        return;
    }
    DynamicArray<Frame> stack(kMemTempAllocId);
    stack.push_back(Frame{&top, 0, topCarried});
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        Transform& transform = *frame.transform;
        if (frame.nextChild >= static_cast<size_t>(transform.GetChildrenCount()))
        {
            stack.pop_back();
            leave(transform);
            continue;
        }
        Transform* child = transform.GetChild(static_cast<int>(frame.nextChild++));
        if (child == nullptr)
            continue;
        // enter may send messages that reach this walk's lists, never its stack.
        const int childCarried = enter(*child, frame.carried);
        if (childCarried >= 0)
            stack.push_back(Frame{child, 0, childCarried});
    }
}

// A walk with nothing to do on the way back.
template <class Enter>
void WalkChildLists(Transform& top, int carried, Enter&& enter)
{
    WalkChildLists(top, carried, enter, [](Transform&) {});
}

// Calls visit for each level from the root down to the transform, for the
// values whose root level comes first.
template <class Visit>
void VisitFromRoot(const Transform& transform, Visit&& visit)
{
    DynamicArray<const Transform*> path(kMemTempAllocId);
    for (const Transform* level = &transform; level != nullptr; level = level->GetParent())
        path.push_back(level);
    for (size_t i = path.size(); i-- > 0;)
        visit(*path[i]);
}
