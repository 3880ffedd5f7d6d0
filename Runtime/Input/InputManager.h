// InputManager: the global manager (slot 1) that turns the raw key, mouse,
// wheel and joystick state the shell writes each frame into what scripts
// query: virtual axes by name and keys by code. The player loop advances
// the axes once per frame (ProcessInput) and forgets the one-frame events
// at its end (EndFrame). It also carries the application's quit flag.
// Main thread only.
#pragma once

#include <string>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Input/KeyStateSet.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Support/CoreString.h"

class InputManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(InputManager, GlobalGameManager, 13, false)
public:
    using AxisList = std::vector<InputAxis, stl_allocator<InputAxis, kMemInputId>>;
    using JoystickRow = std::vector<float, stl_allocator<float, kMemInputId>>;
    using JoystickRows = std::vector<JoystickRow, stl_allocator<JoystickRow, kMemInputId>>;

    // Row 0 combines rows 1 to 11.
    static constexpr int32_t kJoystickRowCount = 12;
    static constexpr int32_t kJoystickAxisCount = 20;
    // Components of the mouse delta.
    enum MouseDeltaComponent : int32_t
    {
        kMouseDeltaX = 0,
        kMouseDeltaY = 1,
        kWheelDeltaX = 2,
        kWheelDeltaY = 3,
    };

    InputManager(MemLabelIdentifier label, ObjectCreationMode mode);

    // Class callbacks: the key-name maps live from initialisation to cleanup.
    static void InitializeClass();
    static void CleanupClass();

    void CheckConsistency() override;
    void Reset() override;

    // Frame operations of the player loop. ProcessInput combines the
    // joysticks and advances every axis by dt, the frame's delta time.
    void ProcessInput(float dt);
    void EndFrame();
    void ResetInputAxes();

    // Shell input.
    void SetKeyState(int32_t code, bool down);
    void SetJoystickPosition(int32_t row, int32_t axisIndex, float position);
    float GetJoystickPosition(int32_t row, int32_t axisIndex) const;
    const Vector2f& GetMousePosition() const { return m_MousePos; }
    void SetMousePosition(const Vector2f& position) { m_MousePos = position; }
    float GetMouseDelta(MouseDeltaComponent component) const
    {
        MOXEL_ASSERT(component >= kMouseDeltaX && component <= kWheelDeltaY);
        return m_MouseDelta[component];
    }
    void SetMouseDelta(MouseDeltaComponent component, float delta)
    {
        MOXEL_ASSERT(component >= kMouseDeltaX && component <= kWheelDeltaY);
        m_MouseDelta[component] = delta;
    }
    bool GetSimulateMouseWithTouches() const { return m_SimulateMouseWithTouches; }
    void SetSimulateMouseWithTouches(bool simulate) { m_SimulateMouseWithTouches = simulate; }
    bool ShouldQuit() const { return m_ShouldQuit; }
    void SetShouldQuit(bool quit) { m_ShouldQuit = quit; }

    // Queries; out-of-range key codes answer false.
    bool GetKey(int32_t code) const;
    bool GetKeyDown(int32_t code) const;
    bool GetKeyUp(int32_t code) const;
    float GetAxis(const char* name) const;
    float GetAxisRaw(const char* name) const;
    bool GetButtonDown(const char* name) const;

    const CoreString& GetInputString() const { return m_InputString; }
    const CoreString& GetCompositionString() const { return m_CompositionString; }
    // The input method's pending text, as the host reports it (empty when none).
    void SetCompositionString(const std::string& text) { m_CompositionString.assign(text.data(), text.size()); }
    int32_t GetIMECompositionMode() const { return m_IMECompositionMode; }
    void SetIMECompositionMode(int32_t mode) { m_IMECompositionMode = mode; }
    const Vector2f& GetCompositionCursorPos() const { return m_CompositionCursorPos; }
    void SetCompositionCursorPos(const Vector2f& position) { m_CompositionCursorPos = position; }

    AxisList& GetAxes() { return m_Axes; }
    const AxisList& GetAxes() const { return m_Axes; }

    void CreateDefaultAxes();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void CombineJoysticks();

    AxisList m_Axes;
    KeyStateSet m_CurrentKeyState;
    KeyStateSet m_ThisFrameKeyDown;
    KeyStateSet m_ThisFrameKeyUp;
    float m_MouseDelta[kWheelDeltaY + 1] = {};
    Vector2f m_MousePos{0.0f, 0.0f};
    JoystickRows m_JoystickPos;
    CoreString m_InputString;
    CoreString m_CompositionString;
    Vector2f m_CompositionCursorPos{0.0f, 0.0f};
    int32_t m_IMECompositionMode = 0;
    bool m_ShouldQuit = false;
    bool m_SimulateMouseWithTouches = true;
};

// Appends the two "Submit" axes and the "Cancel" axis.
void AddSubmitAndCancelAxes(InputManager::AxisList& axes);

// The manager's slot among the global managers.
constexpr int kInputManagerSlot = 1;

void RegisterInputManagerClass();
// The manager in global-manager slot 1; only once the global managers exist.
InputManager& GetInputManager();
// The same, null before the global managers are loaded.
InputManager* GetInputManagerPtr();
