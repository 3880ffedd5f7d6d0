// SDL's fingers and the mouse as host touches, on synthetic events: phases
// and points, identities across a reused finger number, the mouse only
// without a touch screen, and tap counts from time and distance.
#include <gtest/gtest.h>

#include <SDL2/SDL_touch.h>

#include <vector>

#include "Platform/HostSDL/SDLTouchMapping.h"

namespace
{
// Width and height differ so that a mapping which mixed up the two axes would give wrong points.
constexpr float kWidth = 400.0f;
constexpr float kHeight = 200.0f;
// Only the address matters: the mapping is built with it, and touches are expected to carry it as
// their view.
const int kGameView = 0;

// SDL gives finger positions as fractions of the window, so the points a test names are divided by
// the window size. Point (100, 50) becomes (0.25, 0.25), which the mapping must multiply back by
// 400 and 200.
SDL_Event Finger(uint32_t type, SDL_FingerID finger, float x, float y, uint32_t milliseconds)
{
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 7;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x / kWidth;
    event.tfinger.y = y / kHeight;
    event.tfinger.timestamp = milliseconds;
    return event;
}

// Mouse positions are already in window coordinates and are stored unscaled, unlike those of
// Finger.
SDL_Event Mouse(uint32_t type, int x, int y, uint32_t milliseconds, uint32_t which = 0)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION)
    {
        event.motion.x = x;
        event.motion.y = y;
        // Motion carries a mask of the held buttons, while a button event names a single button;
        // this makes every motion a drag with the left button down.
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.which = which;
        event.motion.timestamp = milliseconds;
    }
    else
    {
        event.button.x = x;
        event.button.y = y;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.which = which;
        event.button.timestamp = milliseconds;
    }
    return event;
}

// GoogleTest builds a new fixture for each test, so held fingers and earlier taps never carry over
// from one test to the next.
class SDLTouchMappingTest : public testing::Test
{
protected:
    // The touch the event maps to; identity 0 when it maps to none.
    HostTouch Map(const SDL_Event& sdlEvent, bool hasTouchDevice = true)
    {
        HostTouchEvent event;
        if (!m_Mapping.Map(sdlEvent, kWidth, kHeight, hasTouchDevice, event))
            return HostTouch();
        EXPECT_EQ(1u, event.touchCount);
        // The list is copied because event is local to this call. An event that maps to nothing
        // returns earlier and leaves m_All as the previous touch set it.
        m_All.assign(event.allTouches, event.allTouches + event.allTouchCount);
        return event.touches[0];
    }

    SDLTouchMapping m_Mapping{&kGameView};
    std::vector<uint64_t> m_All;
};

TEST_F(SDLTouchMappingTest, AFingerBeganMovedAndEndedInWindowPoints)
{
    const HostTouch began = Map(Finger(SDL_FINGERDOWN, 1, 100, 50, 1000));
    EXPECT_EQ(kHostTouchBegan, began.phase);
    EXPECT_EQ(&kGameView, began.view);
    EXPECT_FLOAT_EQ(100.0f, began.inView.x);
    EXPECT_FLOAT_EQ(kWidth, began.inView.viewWidth);
    // SDL's 1000 milliseconds become 1.0 second.
    EXPECT_DOUBLE_EQ(1.0, began.timestamp);

    const HostTouch moved = Map(Finger(SDL_FINGERMOTION, 1, 120, 60, 1016));
    EXPECT_EQ(began.identity, moved.identity);
    EXPECT_EQ(kHostTouchMoved, moved.phase);
    // The previous position comes from the mapping's memory of the down at x 100; the motion event
    // itself was only given 120.
    EXPECT_FLOAT_EQ(100.0f, moved.inView.previousX);
    EXPECT_FLOAT_EQ(60.0f, moved.inGameView.y);
    EXPECT_EQ(std::vector<uint64_t>{began.identity}, m_All);

    const HostTouch ended = Map(Finger(SDL_FINGERUP, 1, 120, 60, 1032));
    EXPECT_EQ(kHostTouchEnded, ended.phase);
    // The lifted finger is still listed among all touches in the event that ends it.
    EXPECT_EQ(std::vector<uint64_t>{began.identity}, m_All);
}

TEST_F(SDLTouchMappingTest, AFingerNumberGivenOutAgainIsANewTouch)
{
    const HostTouch first = Map(Finger(SDL_FINGERDOWN, 3, 10, 10, 0));
    Map(Finger(SDL_FINGERUP, 3, 10, 10, 10));
    // The lift at 10 ms ended the first touch, so the same finger number must now get a new,
    // nonzero identity.
    const HostTouch second = Map(Finger(SDL_FINGERDOWN, 3, 300, 100, 20));
    EXPECT_NE(0u, second.identity);
    EXPECT_NE(first.identity, second.identity);
    // A down for a finger still held: SDL lost the lift, the old touch is no longer known.
    const HostTouch third = Map(Finger(SDL_FINGERDOWN, 3, 300, 100, 40));
    EXPECT_NE(second.identity, third.identity);
    EXPECT_EQ(std::vector<uint64_t>{third.identity}, m_All);
}

TEST_F(SDLTouchMappingTest, MotionOrALiftOfAnUnknownFingerIsNoTouch)
{
    // No down came before, so there is no identity or earlier position to continue from.
    EXPECT_EQ(0u, Map(Finger(SDL_FINGERMOTION, 9, 1, 1, 0)).identity);
    EXPECT_EQ(0u, Map(Finger(SDL_FINGERUP, 9, 1, 1, 0)).identity);
}

struct MouseCase
{
    const char* name;
    bool hasTouchDevice;
    uint32_t which;
    bool mapped;
};

class SDLTouchMappingMouse : public SDLTouchMappingTest, public testing::WithParamInterface<MouseCase>
{
};

TEST_P(SDLTouchMappingMouse, TheMouseIsAFingerOnlyWithoutATouchScreen)
{
    const MouseCase& c = GetParam();
    // The three events run in order through one mapping, because drag and lift only count as
    // touches after a press that was accepted.
    const HostTouch down = Map(Mouse(SDL_MOUSEBUTTONDOWN, 40, 30, 0, c.which), c.hasTouchDevice);
    const HostTouch drag = Map(Mouse(SDL_MOUSEMOTION, 44, 30, 5, c.which), c.hasTouchDevice);
    const HostTouch up = Map(Mouse(SDL_MOUSEBUTTONUP, 44, 30, 9, c.which), c.hasTouchDevice);
    EXPECT_EQ(c.mapped, down.identity != 0);
    EXPECT_EQ(c.mapped, drag.identity != 0);
    EXPECT_EQ(c.mapped, up.identity != 0);
    if (c.mapped)
    {
        EXPECT_EQ(down.identity, up.identity);
        EXPECT_EQ(kHostTouchMoved, drag.phase);
        EXPECT_EQ(kHostTouchEnded, up.phase);
        EXPECT_FLOAT_EQ(44.0f, up.inView.x);
    }
}

// SDL_TOUCH_MOUSEID marks mouse events that SDL derives from a finger. They are refused even
// without a touch screen, or one finger would count as two touches. The names become part of the
// test names, so they contain no spaces.
INSTANTIATE_TEST_SUITE_P(Mice, SDLTouchMappingMouse,
                         testing::Values(MouseCase{"NoTouchScreen", false, 0, true},
                                         MouseCase{"TouchScreen", true, 0, false},
                                         MouseCase{"MadeUpFromATouch", false, SDL_TOUCH_MOUSEID, false}),
                         [](const testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

TEST_F(SDLTouchMappingTest, FingersSDLMakesUpFromTheMouseAreLeftToTheMouse)
{
    SDL_Event event = Finger(SDL_FINGERDOWN, 0, 5, 5, 0);
    // This is the opposite direction: the id marks finger events SDL derives from the mouse, which
    // would double a click.
    event.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_EQ(0u, Map(event).identity);
}

struct TapCase
{
    const char* name;
    uint32_t secondDownAt;  // milliseconds; the first tap lifts at 100
    float secondX;
    float firstLiftX;  // the first finger went down at 50
    int32_t expectedTapCount;
};

class SDLTouchMappingTaps : public SDLTouchMappingTest, public testing::WithParamInterface<TapCase>
{
};

TEST_P(SDLTouchMappingTaps, ASecondTouchSoonAndNearATapCountsOneMore)
{
    const TapCase& c = GetParam();
    EXPECT_EQ(1, Map(Finger(SDL_FINGERDOWN, 1, 50, 50, 0)).tapCount);
    Map(Finger(SDL_FINGERUP, 1, c.firstLiftX, 50, 100));
    // The second touch uses another finger number, so the count must depend on time and place and
    // not on the number.
    EXPECT_EQ(c.expectedTapCount, Map(Finger(SDL_FINGERDOWN, 2, c.secondX, 50, c.secondDownAt)).tapCount);
}

// Down at 300 is 200 ms after the lift and 5 points away, which counts 2. Down at 451 is 351 ms
// after the lift, and x 67 is 17 points away; both start again at 1. In the last case the first
// finger travelled 50 points and so was no tap, although the second lands exactly where it lifted.
INSTANTIATE_TEST_SUITE_P(Taps, SDLTouchMappingTaps,
                         testing::Values(TapCase{"SoonAndNear", 300, 55, 50, 2},
                                         TapCase{"TooLate", 100 + 351, 50, 50, 1},
                                         TapCase{"TooFar", 300, 50 + 17, 50, 1},
                                         TapCase{"AfterADrag", 300, 100, 100, 1}),
                         [](const testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(SDLTouchMappingTest, ThreeQuickTapsCountThree)
{
    // Downs come at 0, 200 and 400 ms and lifts 50 ms after each, leaving gaps of 150 ms; count
    // keeps the value of the last down.
    int32_t count = 0;
    for (uint32_t tap = 0; tap < 3; ++tap)
    {
        count = Map(Finger(SDL_FINGERDOWN, 1, 20, 20, tap * 200)).tapCount;
        Map(Finger(SDL_FINGERUP, 1, 20, 20, tap * 200 + 50));
    }
    EXPECT_EQ(3, count);
}
}  // namespace
