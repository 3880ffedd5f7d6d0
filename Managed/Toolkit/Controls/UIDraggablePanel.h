// UIDraggablePanel: a clipped panel whose contents slide under its clip
// window when dragged, glide on with momentum after release, spring back
// inside the window (or stop at its edges), follow the scroll wheel, and
// show and take their position through optional scroll bars. Scrolling
// moves the panel's transform and shifts its clip range the opposite way,
// so the window stays put on screen.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/Plane.h"
#include "Managed/Toolkit/Controls/IgnoreTimeScale.h"
#include "Managed/Toolkit/Controls/UIScrollBar.h"
#include "Managed/Toolkit/Core/UIPanel.h"

namespace toolkit
{
class UIDraggablePanel : public IgnoreTimeScale
{
public:
    enum class DragEffect : int32_t
    {
        None = 0,
        Momentum = 1,
        MomentumAndSpring = 2,
    };

    enum class ShowCondition : int32_t
    {
        Always = 0,
        OnlyIfNeeded = 1,
        WhenDragging = 2,
    };

    class OnDragFinished : public MoxelEngine::Events::TypedDelegate<OnDragFinished>
    {
    };

    // No touch is dragging the panel.
    static constexpr int32_t kNoDrag = -10;
    // The spring that brings contents pulled past an edge back inside.
    static constexpr float kRestrictStrength = 13.0f;
    static constexpr char kNonFiniteWarning[] =
        "UIDraggablePanel: the contents' bounds or the clip range are not finite; the panel does not move: ";

    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    Vector3 scale = Vector3::one();
    float scrollWheelFactor = 0.0f;
    float momentumAmount = 35.0f;
    Vector2 relativePositionOnReset = Vector2::zero();
    bool repositionClipping = false;
    Ref<UIScrollBar> horizontalScrollBar;
    Ref<UIScrollBar> verticalScrollBar;
    ShowCondition showScrollBars = ShowCondition::OnlyIfNeeded;
    Ref<OnDragFinished> onDragFinished;

    const Ref<UIPanel>& panel() const { return mPanel; }
    // The contents' bounds in the panel's space, computed once until marked stale.
    Bounds bounds();
    bool shouldMoveHorizontally();
    bool shouldMoveVertically();
    bool shouldMove();
    Vector3 currentMomentum() const { return mMomentum; }
    void set_currentMomentum(const Vector3& value);

    void Awake();
    void Start();
    void LateUpdate();

    // The input, forwarded by the contents' items.
    void Press(bool pressed);
    void Drag();
    void Scroll(float delta);

    void UpdateScrollbars(bool recalculateBounds);
    // Scrolls to a relative position, 0..1 on each axis (0, 0: left and top).
    void SetDragAmount(float x, float y, bool updateScrollbars);
    void ResetPosition();
    // Keeps the contents inside the clip window: a spring unless instant.
    bool RestrictWithinBounds(bool instant);
    void MoveRelative(const Vector3& relative);
    void MoveAbsolute(const Vector3& absolute);
    void DisableSpring();

    void OnHorizontalBar(UIScrollBar* bar);
    void OnVerticalBar(UIScrollBar* bar);

private:
    OSTRAC_REGISTRATION_ACCESS;

    bool Clips() const;
    bool SoftClips() const;
    // Whether the bounds and clip range can be moved with; warns once when not.
    bool FiniteGeometry();

    Ref<Transform> mTrans;
    Ref<UIPanel> mPanel;
    MoxelEngine::Plane mPlane;
    Vector3 mLastPos = Vector3::zero();
    bool mPressed = false;
    Vector3 mMomentum = Vector3::zero();
    float mScroll = 0.0f;
    Bounds mBounds;
    bool mCalculatedBounds = false;
    bool mShouldMove = false;
    bool mIgnoreCallbacks = false;
    int32_t mDragID = kNoDrag;
    bool mWarnedNonFinite = false;
};
}  // namespace toolkit
