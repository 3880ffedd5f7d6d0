// The event camera's keys, controller and selection through the real input
// manager: what each key sends to the selection (with and without a text
// input there), the cancel keys clearing it first, a submit key pressing and
// clicking like a tap, and a held stick repeating on the real-time clock
// while the game's time stands still.
#include <gtest/gtest.h>

#include <vector>

#include "Managed/Engine/Time.h"
#include "Runtime/Input/InputAxis.h"
#include "Tests/Managed/Toolkit/InputFixture.h"

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::KeyCode;
using ostrac::Ref;
using toolkit::UICamera;
using Log = std::vector<std::string>;

// Stands for the toolkit's text input, which the event camera knows by its class name.
class TextInputStandIn : public MoxelEngine::MonoBehaviour
{
};

class UICameraKeysTest : public InputTest
{
protected:
    UICameraKeysTest() : m_Cam(AddEventCamera("UI", 10.0f))
    {
        m_Cam->useKeyboard = true;
        m_Plain = AddButton("A", 300.0f, 300.0f);
        m_Text = AddButton("T", 600.0f, 300.0f);
        m_Text->AddComponent<TextInputStandIn>();
    }

    // The key down in one frame and up in the next, and what the first sent.
    Log Press(KeyCode key)
    {
        Key(key, true);
        InputFrame();
        Log sent = TakeLog();
        Key(key, false);
        InputFrame();
        return sent;
    }

    Ref<UICamera> m_Cam;
    Ref<GameObject> m_Plain;
    Ref<GameObject> m_Text;
};

TEST_F(UICameraKeysTest, KeysReachTheSelectionAsDirectionsTabOrTypedText)
{
    const struct
    {
        const char* what;
        bool textInput;
        KeyCode key;
        Log sent;
    } cases[] = {
        {"W moves up", false, KeyCode::W, {"A.onKey(273)"}},
        {"S moves down", false, KeyCode::S, {"A.onKey(274)"}},
        {"an arrow moves", false, KeyCode::UpArrow, {"A.onKey(273)"}},
        {"Tab walks on", false, KeyCode::Tab, {"A.onKey(9)"}},
        {"Delete types a backspace", false, KeyCode::Delete, {"A.onInput(\b)"}},
        {"W is a letter to a text input", true, KeyCode::W, {}},
        {"an arrow still moves out of a text input", true, KeyCode::UpArrow, {"T.onKey(273)"}},
        {"Delete types a backspace into a text input", true, KeyCode::Delete, {"T.onInput(\b)"}},
    };
    for (const auto& c : cases)
    {
        UICamera::set_selectedObject(c.textInput ? m_Text : m_Plain);
        TakeLog();
        EXPECT_EQ(c.sent, Press(c.key)) << c.what;
        EXPECT_EQ(c.textInput, UICamera::inputHasFocus) << c.what;
    }
}

TEST_F(UICameraKeysTest, ACancelKeyClearsTheSelectionBeforeAnyKeyIsSent)
{
    // The cancel keys clear the selection where a mouse is used.
    m_Cam->useMouse = true;
    UICamera::set_selectedObject(m_Plain);
    TakeLog();
    EXPECT_EQ((Log{"A.onSelect(false)", "A.onHover(false)"}), Press(KeyCode::Escape));
    EXPECT_FALSE(UICamera::selectedObject());
}

TEST_F(UICameraKeysTest, ASubmitKeyPressesAndClicksTheSelectionLikeATap)
{
    UICamera::set_selectedObject(m_Plain);
    TakeLog();
    Key(KeyCode::Return, true);
    InputFrame();
    EXPECT_EQ((Log{"A.onPress(true)"}), TakeLog());
    Key(KeyCode::Return, false);
    InputFrame();
    EXPECT_EQ((Log{"A.onPress(false)", "A.onClick()"}), TakeLog());
}

TEST_F(UICameraKeysTest, AHeldStickRepeatsEveryQuarterSecondOfRealTimeWhileTimeStandsStill)
{
    m_Cam->useKeyboard = false;
    m_Cam->useController = true;
    InputAxis stick;
    stick.SetName("Stick");
    stick.MakeJoystickAxis(0);
    m_Input.GetAxes().push_back(stick);
    m_Cam->verticalAxisName = ostrac::String::Create("Stick");
    m_Cam->horizontalAxisName = nullptr;
    MoxelEngine::Time::set_timeScale(0.0f);
    // Past any repeat the shared state of an earlier run may still wait for.
    AdvanceRealTime(1.0);
    UICamera::set_selectedObject(m_Plain);
    TakeLog();

    // Frames of a thirtieth of a second: the repeat comes on the first frame
    // past 0.25 s, the eighth.
    m_Input.SetJoystickPosition(1, 0, 1.0f);
    std::vector<int> sentAt;
    for (int frame = 0; frame <= 16; ++frame)
    {
        m_Input.ProcessInput(static_cast<float>(kFrameSeconds));
        InputFrame();
        if (!TakeLog().empty())
            sentAt.push_back(frame);
    }
    EXPECT_EQ((std::vector<int>{0, 8, 16}), sentAt);
    MoxelEngine::Time::set_timeScale(1.0f);
}
}  // namespace

OSTRAC_CLASS(TextInputStandIn, MoxelEngine::MonoBehaviour, ::ostrac::kGameScope.assemblyFileName, "ToolkitTests",
             "UIInput")
{}
