// UIScrollBar: a track sprite and a thumb sprite laid out by the bar itself.
// The thumb's length shows the visible share (barSize) and its place along
// the track the position (scrollValue), both in 0..1; pressing or dragging
// the track centres the thumb under the finger, dragging the thumb moves it
// from where it was grabbed. Every change is announced through onChange.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/Vector4.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Managed/Toolkit/Widgets/UISprite.h"

namespace toolkit
{
class UIScrollBar : public MonoBehaviour
{
public:
    enum class Direction : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };

    class OnScrollBarChange : public MoxelEngine::Events::TypedDelegate<OnScrollBarChange, UIScrollBar*>
    {
    };

    // Above this alpha a sprite's object stays active and takes touches.
    static constexpr float kVisibleAlpha = 0.001f;

    Ref<OnScrollBarChange> onChange;

    const Ref<Transform>& cachedTransform();
    const Ref<Camera>& cachedCamera();
    const Ref<UISprite>& background() const { return mBG; }
    void set_background(const Ref<UISprite>& value);
    const Ref<UISprite>& foreground() const { return mFG; }
    void set_foreground(const Ref<UISprite>& value);
    Direction direction() const { return mDir; }
    void set_direction(Direction value);
    bool inverted() const { return mInverted; }
    void set_inverted(bool value);
    float scrollValue() const { return mScroll; }
    void set_scrollValue(float value);
    float barSize() const { return mSize; }
    void set_barSize(float value);
    float alpha() const;
    void set_alpha(float value);

    void Start();
    void Update();
    // Lays the two sprites out for the current values.
    void ForceUpdate();
    // Sets the value that puts the thumb's centre at the point of this
    // object's local space.
    void CenterOnPos(const Vector2& localPos);
    // The same for a screen point, through the bar's plane; nothing without
    // a camera or when the ray misses the plane.
    void Reposition(const Vector2& screenPos);

    void OnPressBackground(GameObject* go, bool isPressed);
    void OnDragBackground(GameObject* go, Vector2 delta);
    void OnPressForeground(GameObject* go, bool isPressed);
    void OnDragForeground(GameObject* go, Vector2 delta);

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<UISprite> mBG;
    Ref<UISprite> mFG;
    Direction mDir = Direction::Horizontal;
    bool mInverted = false;
    float mScroll = 0.0f;
    float mSize = 1.0f;
    Ref<Transform> mTrans;
    bool mIsDirty = false;
    Ref<Camera> mCam;
    Vector2 mScreenPos = Vector2::zero();
};
}  // namespace toolkit
