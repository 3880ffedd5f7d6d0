// The event camera on the real engine: the physics manager for its ray
// casts, the input manager and the touch buffer for its touches and keys,
// orthographic cameras that map one world unit to one pixel of the 1136 by
// 640 test screen, button objects with trigger boxes on the 2D UI layer, and
// a log of what their event listeners heard, in order.
#pragma once

#include <string>
#include <vector>

#include "Managed/Engine/KeyCode.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Managed/Toolkit/Input/UIEventListener.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Input/InputManager.h"
#include "Tests/Managed/Toolkit/ToolkitFixture.h"

class PhysicsManager;

class InputTest : public ToolkitTest
{
protected:
    InputTest();
    ~InputTest() override;

    // The toolkit's 2D UI layer.
    static constexpr int32_t kUILayer = 10;
    static constexpr int32_t kUIMask = 1 << kUILayer;

    // An orthographic camera of that depth seeing the mask, with an event camera.
    ostrac::Ref<toolkit::UICamera> AddEventCamera(const char* name, float depth, uint32_t cullingMask = kUIMask);
    // An orthographic camera of that depth seeing the mask, one world unit a
    // pixel, before the plane z 0.
    ostrac::Ref<MoxelEngine::GameObject> AddPixelCamera(const char* name, float depth, uint32_t cullingMask);
    // A trigger box of the size centred at the screen point (pixels from the
    // bottom left), its listener writing to the log.
    ostrac::Ref<MoxelEngine::GameObject> AddButton(const char* name, float x, float y, float width = 100.0f,
                                                   float height = 40.0f, float depth = 0.0f);

    // A finger's event for the next frame, at a screen point (pixels from the bottom left).
    void Finger(uint64_t id, int32_t hostPhase, float x, float y);
    // One frame with the events queued so far published as its touches.
    void TouchFrame();
    // Begins in one frame and ends in the next at the same point.
    void Tap(float x, float y, uint64_t id = 1);

    // A key's state from the next frame on; the mouse buttons are the keys
    // from Mouse0 (323) on.
    void Key(MoxelEngine::KeyCode key, bool down);
    // The mouse at a screen point (pixels from the bottom left).
    void Mouse(float x, float y);
    // A touch frame, after which the keys that went down or up in it are
    // forgotten, as the player does at the end of its frame.
    void InputFrame();

    // What the listeners heard since the last call, as "Name.onEvent(argument)" lines.
    std::vector<std::string> TakeLog();

    InputManager m_Input{kMemManagerId, kCreateAndRegister};

private:
    static void Write(const std::string& line);
    static void LogVoid(MoxelEngine::GameObject* go, const char* event);

    PhysicsManager* m_Physics = nullptr;
    RenderWindowRect m_SavedWindow;
    std::vector<uint64_t> m_Down;
    static inline std::vector<std::string> s_Log;
};
