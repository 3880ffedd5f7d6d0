// One frame of a virtual axis, and the shapes of the default axes.
#include "Runtime/Input/InputAxis.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Support/Fnv1a.h"

namespace
{
// What the default axes' shapes set.
constexpr float kKeyAxisSpeed = 3.0f;
// At 1000 per second, a 0.01 second frame steps by 10 and is clamped to 1, so buttons act at once;
// the key speed of 3 takes a third of a second.
constexpr float kButtonAxisSpeed = 1000.0f;
// A mouse movement of 10 in one frame gives an axis value of 1.
constexpr float kMouseAxisSensitivity = 0.1f;
constexpr float kJoystickAxisDeadZone = 0.19f;
}  // namespace

InputAxis::InputAxis() { RefreshNameHash(); }

InputAxis::InputAxis(const char* name) { SetName(name); }

// Name and hash must change together, because lookups compare the hash first and a stale one would
// hide the axis. A null name becomes the empty name.
void InputAxis::SetName(const char* name)
{
    m_Name = name != nullptr ? name : "";
    RefreshNameHash();
}

void InputAxis::RefreshNameHash() { nameHash = StringHashFNV1a(m_Name.c_str()); }

// Runs at the end of a read. A NaN speed would otherwise enter the value of a key axis, which
// carries over from frame to frame.
void InputAxis::ReplaceNonFiniteSettings()
{
    if (!std::isfinite(dead))
        dead = kDefaultDeadZone;
    if (!std::isfinite(sensitivity))
        sensitivity = kDefaultSensitivity;
    if (!std::isfinite(gravity))
        gravity = kDefaultGravity;
}

void InputAxis::MakeKeyAxis(int32_t positive, int32_t negative, int32_t altPositive, int32_t altNegative)
{
    positiveButton = positive;
    negativeButton = negative;
    altPositiveButton = altPositive;
    altNegativeButton = altNegative;
    type = kKeyOrMouseButton;
    gravity = kKeyAxisSpeed;
    sensitivity = kKeyAxisSpeed;
    snap = true;
}

void InputAxis::MakeButtonAxis(int32_t positive, int32_t altPositive)
{
    positiveButton = positive;
    altPositiveButton = altPositive;
    // Update and GetButtonDown test all four buttons whatever the shape, so codes left from an
    // earlier shape must go.
    negativeButton = altNegativeButton = 0;
    type = kKeyOrMouseButton;
    gravity = kButtonAxisSpeed;
    sensitivity = kButtonAxisSpeed;
    snap = false;
}

void InputAxis::MakeMouseAxis(int32_t axisNumber)
{
    type = kMouseMovement;
    axis = axisNumber;
    dead = 0.0f;
    sensitivity = kMouseAxisSensitivity;
}

// The joystick number is left alone; its initial 0 selects the row that combines all joysticks.
void InputAxis::MakeJoystickAxis(int32_t axisNumber)
{
    type = kJoystickAxis;
    axis = axisNumber;
    sensitivity = 1.0f;
    gravity = 0.0f;
    dead = kJoystickAxisDeadZone;
    snap = invert = false;
}

float InputAxis::GetValueRaw() const { return type == kKeyOrMouseButton ? rawValue : value; }

// Stopping at zero prevents overshoot: with gravity 3 and dt 0.1, a value of 0.2 becomes 0, not
// -0.1.
void InputAxis::ApplyGravity(float dt)
{
    if (gravity == 0.0f)
        return;
    if (value > 0.0f)
        value = std::max(value - gravity * dt, 0.0f);
    else if (value < 0.0f)
        value = std::min(value + gravity * dt, 0.0f);
}

void InputAxis::Update(const InputManager& input, float dt)
{
    // The stored value is negated after each update; undo that first.
    if (invert)
        value = -value;
    switch (type)
    {
    case kJoystickAxis:
        UpdateJoystick(input);
        break;
    case kMouseMovement:
        UpdateMouse(input);
        break;
    case kKeyOrMouseButton:
        UpdateKeys(input, dt);
        break;
    default:
        break;
    }
    // The raw value needs no undo beforehand, since each of the three update methods sets it
    // afresh.
    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}

void InputAxis::UpdateJoystick(const InputManager& input)
{
    rawValue = input.GetJoystickPosition(joyNum, axis);
    // Sensitivity applies before the dead zone. The rest is rescaled so that the value starts from
    // 0 at the zone's edge and still reaches 1: with sensitivity 1 and dead zone 0.19, a position
    // of 0.595 gives 0.405 / 0.81 = 0.5.
    const float v = sensitivity * rawValue;
    if (v > 1.0f)
        value = 1.0f;
    else if (v < -1.0f)
        value = -1.0f;
    else if (-dead < v && v < dead)
        value = 0.0f;
    // A dead zone of the whole range leaves nothing to rescale into.
    else if (dead >= 1.0f)
        value = 0.0f;
    else if (v > 0.0f)
        value = (v - dead) / (1.0f - dead);
    else
        value = -((-v - dead) / (1.0f - dead));
}

void InputAxis::UpdateMouse(const InputManager& input)
{
    // Axis 2, and any number not tested below, reads the vertical wheel.
    InputManager::MouseDeltaComponent component = InputManager::kWheelDeltaY;
    if (axis == 0)
        component = InputManager::kMouseDeltaX;
    else if (axis == 1)
        component = InputManager::kMouseDeltaY;
    else if (axis == 3)
        component = InputManager::kWheelDeltaX;
    rawValue = input.GetMouseDelta(component);
    // The delta is already one frame's movement, so dt plays no part, and the result is not
    // clamped to 1.
    value = sensitivity * rawValue;
}

void InputAxis::UpdateKeys(const InputManager& input, float dt)
{
    const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
    const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
    rawValue = 0.0f;
    // With both directions held, the value stays where it was while the raw value reads 0.
    if (positive && negative)
        return;
    if (positive)
    {
        // Snapping uses up this frame at 0; the climb starts with the next one.
        if (snap && value < 0.0f)
            value = 0.0f;
        else
        {
            // Without snap, gravity helps while the value is still on the other side: from -0.5,
            // with both speeds 3 and dt 0.1, it goes to -0.2 and then to 0.1.
            value += sensitivity * dt;
            if (value < 0.0f)
                value += gravity * dt;
        }
        value = std::min(value, 1.0f);
        rawValue = 1.0f;
    }
    else if (negative)
    {
        if (snap && value > 0.0f)
            value = 0.0f;
        else
        {
            value -= sensitivity * dt;
            if (value > 0.0f)
                value -= gravity * dt;
        }
        value = std::max(value, -1.0f);
        rawValue = -1.0f;
    }
    else
        ApplyGravity(dt);
}
