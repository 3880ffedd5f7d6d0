// The input modules on real touches, the mouse and colliders: the move
// direction, hover between relatives, a tap's events, fingers of their own,
// a cancelled touch, a finger id reused before its end was seen, click
// counts, drops, the drag threshold and a drag that cancels a click.
#include <gtest/gtest.h>

#include <algorithm>

#include "EventSystemFixture.h"
#include "Managed/Engine/Input.h"
#include "Managed/Engine/KeyCode.h"
#include "Managed/EngineUI/EventSystems/StandaloneInputModule.h"
#include "Platform/Host/HostTouch.h"

using MoxelEngine::GameObject;
using ostrac::Ref;

namespace eventsystemtest
{
namespace
{
// Handles pointer-down, up and click only, writing them.
class PressOnly : public MoxelEngine::MonoBehaviour,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler
{
public:
    // The class has no hover or drag handlers, so the log stays short, and a drag that begins on
    // such an object is passed up to its parents.
    void OnPointerDown(PointerEventData*) override { Write("OnPointerDown"); }
    void OnPointerUp(PointerEventData*) override { Write("OnPointerUp"); }
    void OnPointerClick(PointerEventData*) override { Write("OnPointerClick"); }

private:
    void Write(const char* event) { EventLog::s_Log.push_back(ostrac::Utf8(gameObject()->name()) + "." + event); }
};

// Where nothing lies, for fingers that only wake the touch module.
constexpr float kEmptyX = 1000.0f;
// The point is inside the 1136 by 640 screen, while the boxes of these tests lie around y 200 and
// reach 20 pixels up and down.
constexpr float kEmptyY = 600.0f;

class InputModules : public EventSystemTest
{
protected:
    InputModules()
    {
        ScriptFor(ostrac::ClassOf<PressOnly>());
        // Boxes are found through this camera's raycaster; without it no touch or mouse press
        // would hit anything.
        AddRaycastCamera("Camera");
    }

    // A tap on nothing, so that the touch module is current before a test's touches.
    void WakeTouchModule()
    {
        // Finger 99 is used by no test, so this tap cannot be mixed up with fingers 1 and 2. It is
        // needed because the frame that activates a module does not process input.
        Tap(kEmptyX, kEmptyY, 99);
        Heard();
    }

    // The mouse module in place of the touch module, current after one frame.
    Ref<StandaloneInputModule> UseMouse(float x, float y)
    {
        // Otherwise the touch module, added first, could stay the current one.
        m_Touch->set_enabled(false);
        Ref<StandaloneInputModule> mouse = m_SystemObject->AddComponent<StandaloneInputModule>();
        mouse->set_allowActivationOnMobileDevice(true);
        // The pointer is placed before the first frame, so the later press starts at this position
        // without a movement before it.
        Mouse(x, y);
        InputFrame();
        // A fatal ASSERT does not compile in a function that returns a value, so this check is an
        // EXPECT and the test goes on after a failure.
        EXPECT_EQ(mouse.Get(), m_System->currentInputModule());
        Heard();
        return mouse;
    }

    // Sets the button and runs one frame, so each call is seen by the module as one change of the
    // button.
    void MouseButton(bool down)
    {
        Key(MoxelEngine::KeyCode::Mouse0, down);
        InputFrame();
    }

    // The heard events of those names only.
    static std::vector<std::string> Only(std::vector<std::string> heard, std::vector<std::string> events)
    {
        std::erase_if(heard, [&](const std::string& line) {
            return std::none_of(events.begin(), events.end(), [&](const std::string& event) {
                // Compares the end of the line, and the leading dot in the given names matters:
                // ".OnDrag" matches "Book.OnDrag" but not a name that merely ends in the same
                // letters. The line must be longer than the event, so an object name has to
                // precede it.
                return line.size() > event.size() && line.compare(line.size() - event.size(), event.size(), event) == 0;
            });
        });
        return heard;
    }

    Ref<PointerEventData> Record() { return ostrac::New<PointerEventData>(m_System.Get()); }
};

TEST_F(InputModules, TheMoveDirectionFollowsTheLargerComponentOutsideTheDeadZone)
{
    struct Case
    {
        float x, y;
        MoveDirection expected;
    };
    // The length of the vector is held against the dead zone, not one component: (0.5, 0.2) is
    // about 0.54 long and gives None, while (0.5, -0.5) is about 0.71 long and counts. With equal
    // components the vertical one wins, hence Down.
    const Case cases[] = {
        {0.6f, 0.0f, MoveDirection::Right}, {0.5f, 0.2f, MoveDirection::None}, {0.5f, -0.5f, MoveDirection::Down},
        {-0.7f, 0.3f, MoveDirection::Left}, {0.0f, 0.6f, MoveDirection::Up},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, BaseInputModule::DetermineMoveDirection(c.x, c.y)) << c.x << ", " << c.y;
}

TEST_F(InputModules, HoverMovesBetweenRelativesWithoutTellingTheCommonRoot)
{
    Ref<GameObject> parent = Logged("Parent");
    Ref<GameObject> child = Logged("Child", parent.Get());
    Ref<GameObject> sibling = Logged("Sibling", parent.Get());
    Ref<PointerEventData> data = Record();

    // Called directly, without a raycast, so the test alone decides what lies under the pointer.
    // Enter events go from the new object up to the root.
    m_Touch->HandlePointerExitAndEnter(data.Get(), child.Get());
    EXPECT_EQ((std::vector<std::string>{"Child.OnPointerEnter", "Parent.OnPointerEnter"}), Heard());
    ASSERT_EQ(2, data->hovered->Count());
    EXPECT_EQ(child.Get(), (*data->hovered)[0].Get());
    EXPECT_EQ(parent.Get(), (*data->hovered)[1].Get());

    // Parent is the common root of Child and Sibling. The pointer never left it, so it gets
    // neither an exit nor another enter.
    m_Touch->HandlePointerExitAndEnter(data.Get(), sibling.Get());
    EXPECT_EQ((std::vector<std::string>{"Child.OnPointerExit", "Sibling.OnPointerEnter"}), Heard());

    // Here the new target is itself the common root: Sibling is left, and Parent is not entered a
    // second time.
    m_Touch->HandlePointerExitAndEnter(data.Get(), parent.Get());
    EXPECT_EQ((std::vector<std::string>{"Sibling.OnPointerExit"}), Heard());
    EXPECT_EQ(parent.Get(), data->pointerEnter.Get());

    // Null means that the pointer is over nothing: what is still hovered gets its exit, and the
    // list and the entered object are emptied.
    m_Touch->HandlePointerExitAndEnter(data.Get(), nullptr);
    EXPECT_EQ((std::vector<std::string>{"Parent.OnPointerExit"}), Heard());
    EXPECT_EQ(0, data->hovered->Count());
    EXPECT_EQ(nullptr, data->pointerEnter.Get());
}

TEST_F(InputModules, ATapEntersPressesReleasesClicksAndExitsThenDropsItsRecord)
{
    Ref<GameObject> panel = Create("Panel");
    // The box is below a Panel without handlers, so the enter walk passes the panel silently and
    // the log names Button alone.
    AddBox("Button", 200, 200, 0.0f, panel.Get())->AddComponent<EventLog>();
    WakeTouchModule();
    Finger(1, kHostTouchBegan, 200, 200);
    TouchFrame();
    EXPECT_EQ(
        (std::vector<std::string>{"Button.OnPointerEnter", "Button.OnPointerDown", "Button.OnInitializePotentialDrag"}),
        Heard());
    // The module keys its records by the engine's finger id, so it is read from the touch while
    // the finger is down and used again after its end.
    const int32_t fingerId = MoxelEngine::Input::GetTouch(0).fingerId();
    EXPECT_TRUE(m_Touch->IsPointerOverGameObject(fingerId));
    Finger(1, kHostTouchEnded, 200, 200);
    TouchFrame();
    // A lifted finger hovers over nothing, so the exit follows the click in the same frame, and
    // the record is then dropped.
    EXPECT_EQ((std::vector<std::string>{"Button.OnPointerUp", "Button.OnPointerClick", "Button.OnPointerExit"}),
              Heard());
    EXPECT_EQ(nullptr, m_Touch->GetLastPointerEventData(fingerId));
}

TEST_F(InputModules, TwoFingersKeepRecordsOfTheirOwn)
{
    AddBox("Left", 200, 200)->AddComponent<PressOnly>();
    AddBox("Right", 600, 200)->AddComponent<PressOnly>();
    WakeTouchModule();
    Finger(1, kHostTouchBegan, 200, 200);
    Finger(2, kHostTouchBegan, 600, 200);
    TouchFrame();
    EXPECT_EQ((std::vector<std::string>{"Left.OnPointerDown", "Right.OnPointerDown"}), Heard());
    const int32_t rightFinger = MoxelEngine::Input::GetTouch(1).fingerId();
    Finger(1, kHostTouchEnded, 200, 200);
    // The second finger is reported as resting, so it stays down while the first one lifts and
    // must cause no event in this frame.
    Finger(2, kHostTouchStationary, 600, 200);
    TouchFrame();
    EXPECT_EQ((std::vector<std::string>{"Left.OnPointerUp", "Left.OnPointerClick"}), Heard());
    // Asserted because the next line goes through the record. The press it holds must still be
    // Right after Left was released.
    ASSERT_NE(nullptr, m_Touch->GetLastPointerEventData(rightFinger));
    EXPECT_EQ("Right", ostrac::Utf8(m_Touch->GetLastPointerEventData(rightFinger)->pointerPress()->name()));
    Finger(2, kHostTouchEnded, 600, 200);
    TouchFrame();
    EXPECT_EQ((std::vector<std::string>{"Right.OnPointerUp", "Right.OnPointerClick"}), Heard());
}

TEST_F(InputModules, ACancelledTouchIsReleased)
{
    AddBox("Button", 200, 200)->AddComponent<PressOnly>();
    WakeTouchModule();
    Finger(1, kHostTouchBegan, 200, 200);
    TouchFrame();
    // The cancelled touch has not moved and is handled like a release: the button under it gets
    // its up and also a click.
    Finger(1, kHostTouchCanceled, 200, 200);
    TouchFrame();
    EXPECT_EQ((std::vector<std::string>{"Button.OnPointerDown", "Button.OnPointerUp", "Button.OnPointerClick"}),
              Heard());
    EXPECT_EQ(nullptr, m_Touch->GetLastPointerEventData(1));
}

TEST_F(InputModules, AFingerIdBeganAgainBeforeItsEndReleasesTheOldPressFirst)
{
    AddBox("First", 200, 200)->AddComponent<PressOnly>();
    AddBox("Second", 600, 200)->AddComponent<PressOnly>();
    WakeTouchModule();
    Finger(1, kHostTouchBegan, 200, 200);
    TouchFrame();
    Heard();
    // The same finger begins at another place, and no end was reported in between. The record
    // still holds the press on First.
    Finger(1, kHostTouchBegan, 600, 200);
    TouchFrame();
    const std::vector<std::string> heard = Heard();
    ASSERT_FALSE(heard.empty());
    // Only the first line is fixed, then the presence of the new press; other events may stand
    // between them. The old press must end first, or First would stay pressed while its record is
    // taken over.
    EXPECT_EQ("First.OnPointerUp", heard[0]);
    EXPECT_NE(heard.end(), std::find(heard.begin(), heard.end(), "Second.OnPointerDown"));
}

TEST_F(InputModules, PressesOnOneObjectCountAsClicksInARowOnlyWithinThreeTenthsOfASecond)
{
    AddBox("Button", 200, 200)->AddComponent<PressOnly>();
    UseMouse(200, 200);
    // The gap is added before the press of the step, and the count is the one expected while the
    // button is down.
    struct Step
    {
        double gapSeconds;
        int32_t expectedClicks;
    };
    // The counts go 1, 2, 3 while the added gap is 0.2 seconds. A gap of 0.3 is already too long,
    // and the count starts again at 1.
    const Step steps[] = {{0.0, 1}, {0.2, 2}, {0.2, 3}, {0.3, 1}};
    for (const Step& step : steps)
    {
        AdvanceRealTime(step.gapSeconds);
        MouseButton(true);
        // The cast holds because UseMouse has made a pointer module current. The -1 for a missing
        // module turns that case into a failed comparison instead of a null access.
        EXPECT_EQ(step.expectedClicks, m_System->currentInputModule() != nullptr
                                           ? static_cast<PointerInputModule*>(m_System->currentInputModule())
                                                 ->GetLastPointerEventData(kMouseLeftId)
                                                 ->clickCount
                                           : -1)
            << step.gapSeconds;
        MouseButton(false);
    }
}

TEST_F(InputModules, AReleaseOverAnotherObjectDropsOnItInsteadOfClicking)
{
    // Shelf has the log and Slot has no handler, so the drop must climb from Slot to its parent to
    // be heard.
    Ref<GameObject> shelf = Logged("Shelf");
    AddBox("Book", 200, 200)->AddComponent<EventLog>();
    AddBox("Slot", 400, 200, 0.0f, shelf.Get());
    UseMouse(200, 200);
    MouseButton(true);
    // A move of 200 pixels is far over the threshold, so this one frame both begins the drag and
    // sends the first drag event.
    Mouse(400, 200);
    InputFrame();
    MouseButton(false);
    // No click appears, because the release is not over the pressed object. The drop comes after
    // the up and before the end of the drag, so the target hears of it while the drag still lasts.
    EXPECT_EQ((std::vector<std::string>{"Book.OnPointerDown", "Book.OnBeginDrag", "Book.OnDrag", "Book.OnPointerUp",
                                        "Shelf.OnDrop", "Book.OnEndDrag"}),
              Only(Heard(), {".OnPointerDown", ".OnBeginDrag", ".OnDrag", ".OnPointerUp", ".OnPointerClick", ".OnDrop",
                             ".OnEndDrag"}));
}

TEST_F(InputModules, ADragStartsOnceThePointerIsTheThresholdAwayFromThePress)
{
    AddBox("Book", 200, 200)->AddComponent<EventLog>();
    UseMouse(200, 200);
    MouseButton(true);
    // Four pixels from the press: one short of the threshold, so no drag begins.
    Mouse(204, 200);
    InputFrame();
    EXPECT_TRUE(Only(Heard(), {".OnBeginDrag"}).empty());
    // One pixel from the last position but five from the press. The drag begins, so the distance
    // is measured from the press and reaching the threshold is enough.
    Mouse(205, 200);
    InputFrame();
    EXPECT_EQ((std::vector<std::string>{"Book.OnBeginDrag"}), Only(Heard(), {".OnBeginDrag"}));
}

TEST_F(InputModules, DraggingAnotherObjectThanThePressedOneCancelsTheClick)
{
    // Coin handles presses and Tray, its parent, handles drags, so pressed and dragged object
    // differ.
    Ref<GameObject> tray = Logged("Tray");
    AddBox("Coin", 200, 200, 0.0f, tray.Get())->AddComponent<PressOnly>();
    UseMouse(200, 200);
    MouseButton(true);
    // Ten pixels exceed the threshold, but the pointer is still on Coin, which reaches to x 220.
    // The click is thus missing because of the drag and not because the pointer left the box.
    Mouse(210, 200);
    InputFrame();
    MouseButton(false);
    // Coin's up stands between the begin and the first drag: once Tray is dragged, the press on
    // Coin is ended at once. The later release then brings Coin neither a second up nor a click.
    EXPECT_EQ(
        (std::vector<std::string>{"Coin.OnPointerDown", "Tray.OnBeginDrag", "Coin.OnPointerUp", "Tray.OnDrag",
                                  "Tray.OnEndDrag"}),
        Only(Heard(), {".OnPointerDown", ".OnBeginDrag", ".OnDrag", ".OnPointerUp", ".OnPointerClick", ".OnEndDrag"}));
}
}  // namespace
}  // namespace eventsystemtest

OSTRAC_GAME_CLASS(eventsystemtest::PressOnly, MoxelEngine::MonoBehaviour)
{
    // The same three interfaces as the C++ bases. None for drags is listed, which lets a drag on
    // such an object reach its parent.
    klass.Implements<MoxelEngine::EventSystems::IPointerDownHandler>();
    klass.Implements<MoxelEngine::EventSystems::IPointerUpHandler>();
    klass.Implements<MoxelEngine::EventSystems::IPointerClickHandler>();
}
