// UIDragObject: on an object with a collider, moves a target along with the
// finger on the plane of the target's panel, glides on with momentum after
// release, takes the scroll wheel, and can keep the target inside its
// panel's clip region, springing it back when it was pulled outside.
#pragma once

#include "Managed/Engine/Plane.h"
#include "Managed/Toolkit/Controls/IgnoreTimeScale.h"
#include "Managed/Toolkit/Core/UIPanel.h"

namespace toolkit
{
class UIDragObject : public IgnoreTimeScale
{
public:
    // Shared by the dragging behaviours: with MomentumAndSpring content may
    // be dragged past its bounds and springs back on release; otherwise it
    // is held at the bounds while dragged.
    enum class DragEffect : int32_t
    {
        None = 0,
        Momentum = 1,
        MomentumAndSpring = 2,
    };

    Ref<Transform> target;
    Vector3 scale = Vector3::one();
    float scrollWheelFactor = 0.0f;
    bool restrictWithinPanel = false;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    float momentumAmount = 35.0f;

    void FindPanel();
    void OnPress(bool pressed);
    void OnDrag(Vector2 delta);
    void OnScroll(float delta);
    void LateUpdate();

private:
    OSTRAC_REGISTRATION_ACCESS;

    bool Takes();
    bool Clips() const;
    void DisableTargetSpring();

    MoxelEngine::Plane mPlane;
    Vector3 mLastPos = Vector3::zero();
    Ref<UIPanel> mPanel;
    bool mPressed = false;
    Vector3 mMomentum = Vector3::zero();
    float mScroll = 0.0f;
    Bounds mBounds;
};

// One drag step of the current touch on the plane: marks the touch's click
// as depending on its movement, casts the touch's ray onto the plane and
// gives the world offset from the last point (then moved there), scaled
// per axis in the axes' local directions. False when there is no touch or
// camera, or the ray misses the plane.
bool DragStep(const MoxelEngine::Plane& plane, Transform& axes, const Vector3& scale, Vector3& lastPos,
              Vector3& offset);

// The wheel's pending amount: a step of the other sign first drops what was
// pending (0 counts as positive).
float AddScroll(float pending, float delta, float factor);
}  // namespace toolkit
