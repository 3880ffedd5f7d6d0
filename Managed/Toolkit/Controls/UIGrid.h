// UIGrid: places its object's direct children on fixed cells, in rows
// filled left to right or columns filled top to bottom, at most maxPerLine
// a line; then lets a draggable panel above it refresh its scroll bars.
#pragma once

#include <vector>

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIGrid : public MonoBehaviour
{
public:
    enum class Arrangement : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };

    Arrangement arrangement = Arrangement::Horizontal;
    int32_t maxPerLine = 0;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    bool repositionNow = false;
    bool sorted = false;
    bool hideInactive = true;

    void Start();
    void Update();
    // Before Start this only asks for a layout in the first update after it.
    void Reposition();
    // The default ordering of the two objects' names.
    static int32_t SortByName(Transform* a, Transform* b);

private:
    OSTRAC_REGISTRATION_ACCESS;

    bool mStarted = false;
};

// The direct children of the transform that a layout places: in hierarchy
// order (by name when sorted, in no defined order among equal names),
// leaving out inactive ones when told to.
std::vector<Ref<Transform>> LayoutChildren(Transform* parent, bool sorted, bool hideInactive);
}  // namespace toolkit
