// UISlider: a value from 0 to 1, set by pressing or dragging on the
// slider's box or its thumb, or by the arrow keys, optionally in even steps.
// A foreground bar grows with the value (scaled, or filled when it is a
// filled sprite) and a thumb sits at its end. Each change goes to a named
// message and then to a delegate.
#pragma once

#include <cstdint>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/KeyCode.h"
#include "Managed/Toolkit/Controls/IgnoreTimeScale.h"
#include "Managed/Toolkit/Widgets/UIFilledSprite.h"

namespace toolkit
{
// Derived from the real-time base as the toolkit's controls are, but it
// never reads that clock: it changes on input only.
class UISlider : public IgnoreTimeScale
{
public:
    enum class Direction : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };

    class OnValueChange : public MoxelEngine::Events::TypedDelegate<OnValueChange, float>
    {
    };

    // Values below this are 0, and a bar this short is hidden.
    static constexpr float kSmallestValue = 0.001f;
    // How far one arrow key moves a slider without steps.
    static constexpr float kKeyStep = 0.125f;
    static constexpr char kDefaultFunctionName[] = "OnSliderChange";
    static constexpr char kNothingToMeasureWarning[] =
        "UISlider expected to find a foreground object or a box collider to work with";
    static constexpr char kThumbFillWarning[] =
        "Slider thumb is only supported with Horizontal or Vertical fill direction";

    // The slider whose value message is being sent; none outside the message.
    static Ref<UISlider> current;

    Ref<Transform> foreground;
    Ref<Transform> thumb;
    Direction direction = Direction::Horizontal;
    // The bar's size at value 1; (0, 0) takes the foreground's or the box's size.
    Vector2 fullSize = Vector2::zero();
    Ref<GameObject> eventReceiver;
    Ref<String> functionName = String::Create(kDefaultFunctionName);
    Ref<OnValueChange> onValueChange;
    // 0 or 1: continuous; otherwise that many even values from 0 to 1.
    int32_t numberOfSteps = 0;

    float sliderValue() const { return mStepValue; }
    void set_sliderValue(float value) { Set(value, false); }
    // Unforced, the same stepped value again neither redraws nor announces.
    void Set(float input, bool force);
    // Redraws and announces the last value set.
    void ForceUpdate() { Set(rawValue, true); }
    void Init();

    void Awake();
    void Start();
    void OnPress(bool pressed);
    void OnDrag(Vector2 delta);
    void OnKey(MoxelEngine::KeyCode key);
    void OnPressThumb(GameObject* go, bool pressed);
    void OnDragThumb(GameObject* go, Vector2 delta);

private:
    OSTRAC_REGISTRATION_ACCESS;

    // The value under the current touch, on the slider's own plane.
    void UpdateDrag();
    void PlaceThumb(const Vector3& size);

    float rawValue = 1.0f;
    float mStepValue = 1.0f;
    Ref<BoxCollider> mCol;
    Ref<Transform> mTrans;
    Ref<Transform> mFGTrans;
    Ref<UIWidget> mFGWidget;
    Ref<UIFilledSprite> mFGFilled;
    bool mInitDone = false;
};
}  // namespace toolkit
