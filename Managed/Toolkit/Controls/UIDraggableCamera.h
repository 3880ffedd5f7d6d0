// UIDraggableCamera: a camera moved against the finger over the area the
// widgets under a root cover, gliding on with momentum and kept within
// that area (at once or with a spring).
#pragma once

#include "Managed/Toolkit/Controls/IgnoreTimeScale.h"
#include "Managed/Toolkit/Controls/UIDragObject.h"

namespace toolkit
{
class UIRoot;

class UIDraggableCamera : public IgnoreTimeScale
{
public:
    static constexpr char kNoRootError[] = " needs the 'Root For Bounds' parameter to be set";
    // The spring that brings the camera back inside its area.
    static constexpr float kConstrainStrength = 13.0f;

    Ref<Transform> rootForBounds;
    Vector2 scale = Vector2::one();
    float scrollWheelFactor = 0.0f;
    UIDragObject::DragEffect dragEffect = UIDragObject::DragEffect::MomentumAndSpring;
    float momentumAmount = 35.0f;

    Vector2 currentMomentum() const { return mMomentum; }
    void set_currentMomentum(const Vector2& value) { mMomentum = value; }

    void Awake();
    void Start();
    void Update();
    Vector3 CalculateConstrainOffset();
    bool ConstrainToBounds(bool immediate);
    void Press(bool isPressed);
    void Drag(Vector2 delta);
    void Scroll(float delta);

private:
    OSTRAC_REGISTRATION_ACCESS;

    void DisableSpring();
    void MoveBy(const Vector2& offset);

    Ref<Camera> mCam;
    Ref<Transform> mTrans;
    bool mPressed = false;
    Vector2 mMomentum = Vector2::zero();
    Bounds mBounds;
    float mScroll = 0.0f;
    Ref<UIRoot> mRoot;
};

// UIDragCamera: on an object with a collider (a background), hands the
// presses, drags and scrolls it receives to a draggable camera.
class UIDragCamera : public IgnoreTimeScale
{
public:
    Ref<UIDraggableCamera> draggableCamera;

    void Awake();
    void OnPress(bool isPressed);
    void OnDrag(Vector2 delta);
    void OnScroll(float delta);

private:
    OSTRAC_REGISTRATION_ACCESS;

    bool Forwards();

    // An older way to name the camera, turned into draggableCamera on awake.
    Ref<Component> target;
};
}  // namespace toolkit
