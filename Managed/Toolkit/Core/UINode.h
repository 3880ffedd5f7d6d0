// UINode: a panel's record of one transform it watches (a widget's, or one
// between a widget and its panel): its last local placement and whether it
// counted as active, so the panel notices moves without engine callbacks.
#pragma once

#include <cstdint>

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIWidget;

class UINode
{
public:
    explicit UINode(const Ref<Transform>& t);

    // The widget's flag when there is a widget, the node's own otherwise.
    int32_t visibleFlag() const;
    void set_visibleFlag(int32_t value);
    // True (and the new state stored) when the activity or, while active,
    // the local position, rotation or scale changed.
    bool HasChanged();

    Ref<Transform> trans;
    Ref<UIWidget> widget;
    bool lastActive = false;
    Vector3 lastPos;
    Quaternion lastRot;
    Vector3 lastScale;
    // -1 not yet known this frame, 0 unchanged, 1 changed.
    int32_t changeFlag = -1;

    // A widget at this alpha or below counts as inactive.
    static constexpr float kActiveAlpha = 0.001f;

private:
    int32_t mVisibleFlag = -1;
    Ref<GameObject> mGo;
};
}  // namespace toolkit
