// Input as scripts see it: the key and mouse-button checks before the input
// manager is asked, a key pressed and released within one frame, the mouse
// position, undefined axes, and touches read from the engine's touch buffer
// through GetTouch, touchCount and touches.
#include <gtest/gtest.h>

#include "Managed/Engine/Input.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"
#include "Tests/Runtime/Input/TouchTestSupport.h"

namespace
{
using MoxelEngine::Input;
using MoxelEngine::KeyCode;
using MoxelEngine::TouchPhase;

constexpr char kInvalidKeyCode[] = "Invalid KeyCode enum.";
constexpr char kInvalidMouseButton[] = "Invalid mouse button index.";
const RaisedException kKeyCodeRefused{"System.ArgumentException", kInvalidKeyCode};
const RaisedException kMouseButtonRefused{"System.ArgumentException", kInvalidMouseButton};
const RaisedException kTouchIndexRefused{"System.ArgumentException", "Index out of bounds."};
// Has to be the number of KeyCode::Space, since the tests set the key by number and read it
// through the enum.
constexpr int32_t kSpaceKey = 32;
constexpr int32_t kLastKeyCode = 569;

// Puts a real InputManager into the manager context, where the static Input calls look for it, and
// starts the touch buffer. A test sets state on m_Input or in the buffer and reads it back through
// Input.
class InputScriptTest : public testing::Test
{
protected:
    InputScriptTest()
    {
        SetManagerPtrInContext(kInputManagerSlot, &m_Input);
        GetTouchBuffer().Start();
    }
    // Runs before m_Input is destroyed, so the context slot is emptied while the manager it points
    // to still exists. Touches are reset because their buffer is shared between tests.
    ~InputScriptTest() override
    {
        ResetTouches();
        SetManagerPtrInContext(kInputManagerSlot, nullptr);
    }

    InputManager m_Input{kMemManagerId, kCreateAndRegister};
};

TEST_F(InputScriptTest, KeyCodesOutsideOneTo569AreRefusedAndNoneIsNoKey)
{
    // The highest valid key is held down, so its case has to read true and cannot pass merely by
    // not raising.
    m_Input.SetKeyState(kLastKeyCode, true);
    struct Case
    {
        int32_t key;
        RaisedException raised;
        bool held;
    };
    // Key 0 lies below the range in the test's name but is accepted and reads as not held. 569 is
    // the last valid code, so 570 and -1 are the nearest values that raise.
    const Case cases[] = {
        {0, kNothingRaised, false},
        {kLastKeyCode, kNothingRaised, true},
        {570, kKeyCodeRefused, false},
        {-1, kKeyCodeRefused, false},
    };
    for (const Case& c : cases)
    {
        // Stays false when GetKey raises, because the assignment inside the lambda is then not
        // reached.
        bool held = false;
        EXPECT_EQ(c.raised, RaisedBy([&] { held = Input::GetKey(static_cast<KeyCode>(c.key)); })) << c.key;
        EXPECT_EQ(c.held, held) << c.key;
        EXPECT_EQ(c.raised, RaisedBy([&] { Input::GetKeyDown(static_cast<KeyCode>(c.key)); })) << c.key;
        EXPECT_EQ(c.raised, RaisedBy([&] { Input::GetKeyUp(static_cast<KeyCode>(c.key)); })) << c.key;
    }
}

TEST_F(InputScriptTest, MouseButtonsOutsideZeroToSixAreRefused)
{
    // Mouse buttons share the key states, so a button is pressed by setting its key code.
    m_Input.SetKeyState(static_cast<int32_t>(KeyCode::Mouse6), true);
    struct Case
    {
        int32_t button;
        RaisedException raised;
    };
    const Case cases[] = {{0, kNothingRaised}, {6, kNothingRaised}, {7, kMouseButtonRefused}, {-1, kMouseButtonRefused}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.raised, RaisedBy([&] { Input::GetMouseButton(c.button); })) << c.button;
        EXPECT_EQ(c.raised, RaisedBy([&] { Input::GetMouseButtonDown(c.button); })) << c.button;
        EXPECT_EQ(c.raised, RaisedBy([&] { Input::GetMouseButtonUp(c.button); })) << c.button;
    }
    EXPECT_TRUE(Input::GetMouseButton(6)) << "button 6 is key code 329";
    // Button 0 was not pressed, so holding button 6 must not show up on it.
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputScriptTest, AKeyPressedAndReleasedWithinOneFrameIsDownUpAndHeldInThatFrame)
{
    // No EndFrame comes between the two changes, so both fall in one frame. The press still counts
    // as held for that frame; otherwise a script that polls GetKey would miss a quick tap.
    m_Input.SetKeyState(kSpaceKey, true);
    m_Input.SetKeyState(kSpaceKey, false);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));

    // Ending the frame clears the down and up marks and lets the release take effect on the held
    // state.
    m_Input.EndFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputScriptTest, MouseIsWhatTheTouchScreenReports)
{
    m_Input.SetMousePosition(Vector2f(12.5f, 40.0f));
    // The wheel movement keeps its sign and arrives as the y part of mouseScrollDelta.
    m_Input.SetMouseDelta(InputManager::kWheelDeltaY, -3.0f);
    const MoxelEngine::Vector3 position = Input::mousePosition();
    EXPECT_EQ(12.5f, position.x);
    EXPECT_EQ(40.0f, position.y);
    EXPECT_EQ(0.0f, position.z);
    EXPECT_EQ(-3.0f, Input::mouseScrollDelta().y);
    // Having a mouse position does not mean a mouse is present: the position is readable while
    // mousePresent stays false.
    EXPECT_FALSE(Input::mousePresent());
    EXPECT_TRUE(Input::touchSupported());
}

TEST_F(InputScriptTest, AnUndefinedAxisOrButtonReadsAsZero)
{
    // With the default axes in place, the unknown name is looked up among real ones and not in an
    // empty list.
    m_Input.CreateDefaultAxes();
    ostrac::Ref<ostrac::String> unknown = ostrac::String::Create("No Such Axis");
    EXPECT_EQ(0.0f, Input::GetAxis(unknown.Get()));
    EXPECT_EQ(0.0f, Input::GetAxisRaw(unknown.Get()));
    EXPECT_FALSE(Input::GetButtonDown(unknown.Get()));
    // A null name is treated like an unknown one and gives zero without raising.
    EXPECT_EQ(0.0f, Input::GetAxis(nullptr));
}

TEST_F(InputScriptTest, TouchesAreReadInTheBuffersOrderAndOutOfRangeIndexesAreRefused)
{
    EXPECT_EQ(0, Input::touchCount());
    EXPECT_EQ(0, Input::touches().Length());
    // With no touches even index 0 is out of range, so callers have to check touchCount first.
    EXPECT_EQ(kTouchIndexRefused, RaisedBy([] { Input::GetTouch(0); }));

    Send(GetTouchBuffer(), {MakeTouch(1, kHostTouchBegan, 10, 20, 10, 20, 1.0),
                            MakeTouch(2, kHostTouchBegan, 30, 40, 30, 40, 1.0)});
    // The frame is closed before the touches are read through Input.
    GetTouchBuffer().CloseFrame();

    ASSERT_EQ(2, Input::touchCount());
    const MoxelEngine::Touch first = Input::GetTouch(0);
    EXPECT_EQ(TouchPhase::Began, first.phase());
    // Points of a 320 x 160 view on a 640 x 320 screen: twice the points, y up.
    EXPECT_EQ(20.0f, first.position().x);
    // The touch is 20 points from the top, which is 40 pixels. Measured from the bottom of a 320
    // pixel screen that gives 320 - 40 = 280.
    EXPECT_EQ(kScreenHeight - 40.0f, first.position().y);
    EXPECT_EQ(1, first.m_TapCount);

    ostrac::Array<MoxelEngine::Touch> all = Input::touches();
    ASSERT_EQ(2, all.Length());
    EXPECT_EQ(first.fingerId(), all[0].fingerId());
    // The second touch was sent at x = 30 points, so it reads as 60 pixels and shows that the
    // buffer's order is kept.
    EXPECT_EQ(60.0f, all[1].position().x);
    EXPECT_NE(all[0].fingerId(), all[1].fingerId());

    // With two touches the valid indexes are 0 and 1, so these are the nearest on each side.
    for (int32_t index : {-1, 2})
        EXPECT_EQ(kTouchIndexRefused, RaisedBy([&] { Input::GetTouch(index); })) << index;
}

TEST_F(InputScriptTest, CompositionStateIsStoredInTheInputManager)
{
    Input::set_imeCompositionMode(MoxelEngine::IMECompositionMode::Off);
    Input::set_compositionCursorPos(MoxelEngine::Vector2(3.0f, 4.0f));
    // The native side holds the mode as a number, and Off is 2.
    EXPECT_EQ(2, m_Input.GetIMECompositionMode());
    EXPECT_EQ(3.0f, m_Input.GetCompositionCursorPos().x);
    EXPECT_EQ(4.0f, m_Input.GetCompositionCursorPos().y);
    // With nothing typed, both properties give an empty string object and not null, so scripts can
    // read the length directly.
    EXPECT_EQ(0, Input::inputString()->GetLength());
    EXPECT_EQ(0, Input::compositionString()->GetLength());
}
}  // namespace
