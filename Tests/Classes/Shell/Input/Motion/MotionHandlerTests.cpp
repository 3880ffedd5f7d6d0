// The accelerometer on the motion queue's thread: samples played from a
// list through the handler, turned by the content orientation, gathered per
// frame while the main thread closes frames, bounded through a long pause,
// and no queue at frequency 0. Built alone so ThreadSanitizer can run it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Shell/Input/MotionManager.h"
#include "Runtime/Input/AccelerationState.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Tests/Support/ChildProcessScenario.h"

namespace
{
constexpr int kFrequency = 60;

// The content orientation as the view publishes it, main thread to any.
std::atomic<int> g_ContentOrientation{1};
int ReadContentOrientation() { return g_ContentOrientation.load(std::memory_order_acquire); }
void PublishContentOrientation(int orientation) { g_ContentOrientation.store(orientation, std::memory_order_release); }

// Polls until the manager has handed over `count` samples; false after the bound.
bool WaitForSamples(const MotionManager& manager, size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (manager.GetHandledSampleCount() < count)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<AccelerationEvent> Events()
{
    std::vector<AccelerationEvent> events;
    AccelerationEvent event;
    for (size_t i = 0; GetAccelerationState().GetEvent(i, event); ++i)
        events.push_back(event);
    return events;
}

class MotionHandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GetTouchBuffer().Start();
        ClearAccelerationEvents();
        PublishContentOrientation(1);
    }
    void TearDown() override
    {
        m_Manager.Stop();
        PublishContentOrientation(1);
    }

    MotionManager m_Manager{&ReadContentOrientation};
};

struct OrientationCase
{
    const char* name;
    int orientation;
    Vector3f expected;  // for the device sample (1, 2, 3)
    float attitudeDegrees;  // the turn about z
};

class MotionHandlerOrientation : public MotionHandlerTest, public testing::WithParamInterface<OrientationCase>
{
};

TEST_P(MotionHandlerOrientation, TurnsTheSampleByTheContentOrientation)
{
    PublishContentOrientation(GetParam().orientation);
    m_Manager.UseSampleList({AccelerometerSample{1.0f, 2.0f, 3.0f, 5.0}});
    m_Manager.Start(kFrequency);
    ASSERT_TRUE(WaitForSamples(m_Manager, 1));
    const Vector3f last = GetAccelerationState().GetLastAcceleration();
    EXPECT_EQ(GetParam().expected.x, last.x);
    EXPECT_EQ(GetParam().expected.y, last.y);
    EXPECT_EQ(GetParam().expected.z, last.z);
    EXPECT_NEAR(GetParam().attitudeDegrees * 3.14159265f / 180.0f, AttitudeTurnFor(GetParam().orientation), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, MotionHandlerOrientation,
    testing::Values(OrientationCase{"Portrait", 1, Vector3f(1, 2, 3), 0.0f},
                    OrientationCase{"UpsideDown", 2, Vector3f(-1, -2, 3), 180.0f},
                    OrientationCase{"Code3", 3, Vector3f(-2, 1, 3), 90.0f},
                    OrientationCase{"Code4", 4, Vector3f(2, -1, 3), -90.0f},
                    OrientationCase{"Unknown", 0, Vector3f(1, 2, 3), 0.0f}),
    [](const testing::TestParamInfo<OrientationCase>& info) { return std::string(info.param.name); });

TEST_F(MotionHandlerTest, FrequencyZeroLeavesTheAccelerometerOff)
{
    m_Manager.UseSampleList({AccelerometerSample{1.0f, 0.0f, 0.0f, 1.0}});
    m_Manager.Start(0);
    EXPECT_FALSE(m_Manager.IsAccelerometerRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(0u, GetAccelerationState().GetEventCount());
}

// The last time stamp outlives a clear, so only the first sample of a
// process has no time delta: the samples play in a process of its own,
// started afresh rather than forked from this one.
TEST_F(MotionHandlerTest, SamplesOfOneFrameGatherAndTheFirstHasNoTimeDelta)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_IN_CHILD_PROCESS({
        m_Manager.UseSampleList({AccelerometerSample{1, 0, 0, 10.0}, AccelerometerSample{2, 0, 0, 10.5},
                                 AccelerometerSample{3, 0, 0, 10.75}});
        m_Manager.Start(kFrequency);
        ASSERT_TRUE(WaitForSamples(m_Manager, 3));
        const std::vector<AccelerationEvent> events = Events();
        m_Manager.Stop();
        ASSERT_EQ(3u, events.size());
        EXPECT_EQ(0.0f, events[0].deltaTime);
        EXPECT_FLOAT_EQ(0.5f, events[1].deltaTime);
        EXPECT_FLOAT_EQ(0.25f, events[2].deltaTime);
    });
}

TEST_F(MotionHandlerTest, ALongPauseKeepsTheListBounded)
{
    // Ten minutes of samples while no frame closes.
    std::vector<AccelerometerSample> samples;
    for (int i = 0; i < kFrequency * 600; ++i)
        samples.push_back(AccelerometerSample{static_cast<float>(i), 0, 0, 1.0 + i / double(kFrequency)});
    m_Manager.UseSampleList(samples);
    m_Manager.Start(kFrequency);
    ASSERT_TRUE(WaitForSamples(m_Manager, samples.size()));
    const std::vector<AccelerationEvent> events = Events();
    ASSERT_EQ(AccelerationState::kMaxEvents, events.size());
    EXPECT_EQ(samples.back().x, events.back().acceleration.x);
}

// The main thread closes frames and turns the view while the queue's thread
// samples: every sample lands whole in some frame's list.
TEST_F(MotionHandlerTest, FramesCloseAndTheViewTurnsWhileSamplesArrive)
{
    const int count = 20000;
    std::vector<AccelerometerSample> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back(AccelerometerSample{1.0f, 1.0f, 0.5f, 1.0 + i * 0.001});
    m_Manager.UseSampleList(samples);
    m_Manager.Start(kFrequency);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    size_t frames = 0;
    while (m_Manager.GetHandledSampleCount() < samples.size() && std::chrono::steady_clock::now() < deadline)
    {
        GetTouchBuffer().CloseFrame();
        PublishContentOrientation(1 + static_cast<int>(frames % 4));
        for (const AccelerationEvent& event : Events())
        {
            // Each orientation turns (1, 1) to a vector of length sqrt(2) with z kept.
            ASSERT_FLOAT_EQ(2.0f, event.acceleration.x * event.acceleration.x +
                                      event.acceleration.y * event.acceleration.y);
            ASSERT_EQ(0.5f, event.acceleration.z);
        }
        ++frames;
    }
    EXPECT_EQ(samples.size(), m_Manager.GetHandledSampleCount());
    EXPECT_LE(Events().size(), AccelerationState::kMaxEvents);
}
}  // namespace
