// Game pads on SDL virtual controllers: the extended and standard profiles
// as joystick axes and keys, the pause button read as button 0 for one
// frame, controllers beyond the input manager's joysticks, and no support.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <bit>
#include <string>

#include "Classes/Shell/Input/GamePads.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// SDL's virtual controllers number their buttons in the order of the mask.
struct VirtualController
{
    SDL_Joystick* joystick = nullptr;
    // The mask the controller was attached with. Press() depends on it being the same, or the
    // indices would point at other buttons.
    uint32_t buttonMask = 0;

    void Press(SDL_GameControllerButton button, bool down) const
    {
        // Counts the mask's buttons below this one. With kStandardMask, START has A, B, X and Y
        // below it and gets index 4, though its SDL value is 6; with all buttons present the index
        // equals the value. The button must be in the mask, or the index belongs to another one.
        const int index = std::popcount(buttonMask & ((1u << button) - 1u));
        SDL_JoystickSetVirtualButton(joystick, index, down ? 1 : 0);
    }
    // Axes are not renumbered, so SDL's axis value is the index. Only a controller attached as
    // extended has any.
    void Axis(SDL_GameControllerAxis axis, int16_t value) const { SDL_JoystickSetVirtualAxis(joystick, axis, value); }
};

// No back, guide or stick buttons: these gaps are what make the index differ from the button's
// value.
constexpr uint32_t kStandardMask =
    (1u << SDL_CONTROLLER_BUTTON_A) | (1u << SDL_CONTROLLER_BUTTON_B) | (1u << SDL_CONTROLLER_BUTTON_X) |
    (1u << SDL_CONTROLLER_BUTTON_Y) | (1u << SDL_CONTROLLER_BUTTON_START) | (1u << SDL_CONTROLLER_BUTTON_LEFTSHOULDER) |
    (1u << SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) | (1u << SDL_CONTROLLER_BUTTON_DPAD_UP) |
    (1u << SDL_CONTROLLER_BUTTON_DPAD_DOWN) | (1u << SDL_CONTROLLER_BUTTON_DPAD_LEFT) |
    (1u << SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
// One bit for every button value below SDL_CONTROLLER_BUTTON_MAX.
constexpr uint32_t kAllButtons = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;

class GamePadsTest : public testing::Test
{
protected:
    // The key names the game pads look their keys up by.
    static void SetUpTestSuite() { InputManager::InitializeClass(); }
    static void TearDownTestSuite() { InputManager::CleanupClass(); }

    void SetUp() override
    {
        // Only the joystick side is started here. Support for pads is left to each test, since one
        // of them checks what happens without it.
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_JOYSTICK)) << SDL_GetError();
        // Puts the test's input manager in the slot through which the engine finds it.
        SetManagerPtrInContext(kInputManagerSlot, &*m_Input);
    }
    void TearDown() override
    {
        // Emptied first, so the slot never points at an input manager that has been destroyed.
        SetManagerPtrInContext(kInputManagerSlot, nullptr);
        // Detaching a device moves the others down, so index 0 is right every time.
        while (SDL_NumJoysticks() > 0)
            SDL_JoystickDetachVirtual(0);
        // Balances each open in Attach(), and comes before the subsystem is shut down.
        for (SDL_Joystick* joystick : m_Opened)
            SDL_JoystickClose(joystick);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // Two sticks and two triggers when `extended`; else buttons only.
    VirtualController Attach(bool extended)
    {
        // Zeroed, so the ids and callbacks that are not set below stay empty.
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Two axes for each stick and one for each trigger make the six of
        // SDL_CONTROLLER_AXIS_MAX.
        desc.naxes = extended ? SDL_CONTROLLER_AXIS_MAX : 0;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = extended ? kAllButtons : kStandardMask;
        desc.name = extended ? "extended" : "standard";
        // Gives a device index, negative on failure. Such an index holds only until the devices
        // change, so the joystick is opened at once and the handle is used from then on.
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(device, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        m_Opened.push_back(joystick);
        return VirtualController{joystick, desc.button_mask};
    }

    // One frame of the player loop: the frame's key events end, the pads are read.
    void Frame()
    {
        // Ending the frame comes first: the other way round, it would end the key events the pads
        // had just written.
        m_Input->EndFrame();
        m_Pads.Update();
    }
    bool Key(const std::string& name) const
    {
        const int32_t code = StringToKey(name.c_str());
        // A name that is not known gives 0. Without this check a misspelt name would let every
        // EXPECT_FALSE on it pass.
        EXPECT_NE(0, code) << name;
        return m_Input.manager.GetKey(code);
    }
    // Joysticks are numbered as in the key names, so the first pad attached is 1, not 0.
    float Axis(int joystick, int axis) const { return m_Input.manager.GetJoystickPosition(joystick, axis); }

    LocalManager<InputManager> m_Input;
    GamePads m_Pads;
    std::vector<SDL_Joystick*> m_Opened;
};

// The pad is attached and used just as in the next test, but LoadSupport() is never called, so
// button 14 and axis 0 must stay untouched.
TEST_F(GamePadsTest, WithoutSupportNothingIsWritten)
{
    const VirtualController pad = Attach(true);
    pad.Press(SDL_CONTROLLER_BUTTON_A, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frame();
    EXPECT_FALSE(Key("joystick 1 button 14"));
    EXPECT_EQ(0.0f, Axis(1, 0));
}

TEST_F(GamePadsTest, AnExtendedControllerWritesSticksTriggersAndButtons)
{
    ASSERT_TRUE(m_Pads.LoadSupport());
    const VirtualController pad = Attach(true);
    // Full deflection, 32767, is expected to read as exactly 1.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL's y grows downwards: pushed up, which the joystick reads as -1.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pad.Press(SDL_CONTROLLER_BUTTON_A, true);
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Frame();
    // The D-pad is held to the left at the same time, yet the axis stays at 1: on an extended pad
    // the D-pad shows as a key and does not pull the stick's axis.
    EXPECT_FLOAT_EQ(1.0f, Axis(1, 0));
    EXPECT_FLOAT_EQ(-1.0f, Axis(1, 1));
    EXPECT_FLOAT_EQ(1.0f, Axis(1, 3));
    // A is button 14. It sets the key of its own joystick, the key for any joystick, and the axis
    // with the same number.
    EXPECT_TRUE(Key("joystick 1 button 14"));
    EXPECT_TRUE(Key("joystick button 14"));
    EXPECT_FLOAT_EQ(1.0f, Axis(1, 14));
    EXPECT_TRUE(Key("joystick 1 button 7"));
    // The right trigger is both key 11 and axis 11. Keys 10 and 13 below were not touched and show
    // that nothing spills over to their neighbours.
    EXPECT_TRUE(Key("joystick 1 button 11"));
    EXPECT_FLOAT_EQ(1.0f, Axis(1, 11));
    EXPECT_FALSE(Key("joystick 1 button 10"));
    EXPECT_FALSE(Key("joystick 1 button 13"));

    // Releasing must clear the key and the axis alike, or the axis would stay at 1.
    pad.Press(SDL_CONTROLLER_BUTTON_A, false);
    Frame();
    EXPECT_FALSE(Key("joystick 1 button 14"));
    EXPECT_EQ(0.0f, Axis(1, 14));
}

TEST_F(GamePadsTest, AStandardControllerNeverSetsTheSecondStickOrTheTriggers)
{
    ASSERT_TRUE(m_Pads.LoadSupport());
    // Something else wrote the axes and keys the standard profile lacks.
    for (int axis : {2, 3, 10, 11})
        m_Input->SetJoystickPosition(1, axis, 0.5f);
    // Set before the frame like the axes above. Values other than the resting ones are needed
    // here: a 0 could not show whether the pad left an axis alone or wrote 0 to it.
    m_Input->SetKeyState(StringToKey("joystick 1 button 10"), true);
    const VirtualController pad = Attach(false);
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pad.Press(SDL_CONTROLLER_BUTTON_Y, true);
    Frame();
    // Without sticks the D-pad drives the first two axes, with the stick's signs: right is 1, up
    // is -1.
    EXPECT_FLOAT_EQ(1.0f, Axis(1, 0));
    EXPECT_FLOAT_EQ(-1.0f, Axis(1, 1));
    // Y is button 12 and the D-pad's up is button 4, so up shows both as a key and on an axis.
    EXPECT_TRUE(Key("joystick 1 button 12"));
    EXPECT_TRUE(Key("joystick 1 button 4"));
    // Still the 0.5 written above, neither cleared nor overwritten.
    for (int axis : {2, 3, 10, 11})
        EXPECT_EQ(0.5f, Axis(1, axis)) << axis;
    EXPECT_TRUE(Key("joystick 1 button 10"));
}

struct PauseCase
{
    const char* name;
    // Complete presses, down and up again, between two frames.
    int presses;
    // True for an odd number of presses, as each one toggles the button.
    bool downThisFrame;
};

class GamePadsPause : public GamePadsTest, public testing::WithParamInterface<PauseCase>
{
};

TEST_P(GamePadsPause, PressesWithinAFrameToggleButtonZeroForThatFrame)
{
    ASSERT_TRUE(m_Pads.LoadSupport());
    const VirtualController pad = Attach(false);
    // A frame before the presses, so the pad is already attached and read when they begin.
    Frame();
    for (int press = 0; press < GetParam().presses; ++press)
    {
        // SDL takes over a virtual button's state only when it updates. Without an update after
        // each half, down and up would merge into no change, and the press would be lost.
        pad.Press(SDL_CONTROLLER_BUTTON_START, true);
        SDL_GameControllerUpdate();
        pad.Press(SDL_CONTROLLER_BUTTON_START, false);
        SDL_GameControllerUpdate();
    }
    Frame();
    EXPECT_EQ(GetParam().downThisFrame, Key("joystick 1 button 0"));
    EXPECT_EQ(GetParam().downThisFrame, Key("joystick button 0"));
    // No press since the last frame: button 0 goes up by itself and does not wait for a second
    // press.
    Frame();
    EXPECT_FALSE(Key("joystick 1 button 0"));
}

// The names end up in the test names, such as "One", and so must be unique. Two presses toggle the
// button on and off again, three leave it on.
INSTANTIATE_TEST_SUITE_P(Presses, GamePadsPause,
                         testing::Values(PauseCase{"None", 0, false}, PauseCase{"One", 1, true},
                                         PauseCase{"TwoCancel", 2, false}, PauseCase{"Three", 3, true}),
                         [](const testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

TEST_F(GamePadsTest, ControllersBeyondTheJoysticksAreLeftOutAndOnlyFourPause)
{
    ASSERT_TRUE(m_Pads.LoadSupport());
    std::vector<VirtualController> pads;
    // One pad more than there are joysticks: twelve pads for joysticks 1 to 11.
    for (int i = 0; i < kJoystickCount + 1; ++i)
        pads.push_back(Attach(false));
    for (const VirtualController& pad : pads)
    {
        pad.Press(SDL_CONTROLLER_BUTTON_A, true);
        pad.Press(SDL_CONTROLLER_BUTTON_START, true);
    }
    // Starts after the pads are attached, so it holds only what the frame itself logs.
    LogCapture log;
    Frame();
    // The last pad with a joystick still has its A button read.
    EXPECT_TRUE(Key("joystick 11 button 14"));
    // START is held on every pad, but button 0 is written for the first four only: joystick 4 has
    // it, joystick 5 does not.
    EXPECT_TRUE(Key("joystick 4 button 0"));
    EXPECT_FALSE(Key("joystick 5 button 0"));
    // The twelfth has no joystick of its own: nothing is written, nothing refused.
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}
}  // namespace
