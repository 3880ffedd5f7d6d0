// The layout model's interfaces. A component takes part in automatic layout
// by deriving from them in C++ and declaring them on its script class: an
// element reports the sizes it wants along each axis (axis 0 is the width,
// 1 the height; a negative size reports nothing), a controller sets sizes
// and positions, a group places its children and so joins its parent's
// layout tree with theirs, a self controller sizes its own rectangle before
// the other controllers of that rectangle run, and an ignorer can leave
// its rectangle out of its parent group's layout.
#pragma once

#include <cstdint>

namespace MoxelEngine::UI
{
struct ILayoutElement
{
    virtual ~ILayoutElement() = default;
    // Called before the values of that axis are read.
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() = 0;
    virtual float preferredWidth() = 0;
    virtual float flexibleWidth() = 0;
    virtual float minHeight() = 0;
    virtual float preferredHeight() = 0;
    virtual float flexibleHeight() = 0;
    // Where several elements of one rectangle report a value, the highest priority wins.
    virtual int32_t layoutPriority() = 0;
};

struct ILayoutController
{
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

struct ILayoutGroup : ILayoutController
{
};

struct ILayoutSelfController : ILayoutController
{
};

struct ILayoutIgnorer
{
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};
}  // namespace MoxelEngine::UI
