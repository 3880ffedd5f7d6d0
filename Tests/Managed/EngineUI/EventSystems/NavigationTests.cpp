// The standalone module's keyboard navigation on the real input manager:
// key repeat of a held direction, a reversed direction restarting the
// count, submit and cancel in one frame; and the pointer modules' clearing
// of hover and selection when they are deactivated.
#include <gtest/gtest.h>

#include <algorithm>

#include "EventSystemFixture.h"
#include "Managed/Engine/KeyCode.h"
#include "Managed/Engine/Time.h"
#include "Managed/EngineUI/EventSystems/StandaloneInputModule.h"
#include "Platform/Host/HostTouch.h"

using MoxelEngine::GameObject;
using MoxelEngine::KeyCode;
using ostrac::Ref;

namespace eventsystemtest
{
namespace
{
// A frame of a twenty-fifth of a second: no multiple of it lands exactly
// on the repeat delay or the repeat interval.
constexpr double kNavigationFrame = 0.04;
constexpr float kRepeatDelay = 0.5f;
constexpr float kRepeatInterval = 0.1f;

class Navigation : public EventSystemTest
{
protected:
    Navigation()
    {
        // The axes name their keys ("right", "escape"): the names are known
        // once the input manager's class is initialised, as the player does.
        InputManager::InitializeClass();
        m_Input.Reset();
        m_Touch->set_enabled(false);
        m_Keys = m_SystemObject->AddComponent<StandaloneInputModule>();
        m_Keys->set_allowActivationOnMobileDevice(true);
        m_Shelf = Logged("Shelf");
        // The mouse moves once, so that the module becomes current.
        Mouse(10, 10);
        KeyFrame();
        m_System->SetSelectedGameObject(m_Shelf.Get());
        Heard();
    }

    // One frame with the keys as set, the axes advanced first as the player does.
    void KeyFrame()
    {
        m_Input.ProcessInput(static_cast<float>(kNavigationFrame));
        TouchFrame();
        m_Input.EndFrame();
        // The real clock moves on by the rest of the frame.
        AdvanceRealTime(kNavigationFrame - kFrameSeconds);
    }

    // The unscaled times of the moves the shelf heard over that many frames.
    std::vector<float> MovesOver(int frames)
    {
        std::vector<float> times;
        for (int i = 0; i < frames; ++i)
        {
            KeyFrame();
            for (const std::string& line : Heard())
            {
                if (line == "Shelf.OnMove")
                    times.push_back(MoxelEngine::Time::unscaledTime());
            }
        }
        return times;
    }

    ~Navigation() override { InputManager::CleanupClass(); }

    Ref<StandaloneInputModule> m_Keys;
    Ref<GameObject> m_Shelf;
};

void ExpectGapsAbove(const std::vector<float>& times, size_t from, float gap)
{
    for (size_t i = from; i < times.size(); ++i)
    {
        const float seconds = times[i] - times[i - 1];
        EXPECT_GT(seconds, gap) << i;
        EXPECT_LE(seconds, gap + static_cast<float>(kNavigationFrame) + 1e-4f) << i;
    }
}

TEST_F(Navigation, AHeldDirectionMovesAtOnceAfterTheDelayThenAtEachInterval)
{
    Key(KeyCode::RightArrow, true);
    const std::vector<float> moves = MovesOver(25);
    ASSERT_GE(moves.size(), 4u);
    const float firstGap = moves[1] - moves[0];
    EXPECT_GT(firstGap, kRepeatDelay);
    EXPECT_LE(firstGap, kRepeatDelay + static_cast<float>(kNavigationFrame) + 1e-4f);
    ExpectGapsAbove(moves, 2, kRepeatInterval);
}

TEST_F(Navigation, AReversedDirectionMovesAtOnceAndWaitsTheDelayAgain)
{
    Key(KeyCode::RightArrow, true);
    MovesOver(20);
    Key(KeyCode::RightArrow, false);
    Key(KeyCode::LeftArrow, true);
    const std::vector<float> moves = MovesOver(20);
    ASSERT_GE(moves.size(), 2u);
    EXPECT_GT(moves[1] - moves[0], kRepeatDelay);
}

TEST_F(Navigation, SubmitAndCancelInOneFrameAreBothSentSubmitFirst)
{
    Key(KeyCode::Return, true);
    Key(KeyCode::Escape, true);
    KeyFrame();
    const std::vector<std::string> heard = Heard();
    std::vector<std::string> sent;
    for (const std::string& line : heard)
    {
        if (line == "Shelf.OnSubmit" || line == "Shelf.OnCancel")
            sent.push_back(line);
    }
    EXPECT_EQ((std::vector<std::string>{"Shelf.OnSubmit", "Shelf.OnCancel"}), sent);
}

TEST_F(Navigation, DeactivatingAPointerModuleEndsEveryPointersHoverAndTheSelection)
{
    m_Keys->set_enabled(false);
    m_Touch->set_enabled(true);
    AddRaycastCamera("Camera");
    AddBox("Left", 200, 200)->AddComponent<EventLog>();
    AddBox("Right", 600, 200)->AddComponent<EventLog>();
    Finger(1, kHostTouchBegan, kScreenWidth - 10, kScreenHeight - 10);
    TouchFrame();
    Finger(2, kHostTouchBegan, 200, 200);
    Finger(3, kHostTouchBegan, 600, 200);
    TouchFrame();
    ASSERT_EQ(m_Touch.Get(), m_System->currentInputModule());
    // The presses deselected the shelf; it is selected again.
    m_System->SetSelectedGameObject(m_Shelf.Get());
    Heard();
    m_Touch->DeactivateModule();
    std::vector<std::string> heard = Heard();
    std::vector<std::string> exits;
    for (const std::string& line : heard)
    {
        if (line.ends_with(".OnPointerExit") || line.ends_with(".OnDeselect"))
            exits.push_back(line);
    }
    std::sort(exits.begin(), exits.end());
    EXPECT_EQ((std::vector<std::string>{"Left.OnPointerExit", "Right.OnPointerExit", "Shelf.OnDeselect"}), exits);
    EXPECT_EQ(nullptr, m_System->currentSelectedGameObject());
}
}  // namespace
}  // namespace eventsystemtest
