// IgnoreTimeScale: the base of the toolkit components that keep moving
// while the game's time scale is 0. It measures the real time between two
// of its own measurements in whole milliseconds, carrying the part below a
// millisecond into the next one and never reporting more than a second.
#pragma once

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class IgnoreTimeScale : public MonoBehaviour
{
public:
    // The longest step one measurement reports, in seconds.
    static constexpr float kLongestStep = 1.0f;

    // The step the last measurement reported.
    float realTimeDelta() const { return mTimeDelta; }

    // Restarts the measurement: time spent disabled is never reported.
    virtual void OnEnable();

protected:
    // One measurement; derived components take exactly one a frame.
    float UpdateRealTimeDelta();
    // The real time the last measurement (or OnEnable) read, so that a
    // component need not ask the clock again in the same step.
    float measuredAt() const { return mTimeStart; }

private:
    OSTRAC_REGISTRATION_ACCESS;

    float mTimeStart = 0.0f;
    float mTimeDelta = 0.0f;
    // Measured but not yet reported; may be slightly negative after a round-up.
    float mActual = 0.0f;
    bool mTimeStarted = false;
};
}  // namespace toolkit
