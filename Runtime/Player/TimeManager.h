// TimeManager: the global manager that owns the game clock. Once per frame
// it turns the platform clock into a scaled, capped, smoothed frame delta,
// and the player loop asks it step by step whether a fixed-rate step is due.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Objects/GameManager.h"

struct TimeRecord
{
    double time = 0;
    double lastTime = 0;
    float deltaTime = 0;
    float smoothDeltaTime = 0;
    float smoothingWeight = 0;
    float invDeltaTime = 0;
};

class TimeManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(TimeManager, GlobalGameManager, 5, false)
public:
    static constexpr float kDefaultFixedTimestep = 0.02f;
    static constexpr float kDefaultMaximumTimestep = 1.0f / 3.0f;

    // Seconds from a monotonic clock; tests put their own in place.
    using PlatformClock = double (*)();
    static void SetPlatformClock(PlatformClock clock);

    TimeManager(MemLabelIdentifier label, ObjectCreationMode mode);

    // Class callbacks: delayed calls read their clocks from this manager.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;

    // The per-frame advance; the target frame rate is not used.
    virtual void Update(float targetFrameRate);

    // True when one fixed step is to run now; it then makes the fixed clock
    // the active one.
    bool StepFixedTime();
    void ResetTime(bool isPlaying);
    void DidLoadScene();
    void SetPauseTransition() { m_UseFixedStepNextFrame = true; }
    // Accepted within [0, 100].
    void SetTimeScale(float scale);
    // Platform seconds since the last reset.
    double GetRealtime() const;

    const TimeRecord& GetFixedTime() const { return m_FixedTime; }
    const TimeRecord& GetDynamicTime() const { return m_DynamicTime; }
    const TimeRecord& GetActiveTime() const { return m_ActiveTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    void SetFixedDeltaTime(float step) { m_FixedTime.deltaTime = step; }
    float GetMaximumTimestep() const { return m_MaximumTimestep; }
    void SetMaximumTimestep(float step) { m_MaximumTimestep = step; }
    float GetTimeScale() const { return m_TimeScale; }
    int32_t GetFrameCount() const { return m_FrameCount; }
    int32_t GetRenderFrameCount() const { return m_RenderFrameCount; }
    bool IsInFixedStep() const { return m_InFixedStep; }
    double GetTimeSinceSceneLoad() const { return m_ActiveTime.time + m_LevelLoadOffset; }
    double GetUnscaledTime() const { return m_Realtime; }
    double GetUnscaledDeltaTime() const { return m_RealtimeDelta; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The frame rate vertical sync implies (0 when it is off), written by the player loop every frame.
    int32_t vSyncFrameRate = -1;

private:
    double PlatformTime() const;

    TimeRecord m_FixedTime;
    TimeRecord m_DynamicTime;
    TimeRecord m_ActiveTime;
    bool m_FirstFrameAfterReset = true;
    bool m_UseFixedStepNextFrame = true;
    bool m_FirstFixedStepPending = true;
    int32_t m_FrameCount = 0;
    int32_t m_RenderFrameCount = 0;
    double m_ZeroTime = 0;
    double m_RealZeroTime = 0;
    double m_LevelLoadOffset = 0;
    double m_Realtime = 0;
    double m_RealtimeDelta = 0;
    bool m_InFixedStep = false;
    float m_TimeScale = 1.0f;
    float m_MaximumTimestep = kDefaultMaximumTimestep;
};

// The manager in global-manager slot 7; only once the global managers exist.
TimeManager& GetTimeManager();
// The same, null before the global managers are loaded.
TimeManager* GetTimeManagerPtr();
