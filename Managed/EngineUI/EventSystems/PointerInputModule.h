// PointerInputModule: the base of the mouse and the touch modules. It keeps
// one pointer record per pointer id, fills them from this frame's mouse and
// touches, tracks the mouse buttons' press states and runs the press and
// release sequence, hover, drag and deselection that both modules share.
#pragma once

#include <cstdint>

#include "Managed/Engine/Touch.h"
#include "Managed/EngineUI/EventSystems/BaseInputModule.h"

namespace MoxelEngine::EventSystems
{
inline constexpr int32_t kMouseLeftId = -1;
inline constexpr int32_t kMouseRightId = -2;
inline constexpr int32_t kMouseMiddleId = -3;
// Presses on one object closer together than this count as one more click.
inline constexpr float kMultiClickSeconds = 0.3f;

class PointerInputModule : public BaseInputModule
{
public:
    enum class FramePressState : int32_t
    {
        Pressed = 0,
        Released = 1,
        PressedAndReleased = 2,
        NotChanged = 3,
    };

    class MouseButtonEventData : public ostrac::Object
    {
    public:
        bool PressedThisFrame() const
        {
            return buttonState == FramePressState::Pressed || buttonState == FramePressState::PressedAndReleased;
        }
        bool ReleasedThisFrame() const
        {
            return buttonState == FramePressState::Released || buttonState == FramePressState::PressedAndReleased;
        }

        FramePressState buttonState = FramePressState::NotChanged;
        ostrac::Ref<PointerEventData> buttonData;
    };

    class ButtonState : public ostrac::Object
    {
    public:
        PointerEventData::InputButton button() const { return m_Button; }
        MouseButtonEventData* eventData() const { return m_EventData.Get(); }

    private:
        friend class PointerInputModule;
        OSTRAC_REGISTRATION_ACCESS;
        PointerEventData::InputButton m_Button = PointerEventData::InputButton::Left;
        ostrac::Ref<MouseButtonEventData> m_EventData = ostrac::New<MouseButtonEventData>();
    };

    class MouseState : public ostrac::Object
    {
    public:
        // Made and tracked on the first request for the button.
        ButtonState* GetButtonState(PointerEventData::InputButton button);
        void SetButtonState(PointerEventData::InputButton button, FramePressState stateForMouseButton,
                            PointerEventData* data);

    private:
        OSTRAC_REGISTRATION_ACCESS;
        using ButtonList = ostrac::List<ostrac::Ref<ButtonState>>;
        ostrac::Ref<ButtonList> m_TrackedButtons = ButtonList::Create();
    };

    // The record of the id; true when it was made now (only with create).
    bool GetPointerData(int32_t id, ostrac::Ref<PointerEventData>& data, bool create);
    void RemovePointerData(PointerEventData* data);
    // Never makes one.
    PointerEventData* GetLastPointerEventData(int32_t id);
    bool IsPointerOverGameObject(int32_t pointerId) override;
    ostrac::Ref<ostrac::String> ToString() const;

    static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold);

    virtual MouseState* GetMousePointerEventData();
    virtual void ProcessMove(PointerEventData* pointerEvent);
    virtual void ProcessDrag(PointerEventData* pointerEvent);

protected:
    OSTRAC_REGISTRATION_ACCESS;
    // How a module ends hover at release: the mouse re-enters what is under
    // it, a touch stops hovering.
    enum class HoverAtRelease
    {
        Mouse,
        Touch,
    };

    PointerEventData* GetTouchPointerEventData(const Touch& input, bool& pressed, bool& released);
    static void CopyFromTo(PointerEventData* from, PointerEventData* to);
    static FramePressState StateForMouseButton(int32_t buttonId);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData* pointerEvent);
    void ClearSelection();
    // The press and release sequence of one pointer in this frame.
    void ProcessPress(PointerEventData* pointerEvent, bool pressed, bool released, HoverAtRelease hover);
    // The pointer's first hit of this frame, from every raycaster.
    void RaycastPointer(PointerEventData* pointerEvent);

private:
    void Press(PointerEventData& pointerEvent, GameObject* currentOverGo, HoverAtRelease hover);
    void Release(PointerEventData& pointerEvent, GameObject* currentOverGo, HoverAtRelease hover);

    ostrac::Ref<MouseState> m_MouseState = ostrac::New<MouseState>();

protected:
    using PointerList = ostrac::List<ostrac::Ref<PointerEventData>>;
    // One record per pointer id, in the order the ids first came.
    ostrac::Ref<PointerList> m_PointerData = PointerList::Create();
};
}  // namespace MoxelEngine::EventSystems
