// The game clock's frame advance, fixed-step decisions and settings checks.
#include "Runtime/Player/TimeManager.h"

#include <cmath>

#include "Platform/Host/MonotonicClock.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Objects/DelayedCallClock.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Player/TimeManagerTransfer.h"

namespace
{
constexpr int kTimeManagerSlot = 7;
// Game time advances by this, times the scale, in the first measured frame after a reset or scene
// load.
constexpr float kNominalFrameStep = 0.02f;
constexpr double kSmallestFrameGap = 0.00001;
constexpr float kMinimumFixedTimestep = 0.0001f;
constexpr float kMaximumFixedTimestep = 10.0f;
constexpr float kMaximumTimeScale = 100.0f;

// Shared by the whole process and kept non-null: passing null to SetPlatformClock brings back the
// default.
TimeManager::PlatformClock g_PlatformClock = &GetTimeSinceStartup;

// A NaN fails both comparisons and so counts as invalid.
bool IsValidTimeScale(float scale) { return scale >= 0.0f && scale <= kMaximumTimeScale; }
}  // namespace

void TimeManager::SetPlatformClock(PlatformClock clock)
{
    g_PlatformClock = clock != nullptr ? clock : &GetTimeSinceStartup;
}

TimeManager::TimeManager(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_FixedTime.deltaTime = kDefaultFixedTimestep;
    m_FixedTime.smoothDeltaTime = kDefaultFixedTimestep;
    // Must follow the fixed step's assignment, because ResetTime divides by it.
    ResetTime(true);
}

double TimeManager::PlatformTime() const { return g_PlatformClock(); }

void TimeManager::AwakeFromLoad(int awakeMode)
{
    GlobalGameManager::AwakeFromLoad(awakeMode);
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
    // The inverse is not taken from the loaded data but worked out again from the step;
    // CheckConsistency keeps that step above zero.
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
}

// Stored settings may come from outside: a step that is not a finite number,
// or a time scale the setter would refuse, would defeat the caps below and
// let one frame demand unbounded fixed steps, so such values fall back to
// the defaults before the clamps.
void TimeManager::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    float& fixedStep = m_FixedTime.deltaTime;
    // Tested before the clamp, because fmax returns its other operand for a NaN and would turn it
    // into the smallest step.
    if (!std::isfinite(fixedStep))
        fixedStep = kDefaultFixedTimestep;
    if (!std::isfinite(m_MaximumTimestep))
        m_MaximumTimestep = kDefaultMaximumTimestep;
    if (!IsValidTimeScale(m_TimeScale))
        m_TimeScale = 1.0f;
    fixedStep = std::fmin(std::fmax(fixedStep, kMinimumFixedTimestep), kMaximumFixedTimestep);
    // Uses the clamped step, so a frame's cap is never shorter than one fixed step: a step of 0.5
    // lifts a maximum of 0.1 to 0.5.
    m_MaximumTimestep = std::fmax(m_MaximumTimestep, fixedStep);
}

void TimeManager::ResetTime(bool isPlaying)
{
    m_DynamicTime.time = m_DynamicTime.lastTime = 0;
    m_DynamicTime.deltaTime = isPlaying ? kNominalFrameStep : 0.0f;
    m_DynamicTime.invDeltaTime = isPlaying ? 1.0f / kNominalFrameStep : 0.0f;
    m_DynamicTime.smoothDeltaTime = m_DynamicTime.smoothingWeight = 0;

    m_FixedTime.time = m_FixedTime.lastTime = 0;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;

    m_ActiveTime = m_DynamicTime;
    m_FirstFrameAfterReset = m_UseFixedStepNextFrame = m_FirstFixedStepPending = true;
    m_FrameCount = m_RenderFrameCount = 0;
    m_ZeroTime = m_RealZeroTime = PlatformTime();
    m_Realtime = m_RealtimeDelta = m_LevelLoadOffset = 0;
}

void TimeManager::Update(float)
{
    MOXEL_ASSERT_MAIN_THREAD();
    ++m_FrameCount;
    ++m_RenderFrameCount;

    // Read once, so the real-time and game-time values of this frame belong to the same instant.
    const double now = PlatformTime();
    const double realtime = now - m_RealZeroTime;
    m_RealtimeDelta = realtime - m_Realtime;
    m_Realtime = realtime;

    if (m_FirstFrameAfterReset)
    {
        m_FirstFrameAfterReset = false;
        // Only the counters and real time move in this frame. m_UseFixedStepNextFrame stays set,
        // so the next Update takes the nominal step.
        return;
    }

    const double oldTime = m_DynamicTime.time;
    const bool nominalStep = m_UseFixedStepNextFrame;
    double newTime;
    if (nominalStep)
    {
        newTime = oldTime + kNominalFrameStep * m_TimeScale;
    }
    else
    {
        const double gameNow = now - m_ZeroTime;
        const double gap = gameNow - oldTime;
        // The cap applies before the scale: with a maximum of 0.1, a gap of 0.5 advances time by
        // 0.1 at scale 1 and by 0.2 at scale 2. A tiny or negative gap counts as the smallest one,
        // so time never runs backwards.
        if (gap > m_MaximumTimestep)
            newTime = oldTime + m_MaximumTimestep * m_TimeScale;
        else if (gap < kSmallestFrameGap)
            newTime = oldTime + m_TimeScale * static_cast<float>(kSmallestFrameGap);
        else if (std::fabs(m_TimeScale - 1.0f) <= 0.000001f)
            newTime = gameNow;  // unscaled time follows the platform clock exactly
        else
            newTime = oldTime + m_TimeScale * static_cast<float>(gap);
    }

    m_DynamicTime.lastTime = oldTime;
    m_DynamicTime.time = newTime;
    m_DynamicTime.deltaTime = static_cast<float>(newTime - oldTime);
    // At a time scale of 0 the delta is 0, and the inverse becomes 1 instead of infinity.
    m_DynamicTime.invDeltaTime =
        m_DynamicTime.deltaTime > kSmallestFrameGap ? 1.0f / m_DynamicTime.deltaTime : 1.0f;

    // After a reset the weight is 0, so the first smoothed value is the frame delta.
    float& weight = m_DynamicTime.smoothingWeight;
    // From 0 the weight goes 0.2, 0.36, 0.488 and on towards 1, so the newest delta's share falls
    // from 1 through about 0.56 and 0.41 towards 0.2.
    weight = weight * 0.8f + 0.2f;
    const float share = 0.2f / weight;
    m_DynamicTime.smoothDeltaTime = (1.0f - share) * m_DynamicTime.smoothDeltaTime + share * m_DynamicTime.deltaTime;

    m_ActiveTime = m_DynamicTime;
    // Moves the zero point so that the next gap counts from now, even if this frame was capped or
    // scaled. With now = 100 and newTime = 40 it becomes 60; an Update at 100.016 then sees a gap
    // of 0.016.
    m_ZeroTime = now - newTime;

    if (nominalStep)
    {
        m_UseFixedStepNextFrame = false;
        // Makes the next measured delta replace the nominal step in the smoothed value instead of
        // blending with it.
        weight = 0;
    }
}

// Meant to be called until it returns false, one fixed step per call. After a reset, with a step
// of 0.25 and frame time 0.6, it gives steps at 0, 0.25 and 0.5, then stops because 0.75 is past
// the frame.
bool TimeManager::StepFixedTime()
{
    const double next = m_FixedTime.time + m_FixedTime.deltaTime;
    if (next > m_DynamicTime.time)
    {
        // The first step after a reset runs even if the frame time has not reached it, and leaves
        // the fixed time where it is.
        if (!m_FirstFixedStepPending)
        {
            // Gives the active clock back to the frame once the fixed steps are done.
            m_ActiveTime = m_DynamicTime;
            m_InFixedStep = false;
            return false;
        }
        m_FixedTime.lastTime = m_FixedTime.time;
    }
    else
    {
        m_FixedTime.lastTime = m_FixedTime.time;
        if (!m_FirstFixedStepPending)
            m_FixedTime.time = next;
    }
    m_ActiveTime = m_FixedTime;
    m_InFixedStep = true;
    m_FirstFixedStepPending = false;
    return true;
}

void TimeManager::DidLoadScene()
{
    // Added to the frame time, this gives the time since the scene loaded, which is 0 at this
    // moment.
    m_LevelLoadOffset = -m_DynamicTime.time;
    // The next Update leaves game time alone and the one after takes the nominal step, so the time
    // spent loading does not enter the game clock.
    m_FirstFrameAfterReset = true;
    m_UseFixedStepNextFrame = true;
}

void TimeManager::SetTimeScale(float scale)
{
    if (!IsValidTimeScale(scale))
    {
        LogError("Time.timeScale is out of range. Needs to be between 0 and 100.");
        return;
    }
    m_TimeScale = scale;
}

// Reads the clock at the call, so it moves on within a frame, unlike m_Realtime, which Update
// sets.
double TimeManager::GetRealtime() const { return PlatformTime() - m_RealZeroTime; }

// Needs the manager to be in its slot; the pointer form below lets a caller test for null.
TimeManager& GetTimeManager() { return *GetTimeManagerPtr(); }

TimeManager* GetTimeManagerPtr() { return static_cast<TimeManager*>(GetManagerFromContext(kTimeManagerSlot)); }

IMPLEMENT_OBJECT_TRANSFERS(TimeManager)

namespace
{
DelayedCallClocks ReadTimeManagerClocks(const Object& manager)
{
    const TimeManager& time = static_cast<const TimeManager&>(manager);
    DelayedCallClocks clocks;
    clocks.fixedStepTime = time.GetFixedTime().time;
    clocks.frameTime = time.GetDynamicTime().time;
    clocks.activeTime = time.GetActiveTime().time;
    clocks.frameCount = time.GetFrameCount();
    return clocks;
}
}  // namespace

void TimeManager::InitializeClass() { SetDelayedCallClockReader(&ReadTimeManagerClocks); }

void TimeManager::CleanupClass() { SetDelayedCallClockReader(nullptr); }
