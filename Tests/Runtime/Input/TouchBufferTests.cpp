// The touch buffer: phases across frame closes, accumulation within a frame,
// slot assignment and its limit, stale touches, the view sets and the
// conversion to engine pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "Runtime/Input/TouchBuffer.h"
#include "Tests/Runtime/Input/TouchTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Feeds hand-made platform events to a TouchBuffer and checks what it publishes frame by frame.
// Send passes one event to HandleTouchEvent, CloseFrame turns the events gathered so far into the
// touches of a frame, and TouchAt reads them back. Nothing sent becomes visible before the next
// CloseFrame, so the order of these calls is what most cases are about. Each test gets a freshly
// started buffer, and the derived fixtures add parameters to the same setup.
class TouchBufferTest : public testing::Test
{
protected:
    void SetUp() override { m_Buffer.Start(); }

    TouchBuffer m_Buffer;
};

TEST_F(TouchBufferTest, WithoutTouchesNothingIsSeen)
{
    m_Buffer.CloseFrame();
    Touch touch;
    // A marker value: a failed GetTouch must leave the caller's touch as it was, so 42 has to
    // survive both calls.
    touch.m_FingerId = 42;
    EXPECT_EQ(0, m_Buffer.GetTouchCount());
    EXPECT_EQ(0, m_Buffer.GetActiveTouchCount());
    EXPECT_FALSE(m_Buffer.GetTouch(0, touch));
    EXPECT_FALSE(m_Buffer.GetTouch(-1, touch));
    EXPECT_EQ(42, touch.m_FingerId);
}

TEST_F(TouchBufferTest, ATapWithinOneFrameIsSeenBeganThenEndedWithOneFingerId)
{
    Send(m_Buffer, {MakeTouch(7, kTouchBegan, 10, 20, 10, 20, 1.0)});
    // The empty list means no other finger is down; Send still adds the reported one. The buffer
    // must hold this ending back, since the frame can show one phase per touch and the beginning
    // comes first.
    Send(m_Buffer, {MakeTouch(7, kTouchEnded, 10, 20, 10, 20, 1.05)}, {});
    m_Buffer.CloseFrame();
    ASSERT_EQ(1, m_Buffer.GetTouchCount());
    const Touch began = TouchAt(m_Buffer, 0);
    EXPECT_EQ(kTouchBegan, began.m_Phase);

    m_Buffer.CloseFrame();
    ASSERT_EQ(1, m_Buffer.GetTouchCount());
    const Touch ended = TouchAt(m_Buffer, 0);
    EXPECT_EQ(kTouchEnded, ended.m_Phase);
    EXPECT_EQ(began.m_FingerId, ended.m_FingerId);
    EXPECT_EQ(0.0f, ended.m_PositionDelta.x);
    EXPECT_EQ(0.0f, ended.m_PositionDelta.y);

    // The ended touch is visible for exactly one frame; this close retires it.
    m_Buffer.CloseFrame();
    EXPECT_EQ(0, m_Buffer.GetTouchCount());
}

TEST_F(TouchBufferTest, TwoEventsInOneFrameAccumulateTheirDeltasAndTimes)
{
    Send(m_Buffer, {MakeTouch(1, kTouchBegan, 0, 0, 0, 0, 1.0)});
    m_Buffer.CloseFrame();
    // The first move adds 10 points in x, the second 20 in x and 40 in y. The sum of (30, 40)
    // points becomes (60, -80) pixels.
    Send(m_Buffer, {MakeTouch(1, kTouchMoved, 10, 0, 0, 0, 1.1)});
    Send(m_Buffer, {MakeTouch(1, kTouchMoved, 30, 40, 10, 0, 1.3)});
    m_Buffer.CloseFrame();
    const Touch moved = TouchAt(m_Buffer, 0);
    EXPECT_EQ(kTouchMoved, moved.m_Phase);
    // Points of a 320 x 160 view on a 640 x 320 screen: twice the points, y up.
    EXPECT_FLOAT_EQ(60.0f, moved.m_PositionDelta.x);
    EXPECT_FLOAT_EQ(-80.0f, moved.m_PositionDelta.y);
    EXPECT_FLOAT_EQ(60.0f, moved.m_Position.x);
    EXPECT_FLOAT_EQ(kScreenHeight - 80.0f, moved.m_Position.y);
    // The raw position keeps the view's points with y down, without scaling or flipping.
    EXPECT_FLOAT_EQ(30.0f, moved.m_RawPosition.x);
    EXPECT_FLOAT_EQ(40.0f, moved.m_RawPosition.y);
    // Time is counted from the event of the previous frame: 1.3 - 1.0, not 1.3 - 1.1.
    EXPECT_NEAR(0.3f, moved.m_TimeDelta, 1e-5f);
}

TEST_F(TouchBufferTest, AFingerWithoutEventsIsStationaryAndMovesAgainAfterwards)
{
    Send(m_Buffer, {MakeTouch(1, kTouchBegan, 5, 5, 5, 5)});
    m_Buffer.CloseFrame();
    // A second close without an event in between is what turns the finger stationary.
    m_Buffer.CloseFrame();
    Touch still = TouchAt(m_Buffer, 0);
    EXPECT_EQ(kTouchStationary, still.m_Phase);
    EXPECT_EQ(0.0f, still.m_PositionDelta.x);

    // Stationary first in this frame, then a move: the frame reports the move.
    Send(m_Buffer, {MakeTouch(1, kTouchStationary, 5, 5, 5, 5)});
    Send(m_Buffer, {MakeTouch(1, kTouchMoved, 8, 5, 5, 5)});
    m_Buffer.CloseFrame();
    EXPECT_EQ(kTouchMoved, TouchAt(m_Buffer, 0).m_Phase);
    EXPECT_FLOAT_EQ(6.0f, TouchAt(m_Buffer, 0).m_PositionDelta.x);
}

TEST_F(TouchBufferTest, The129thTouchIsDroppedAndARetiredSlotIsReusedLowestFirst)
{
    LogCapture log;
    std::vector<uint64_t> all;
    for (uint64_t id = 1; id <= TouchBuffer::kSlotCount; ++id)
    {
        // The list of earlier fingers has to come along with each event; a tracked touch missing
        // from it would be canceled as stale.
        Send(m_Buffer, {MakeTouch(id, kTouchBegan, 1, 1, 1, 1)}, all);
        all.push_back(id);
    }
    EXPECT_EQ(0u, log.Count("Out of free touches!"));
    // All slots are taken, so this finger is logged and dropped without disturbing the touches
    // already held.
    Send(m_Buffer, {MakeTouch(500, kTouchBegan, 1, 1, 1, 1)}, all);
    EXPECT_EQ(1u, log.Count("Out of free touches!"));
    m_Buffer.CloseFrame();
    EXPECT_EQ(TouchBuffer::kSlotCount, m_Buffer.GetTouchCount());

    // Fingers in slots 3 and 9 lift; once retired, the next finger gets slot 3.
    all.erase(std::remove_if(all.begin(), all.end(), [](uint64_t id) { return id == 4 || id == 10; }), all.end());
    Send(m_Buffer, {MakeTouch(4, kTouchEnded, 1, 1, 1, 1), MakeTouch(10, kTouchEnded, 1, 1, 1, 1)}, all);
    m_Buffer.CloseFrame();
    // The endings were published by the close above, and that is enough for their slots to be free
    // for this event.
    Send(m_Buffer, {MakeTouch(600, kTouchBegan, 1, 1, 1, 1)}, all);
    m_Buffer.CloseFrame();
    Touch touch;
    bool found = false;
    for (int32_t i = 0; m_Buffer.GetTouch(i, touch); ++i)
    {
        // The remaining fingers sent nothing since the last close, so the new one is alone in the
        // began phase. It is searched for by phase because an index counts visible touches and
        // need not equal the slot.
        if (touch.m_Phase != kTouchBegan)
            continue;
        EXPECT_EQ(3, touch.m_FingerId);
        found = true;
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(1u, log.Count("Out of free touches!"));
}

TEST_F(TouchBufferTest, ATouchThePlatformNoLongerReportsIsCanceledWithItsLine)
{
    LogCapture log;
    Send(m_Buffer, {MakeTouch(1, kTouchBegan, 1, 1, 1, 1), MakeTouch(2, kTouchBegan, 2, 2, 2, 2)});
    m_Buffer.CloseFrame();
    // Touch 1 is gone without an ending event.
    Send(m_Buffer, {MakeTouch(2, kTouchMoved, 3, 3, 2, 2)}, {});
    EXPECT_EQ(1u, log.Count("Stale touch detected!"));
    m_Buffer.CloseFrame();
    EXPECT_EQ(kTouchCanceled, TouchAt(m_Buffer, 0).m_Phase);
    EXPECT_EQ(kTouchMoved, TouchAt(m_Buffer, 1).m_Phase);
    // Canceled once: later events do not report it again.
    Send(m_Buffer, {MakeTouch(2, kTouchMoved, 4, 4, 3, 3)}, {});
    EXPECT_EQ(1u, log.Count("Stale touch detected!"));
}

TEST_F(TouchBufferTest, AFingerNumberReusedInOneFrameNeverSharesASlot)
{
    // The platform ends finger identity 1 and a new finger (identity 2)
    // arrives in the same frame, as a device that reuses its numbers does.
    Send(m_Buffer, {MakeTouch(1, kTouchBegan, 1, 1, 1, 1)});
    m_Buffer.CloseFrame();
    Send(m_Buffer, {MakeTouch(1, kTouchEnded, 1, 1, 1, 1)}, {});
    // This event no longer lists identity 1, but its ending is already recorded, so it must stay
    // ended and not become canceled. Its slot is still occupied, which pushes the new finger into
    // slot 1.
    Send(m_Buffer, {MakeTouch(2, kTouchBegan, 50, 50, 50, 50)});
    m_Buffer.CloseFrame();
    ASSERT_EQ(2, m_Buffer.GetTouchCount());
    EXPECT_EQ(kTouchEnded, TouchAt(m_Buffer, 0).m_Phase);
    EXPECT_EQ(kTouchBegan, TouchAt(m_Buffer, 1).m_Phase);
    // The finger id is the slot number, not the platform's identity 2.
    EXPECT_EQ(1, TouchAt(m_Buffer, 1).m_FingerId);
    // The ended touch is still counted by GetTouchCount but no longer as active.
    EXPECT_EQ(1, m_Buffer.GetActiveTouchCount());
}

struct ViewCase
{
    const char* name;
    // Passed on to SetViewTouchProcessing; a value that is neither of the two named modes is
    // allowed.
    int32_t mode;
    int32_t expectedCount;
    // Compared just for cases that expect a touch.
    float expectedX;  // engine pixels
};

class TouchBufferViews : public TouchBufferTest, public testing::WithParamInterface<ViewCase>
{
};

TEST_P(TouchBufferViews, ARegisteredViewIsIgnoredOrMeasuredInTheGameView)
{
    // The buffer knows a view by its address alone here, so a local int can stand for one.
    int otherView = 0;
    m_Buffer.SetViewTouchProcessing(&otherView, GetParam().mode);
    HostTouch touch = MakeTouch(1, kTouchBegan, 10, 10, 10, 10, 0.0, &otherView);
    // The same finger measured in the game view, which the other view sits in at x + 100.
    touch.inGameView = HostTouchLocation{110, 10, 110, 10, kViewWidth, kViewHeight};
    Send(m_Buffer, {touch});
    m_Buffer.CloseFrame();
    ASSERT_EQ(GetParam().expectedCount, m_Buffer.GetTouchCount());
    if (GetParam().expectedCount > 0)
    {
        EXPECT_FLOAT_EQ(GetParam().expectedX, TouchAt(m_Buffer, 0).m_Position.x);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TouchBufferViews,
                         testing::Values(ViewCase{"Ignored", TouchBuffer::kViewIgnored, 0, 0.0f},
                                         ViewCase{"MeasuredInGameView", TouchBuffer::kViewMeasuredInGameView, 1,
                                                  220.0f},
                                         ViewCase{"OtherModeMeasuresInItsOwnView", 7, 1, 20.0f}),
                         [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST_F(TouchBufferTest, ADroppedViewsTouchesCountAgainAndAViewIsInOneSetOnly)
{
    int view = 0;
    m_Buffer.SetViewTouchProcessing(&view, TouchBuffer::kViewMeasuredInGameView);
    // The second call must replace the first. A view left in the measured set as well could still
    // let its touches through.
    m_Buffer.SetViewTouchProcessing(&view, TouchBuffer::kViewIgnored);
    Send(m_Buffer, {MakeTouch(1, kTouchBegan, 1, 1, 1, 1, 0.0, &view)});
    m_Buffer.CloseFrame();
    EXPECT_EQ(0, m_Buffer.GetTouchCount());

    // After this the view has no special treatment, and its next touch is taken like one of the
    // game view.
    m_Buffer.DropViewTouchProcessing(&view);
    Send(m_Buffer, {MakeTouch(2, kTouchBegan, 1, 1, 1, 1, 0.0, &view)});
    m_Buffer.CloseFrame();
    EXPECT_EQ(1, m_Buffer.GetTouchCount());
}

struct BadTouchCase
{
    const char* name;
    HostTouch touch;
};

class TouchBufferBadInput : public TouchBufferTest, public testing::WithParamInterface<BadTouchCase>
{
};

TEST_P(TouchBufferBadInput, IsSkippedWithAnError)
{
    LogCapture log;
    Send(m_Buffer, {GetParam().touch});
    m_Buffer.CloseFrame();
    EXPECT_EQ(0, m_Buffer.GetTouchCount());
    // Counts entries whatever their text, so a second message for the same touch would fail as
    // well.
    EXPECT_EQ(1u, log.Entries().size());
}

HostTouch WithNaN()
{
    HostTouch touch = MakeTouch(3, kTouchBegan, 0, 0, 0, 0);
    // Identity and phase stay valid, which leaves the coordinate as the sole reason to reject the
    // touch.
    touch.inView.x = std::numeric_limits<float>::quiet_NaN();
    return touch;
}

INSTANTIATE_TEST_SUITE_P(Touches, TouchBufferBadInput,
                         testing::Values(BadTouchCase{"NoIdentity", MakeTouch(0, kTouchBegan, 0, 0, 0, 0)},
                                         BadTouchCase{"UnknownPhase", MakeTouch(1, 9, 0, 0, 0, 0)},
                                         BadTouchCase{"PositionNotANumber", WithNaN()}),
                         [](const testing::TestParamInfo<BadTouchCase>& info) { return std::string(info.param.name); });

TEST_F(TouchBufferTest, AViewWithoutSizeGivesTheOriginInsteadOfDividingByZero)
{
    HostTouch touch = MakeTouch(1, kTouchBegan, 10, 10, 10, 10);
    // The height stays valid, yet both coordinates must be 0: a view without one of its sizes
    // gives the origin as a whole, not a half-converted point.
    touch.inView.viewWidth = 0.0f;
    Send(m_Buffer, {touch});
    m_Buffer.CloseFrame();
    ASSERT_EQ(1, m_Buffer.GetTouchCount());
    EXPECT_EQ(0.0f, TouchAt(m_Buffer, 0).m_Position.x);
    EXPECT_EQ(0.0f, TouchAt(m_Buffer, 0).m_Position.y);
}

TEST_F(TouchBufferTest, EventsDuringAPauseArePublishedByTheFirstFrameAfterIt)
{
    Send(m_Buffer, {MakeTouch(1, kTouchBegan, 1, 1, 1, 1)});
    // The move gets no frame of its own: the first close reports the beginning, the second the
    // ending.
    Send(m_Buffer, {MakeTouch(1, kTouchMoved, 2, 1, 1, 1)});
    Send(m_Buffer, {MakeTouch(1, kTouchEnded, 2, 1, 2, 1)}, {});
    EXPECT_EQ(0, m_Buffer.GetTouchCount());
    m_Buffer.CloseFrame();
    EXPECT_EQ(kTouchBegan, TouchAt(m_Buffer, 0).m_Phase);
    m_Buffer.CloseFrame();
    EXPECT_EQ(kTouchEnded, TouchAt(m_Buffer, 0).m_Phase);
}
}  // namespace
