// UIPanelAlpha: fades the widgets on its object and below it as one group.
// Each widget shows alpha times the alpha it had at start; while the group
// is not fully visible its colliders are off, and while it is fully
// transparent its children are deactivated.
#pragma once

#include <cstdint>
#include <vector>

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIWidget;

class UIPanelAlpha : public MonoBehaviour
{
public:
    // Above this the group is fully visible, below the other hidden.
    static constexpr float kVisibleAlpha = 0.99f;
    static constexpr float kHiddenAlpha = 0.01f;
    static constexpr char kNoWidgetsError[] = "Expected to find widgets to work with";

    // Clamped into [0, 1]; a NaN counts as 0.
    float alpha = 1.0f;

    void Start();
    void Update();
    void UpdateAlpha();

private:
    OSTRAC_REGISTRATION_ACCESS;

    enum Level : int32_t
    {
        kHidden = 0,
        kPartlyVisible = 1,
        kFullyVisible = 2,
    };

    static float Clamped(float value);
    void SetColliders(bool state);
    void SetChildrenActive(bool state);

    // Taken once at start, inactive ones included.
    ComponentArray<Collider> mColliders;
    ComponentArray<UIWidget> mWidgets;
    std::vector<float> mAlpha;
    float mLastAlpha = 1.0f;
    int32_t mLevel = kFullyVisible;
};
}  // namespace toolkit
