// Mouse messages over a small physics scene seen by one or two cameras on a
// 200 x 100 screen: the pointer and the first button are set frame by frame
// in the input manager, and the engine's per-frame call sends the messages
// to the objects' scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/GUILayer.h"
#include "Managed/Engine/GUITexture.h"
#include "Managed/Engine/SendMouseEvents.h"
#include "PhysicsTestScene.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElementRegistry.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "UIEventTestScripts.h"

namespace
{
using MoxelEngine::SendMouseEvents;
using MoxelEngine::Vector3;
using ostrac::Ref;
using Journal_t = std::vector<std::string>;

// The key whose state Press sets and Release clears in RunMouseFrame.
constexpr int32_t kMouse0 = 323;

// Press and Release change the input manager's key state, while Up and Held leave it as the frame
// before left it. A Held frame therefore means a held button only after a Press.
enum class Button
{
    Up,
    Press,
    Held,
    Release,
};

struct Frame
{
    const char* over; // "A", "B" or "" for empty space
    Button button;
    // The messages in the order they must arrive; an empty list demands silence.
    Journal_t expected;
};

// Holds the scene, the input manager and the recorded pointer positions. SendMouseEvents keeps its
// hover and press records between calls, so the fixture resets them on the way in and on the way
// out.
class SendMouseEventsScript : public PhysicsTestScene
{
protected:
    SendMouseEventsScript() : m_PreviousWindow(GetRenderManager().GetWindowRect())
    {
        // The window size comes before the camera and the receivers, because PlaceReceiver turns
        // world positions into screen points that depend on it.
        GetRenderManager().SetWindowRect(RenderWindowRect{0, 0, 200, 100});
        // The global slot points at a member of this fixture, so the destructor has to empty it
        // before the member goes away.
        SetManagerPtrInContext(kInputManagerSlot, &m_Input);
        SendMouseEvents::Reset();
        m_Camera = AddCamera("Camera");
        PlaceReceiver("A", Vector3(-2, 0, 10));
        PlaceReceiver("B", Vector3(2, 0, 10));
        // Drops whatever the scripts noted while the scene was being set up.
        Journal().clear();
    }
    ~SendMouseEventsScript() override
    {
        SendMouseEvents::Reset();
        SetManagerPtrInContext(kInputManagerSlot, nullptr);
        GetRenderManager().SetWindowRect(m_PreviousWindow);
    }

    Ref<MoxelEngine::Camera> AddCamera(const char* name) { return Create(name)->AddComponent<MoxelEngine::Camera>(); }
    // Needs m_Camera to exist, since the screen point is worked out here and stored. Moving that
    // camera or resizing the window later would leave the stored point out of date.
    void PlaceReceiver(const char* name, Vector3 position)
    {
        Ref<MoxelEngine::BoxCollider> box = PlaceBox(name, position, Vector3(2, 2, 2));
        box->gameObject()->AddComponent<uieventscripts::MouseNoter>();
        m_Points.push_back({name, m_Camera->WorldToScreenPoint(position)});
    }
    ::Camera& Native(const Ref<MoxelEngine::Camera>& camera) { return *NativeOf<::Camera>(camera.Get()); }

    // One frame: the pointer over the named object (or empty space), the
    // button as given, then the engine's call; what the scripts noted.
    Journal_t RunMouseFrame(const char* over, Button button, int32_t mouseUsed = 0)
    {
        // The point for empty space, near the top right of the 200 x 100 screen. It stays in force
        // when no receiver has the given name, as with "".
        Vector3 point(190, 90, 0);
        for (const auto& [name, at] : m_Points)
        {
            if (name == over)
                point = at;
        }
        // Closes the previous frame's input before the new pointer and button are set, so a Press
        // counts as new for one call and as held in the next.
        m_Input.EndFrame();
        m_Input.SetMousePosition(Vector2f(point.x, point.y));
        if (button == Button::Press)
            m_Input.SetKeyState(kMouse0, true);
        if (button == Button::Release)
            m_Input.SetKeyState(kMouse0, false);
        // Emptied right before the engine's call, so the returned journal holds this frame's
        // messages alone.
        Journal().clear();
        SendMouseEvents::DoSendMouseEvents(mouseUsed, 1);
        return Journal();
    }

    // The frames share one run of state, so a row's expected messages depend on the rows before
    // it. The frame number in a failure counts from 0.
    void Run(const std::vector<Frame>& frames)
    {
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(frames[i].expected, RunMouseFrame(frames[i].over, frames[i].button)) << "frame " << i;
    }

    InputManager m_Input{kMemManagerId, kCreateAndRegister};
    Ref<MoxelEngine::Camera> m_Camera;
    std::vector<std::pair<std::string, Vector3>> m_Points;

private:
    RenderWindowRect m_PreviousWindow;
};

TEST_F(SendMouseEventsScript, PressDragReleaseAndMovingBetweenObjects)
{
    // Within a frame the button messages come first, then exit and enter, then over. A release
    // over the pressed object sends OnMouseUpAsButton before OnMouseUp; a release elsewhere, as in
    // the row after the drag off B, sends OnMouseUp alone.
    Run({
        {"A", Button::Up, {"OnMouseEnter A", "OnMouseOver A"}},
        {"A", Button::Press, {"OnMouseDown A", "OnMouseOver A"}},
        {"A", Button::Held, {"OnMouseDrag A", "OnMouseOver A"}},
        {"A", Button::Release, {"OnMouseUpAsButton A", "OnMouseUp A", "OnMouseOver A"}},
        {"B", Button::Up, {"OnMouseExit A", "OnMouseEnter B", "OnMouseOver B"}},
        {"B", Button::Press, {"OnMouseDown B", "OnMouseOver B"}},
        // Dragged off B: the press messages stay with B.
        {"A", Button::Held, {"OnMouseDrag B", "OnMouseExit B", "OnMouseEnter A", "OnMouseOver A"}},
        {"", Button::Release, {"OnMouseUp B", "OnMouseExit A"}},
        {"", Button::Up, {}},
    });
}

TEST_F(SendMouseEventsScript, WhileTheGUIUsesTheMouseNothingIsUnderThePointer)
{
    EXPECT_EQ((Journal_t{"OnMouseDown A", "OnMouseEnter A", "OnMouseOver A"}), RunMouseFrame("A", Button::Press));
    // With the mouse in use, A stops being hovered and gets its exit, yet the earlier press still
    // belongs to it, so the drag and the later release reach it. That release is not
    // OnMouseUpAsButton, as A no longer counts as being under the pointer.
    EXPECT_EQ((Journal_t{"OnMouseDrag A", "OnMouseExit A"}), RunMouseFrame("A", Button::Held, 1));
    EXPECT_EQ((Journal_t{"OnMouseUp A"}), RunMouseFrame("A", Button::Release, 1));
    EXPECT_EQ((Journal_t{}), RunMouseFrame("A", Button::Press, 1)) << "no new press";
}

TEST_F(SendMouseEventsScript, ALaterCameraThatHitsNothingHidesEarlierHitsOnlyWhenItClearsTheScreen)
{
    // The second camera looks away from the objects.
    Ref<MoxelEngine::Camera> away = AddCamera("Away");
    // Half a turn about the vertical axis puts both boxes behind this camera.
    away->transform()->set_rotation(MoxelEngine::Quaternion::Euler(0, 180, 0));
    struct Case
    {
        ::Camera::ClearMode clear;
        Journal_t expected;
    };
    // A clear mode that keeps the earlier camera's colours leaves A visible and hit; the skybox
    // and solid colour modes paint over it.
    const Case cases[] = {
        {::Camera::kDepthOnly, {"OnMouseEnter A", "OnMouseOver A"}},
        {::Camera::kDontClear, {"OnMouseEnter A", "OnMouseOver A"}},
        {::Camera::kSkybox, {}},
        {::Camera::kSolidColor, {}},
    };
    for (const Case& c : cases)
    {
        // Without this the hover on A would carry over from one case to the next: the second would
        // lack OnMouseEnter, and the third would report an exit instead of nothing.
        SendMouseEvents::Reset();
        Native(away).SetClearFlags(c.clear);
        EXPECT_EQ(c.expected, RunMouseFrame("A", Button::Up)) << c.clear;
    }
}

TEST_F(SendMouseEventsScript, TheSameObjectThroughAnotherCameraIsANewRecord)
{
    EXPECT_EQ((Journal_t{"OnMouseEnter A", "OnMouseOver A"}), RunMouseFrame("A", Button::Up));
    Ref<MoxelEngine::Camera> second = AddCamera("Second");
    Native(second).SetClearFlags(::Camera::kDepthOnly);
    // The second camera has the same default placement, so the same pointer hits A again. The
    // hover record compares the camera as well as the target, hence the exit and enter on an
    // unchanged object.
    EXPECT_EQ((Journal_t{"OnMouseExit A", "OnMouseEnter A", "OnMouseOver A"}), RunMouseFrame("A", Button::Up));
    EXPECT_EQ(second.Get(), SendMouseEvents::LastHit(SendMouseEvents::m_HitIndexPhysics3D).camera.Get());
}

TEST_F(SendMouseEventsScript, CamerasWithoutEventsOrDrawingIntoATextureFindNothing)
{
    Native(m_Camera).SetEventMask(0);
    EXPECT_EQ((Journal_t{}), RunMouseFrame("A", Button::Press)) << "event mask 0";
    // All mask bits go back on, so the next silence can come only from the target texture.
    Native(m_Camera).SetEventMask(~0u);
    // The camera takes an instance ID here, so a plain game object stands in for the texture.
    Native(m_Camera).SetTargetTexture(Create("Texture stand-in")->GetInstanceID());
    EXPECT_EQ((Journal_t{}), RunMouseFrame("A", Button::Up)) << "render-texture camera";
}

TEST_F(SendMouseEventsScript, AGUIElementIsHitThroughACameraThatSendsNoEventsToObjects)
{
    // Empty space (190, 90) lies inside the badge's top-right corner of the screen.
    m_Camera->gameObject()->AddComponent<MoxelEngine::GUILayer>();
    Ref<MoxelEngine::GameObject> badge = Create("Badge");
    // Position and scale are fractions of the screen, with the texture centred on the position:
    // 0.8 to 1.0 both ways, which is x 160 to 200 and y 80 to 100.
    badge->transform()->set_position(Vector3(0.9f, 0.9f, 0));
    badge->transform()->set_localScale(Vector3(0.2f, 0.2f, 1));
    badge->AddComponent<MoxelEngine::GUITexture>();
    badge->AddComponent<uieventscripts::MouseNoter>();
    // Listed as a GUI layer's render lists it.
    GetGUIElementRegistry().Flush();
    // The mask keeps the camera from hitting scene objects, but the GUI element is still found.
    Native(m_Camera).SetEventMask(0);
    EXPECT_EQ((Journal_t{"OnMouseEnter Badge", "OnMouseOver Badge"}), RunMouseFrame("", Button::Up));
    EXPECT_EQ((Journal_t{"OnMouseExit Badge"}), RunMouseFrame("A", Button::Up)) << "A is not hit: mask 0";
}

TEST_F(SendMouseEventsScript, APressedObjectDestroyedBeforeTheReleaseGetsNoReleaseMessage)
{
    RunMouseFrame("A", Button::Press);
    // Taken from the press record itself, so the object destroyed next is the very one the release
    // would go to.
    Ref<MoxelEngine::GameObject> pressed = SendMouseEvents::MouseDownHit(SendMouseEvents::m_HitIndexPhysics3D).target;
    ASSERT_TRUE(pressed);
    MoxelEngine::Object::DestroyImmediate(pressed);
    // The destroyed object gets neither a drag nor an exit, and nothing is sent in its place.
    EXPECT_EQ((Journal_t{}), RunMouseFrame("A", Button::Held));
    EXPECT_EQ((Journal_t{}), RunMouseFrame("A", Button::Release));
    EXPECT_EQ((Journal_t{"OnMouseDown B", "OnMouseEnter B", "OnMouseOver B"}), RunMouseFrame("B", Button::Press))
        << "the next press replaces the record";
}
} // namespace
