// TouchInputModule: turns touches into pointer events, one record per
// finger from the frame it lands to the frame it lifts; a touch hovers only
// while down. Where the host reports no touch support it fakes one touch
// from the left mouse button.
#pragma once

#include "Managed/EngineUI/EventSystems/PointerInputModule.h"

namespace MoxelEngine::EventSystems
{
class TouchInputModule : public PointerInputModule
{
public:
    bool allowActivationOnStandalone() const { return m_AllowActivationOnStandalone; }
    void set_allowActivationOnStandalone(bool value) { m_AllowActivationOnStandalone = value; }

    void UpdateModule() override;
    bool IsModuleSupported() override;
    bool UseFakeInput();
    bool ShouldActivateModule() override;
    void DeactivateModule() override;
    void Process() override;
    ostrac::Ref<ostrac::String> ToString() const;

protected:
    void ProcessTouchPress(PointerEventData* pointerEvent, bool pressed, bool released);

private:
    OSTRAC_REGISTRATION_ACCESS;
    void FakeTouches();
    void ProcessTouchEvents();

    Vector2 m_LastMousePosition{};
    Vector2 m_MousePosition{};
    bool m_AllowActivationOnStandalone = false;
};
}  // namespace MoxelEngine::EventSystems
