// UITable: places its object's direct children of different sizes in rows
// and columns sized by their contents, with padding, each row below (or
// above) the last; a cell lower than its row is centred in it. After a
// layout it keeps itself inside the clipped panel above it when told to.
#pragma once

#include <vector>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIPanel;
class UIDraggablePanel;

class UITable : public MonoBehaviour
{
public:
    enum class Direction : int32_t
    {
        Down = 0,
        Up = 1,
    };

    class OnReposition : public MoxelEngine::Events::TypedDelegate<OnReposition>
    {
    };

    int32_t columns = 0;
    Direction direction = Direction::Down;
    Vector2 padding = Vector2::zero();
    bool sorted = false;
    bool hideInactive = true;
    bool repositionNow = false;
    bool keepWithinPanel = false;
    Ref<OnReposition> onReposition;

    // The children of the last layout, gathered again after it was emptied.
    const std::vector<Ref<Transform>>& children();
    void Start();
    void LateUpdate();
    // Before Start this only asks for a layout in the first late update after it.
    void Reposition();

private:
    OSTRAC_REGISTRATION_ACCESS;

    void RepositionVariableSize(const std::vector<Ref<Transform>>& children);

    Ref<UIPanel> mPanel;
    Ref<UIDraggablePanel> mDrag;
    bool mStarted = false;
    std::vector<Ref<Transform>> mChildren;
};
}  // namespace toolkit
