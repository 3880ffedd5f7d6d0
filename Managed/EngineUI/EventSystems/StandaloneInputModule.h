// StandaloneInputModule: the module for a mouse and for keyboard or pad
// navigation. Each frame it is current it sends update-selected to the
// selection, then a move with key repeat or submit and cancel, then the
// mouse's press, click, hover, drag and scroll events.
#pragma once

#include "Managed/EngineUI/EventSystems/PointerInputModule.h"

namespace MoxelEngine::EventSystems
{
inline constexpr const char kInputModeObsolete[] =
    "Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously.";

class StandaloneInputModule : public PointerInputModule
{
public:
    // Obsolete: the module handles both.
    enum class InputMode : int32_t
    {
        Mouse = 0,
        Buttons = 1,
    };
    InputMode inputMode() const { return InputMode::Mouse; }

    ostrac::String* horizontalAxis() const { return m_HorizontalAxis.Get(); }
    void set_horizontalAxis(ostrac::String* value) { m_HorizontalAxis = ostrac::Ref<ostrac::String>(value); }
    ostrac::String* verticalAxis() const { return m_VerticalAxis.Get(); }
    void set_verticalAxis(ostrac::String* value) { m_VerticalAxis = ostrac::Ref<ostrac::String>(value); }
    ostrac::String* submitButton() const { return m_SubmitButton.Get(); }
    void set_submitButton(ostrac::String* value) { m_SubmitButton = ostrac::Ref<ostrac::String>(value); }
    ostrac::String* cancelButton() const { return m_CancelButton.Get(); }
    void set_cancelButton(ostrac::String* value) { m_CancelButton = ostrac::Ref<ostrac::String>(value); }
    float inputActionsPerSecond() const { return m_InputActionsPerSecond; }
    void set_inputActionsPerSecond(float value) { m_InputActionsPerSecond = value; }
    float repeatDelay() const { return m_RepeatDelay; }
    void set_repeatDelay(float value) { m_RepeatDelay = value; }
    bool allowActivationOnMobileDevice() const { return m_AllowActivationOnMobileDevice; }
    void set_allowActivationOnMobileDevice(bool value) { m_AllowActivationOnMobileDevice = value; }

    void UpdateModule() override;
    bool IsModuleSupported() override;
    bool ShouldActivateModule() override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void Process() override;

    // Each true when the record was used.
    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();
    Vector2 GetRawMoveVector();
    void ProcessMouseEvent();
    void ProcessMousePress(MouseButtonEventData* data);

private:
    OSTRAC_REGISTRATION_ACCESS;
    float m_PrevActionTime = 0.0f;
    Vector2 m_LastMoveVector{};
    int32_t m_ConsecutiveMoveCount = 0;
    Vector2 m_LastMousePosition{};
    Vector2 m_MousePosition{};
    ostrac::Ref<ostrac::String> m_HorizontalAxis = ostrac::String::Create("Horizontal");
    ostrac::Ref<ostrac::String> m_VerticalAxis = ostrac::String::Create("Vertical");
    ostrac::Ref<ostrac::String> m_SubmitButton = ostrac::String::Create("Submit");
    ostrac::Ref<ostrac::String> m_CancelButton = ostrac::String::Create("Cancel");
    float m_InputActionsPerSecond = 10.0f;
    float m_RepeatDelay = 0.5f;
    bool m_AllowActivationOnMobileDevice = false;
};
}  // namespace MoxelEngine::EventSystems
