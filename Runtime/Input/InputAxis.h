// InputAxis: one configured virtual axis: a name that scripts ask for and
// the source of its value (keys or mouse buttons, mouse or wheel movement,
// or a joystick axis), with the sensitivity, gravity, dead zone, snap and
// inversion that shape it frame by frame.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Support/CoreString.h"

class InputManager;

enum InputAxisType : int32_t
{
    kKeyOrMouseButton = 0,
    kMouseMovement = 1,
    kJoystickAxis = 2,
};

class InputAxis
{
public:
    static constexpr float kDefaultDeadZone = 0.001f;
    static constexpr float kDefaultSensitivity = 0.1f;
    static constexpr float kDefaultGravity = 0.0f;

    InputAxis();
    explicit InputAxis(const char* name);
    virtual ~InputAxis() = default;
    InputAxis(const InputAxis&) = default;
    InputAxis& operator=(const InputAxis&) = default;
    InputAxis(InputAxis&&) = default;
    InputAxis& operator=(InputAxis&&) = default;

    // Advances the value by one frame of dt seconds from the manager's state.
    virtual void Update(const InputManager& input, float dt);

    void SetName(const char* name);
    const CoreString& GetName() const { return m_Name; }
    uint32_t GetNameHash() const { return nameHash; }

    void MakeKeyAxis(int32_t positive, int32_t negative, int32_t altPositive, int32_t altNegative);
    void MakeButtonAxis(int32_t positive, int32_t altPositive);
    void MakeMouseAxis(int32_t axisNumber);
    void MakeJoystickAxis(int32_t axisNumber);

    // rawValue for key axes, value otherwise.
    float GetValueRaw() const;
    void ApplyGravity(float dt);

    DECLARE_SERIALIZE(InputAxis)

    CoreString m_Name;
    uint32_t nameHash;
    CoreString descriptiveName;
    CoreString descriptiveNegativeName;
    int32_t positiveButton = 0;
    int32_t negativeButton = 0;
    int32_t altPositiveButton = 0;
    int32_t altNegativeButton = 0;
    int32_t joyNum = 0;
    int32_t type = kKeyOrMouseButton;
    float value = 0.0f;
    float rawValue = 0.0f;
    int32_t axis = 0;
    float gravity = kDefaultGravity;
    float dead = kDefaultDeadZone;
    float sensitivity = kDefaultSensitivity;
    bool snap = false;
    bool invert = false;

private:
    void RefreshNameHash();
    // Stored floats from outside that are not numbers become the defaults.
    void ReplaceNonFiniteSettings();
    void UpdateJoystick(const InputManager& input);
    void UpdateMouse(const InputManager& input);
    void UpdateKeys(const InputManager& input, float dt);

    template <class TransferFunction>
    void TransferKeyName(TransferFunction& transfer, int32_t& code, const char* name);
};
