// The acceleration samples of a frame: time deltas, the list started over by
// a later frame, clearing, and the bound a frame that never closes keeps.
#include <gtest/gtest.h>

#include "Runtime/Input/AccelerationState.h"

namespace
{
std::vector<AccelerationEvent> Events(AccelerationState& state)
{
    std::vector<AccelerationEvent> events;
    AccelerationEvent event;
    for (size_t i = 0; state.GetEvent(i, event); ++i)
        events.push_back(event);
    return events;
}

TEST(AccelerationStateTest, SamplesOfAFrameAccumulateAndALaterFrameStartsOver)
{
    AccelerationState state;
    state.AddSample(Vector3f(1, 0, 0), 10.0, 1);
    state.AddSample(Vector3f(2, 0, 0), 10.25, 1);
    std::vector<AccelerationEvent> events = Events(state);
    ASSERT_EQ(2u, events.size());
    // The first sample after start has no sample before it.
    EXPECT_EQ(0.0f, events[0].deltaTime);
    EXPECT_FLOAT_EQ(0.25f, events[1].deltaTime);
    EXPECT_EQ(2.0f, state.GetLastAcceleration().x);

    state.AddSample(Vector3f(3, 0, 0), 10.5, 2);
    events = Events(state);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(3.0f, events[0].acceleration.x);
    EXPECT_FLOAT_EQ(0.25f, events[0].deltaTime);
}

TEST(AccelerationStateTest, ClearEmptiesTheListAndZeroesTheLastAcceleration)
{
    AccelerationState state;
    state.AddSample(Vector3f(1, 2, 3), 1.0, 1);
    state.Clear();
    EXPECT_EQ(0u, state.GetEventCount());
    EXPECT_EQ(0.0f, state.GetLastAcceleration().y);
    AccelerationEvent event;
    event.deltaTime = 7.0f;
    EXPECT_FALSE(state.GetEvent(0, event));
    EXPECT_EQ(7.0f, event.deltaTime);
}

TEST(AccelerationStateTest, ALongPauseKeepsOnlyTheNewestSamples)
{
    AccelerationState state;
    // An hour at 60 samples a second, all in one frame that never closes.
    const int samples = 60 * 60 * 60;
    for (int i = 0; i < samples; ++i)
        state.AddSample(Vector3f(static_cast<float>(i), 0, 0), 1.0 + i / 60.0, 5);
    const std::vector<AccelerationEvent> events = Events(state);
    ASSERT_EQ(AccelerationState::kMaxEvents, events.size());
    EXPECT_EQ(static_cast<float>(samples - AccelerationState::kMaxEvents), events.front().acceleration.x);
    EXPECT_EQ(static_cast<float>(samples - 1), events.back().acceleration.x);
}
}  // namespace
