#include "Managed/Toolkit/Controls/IgnoreTimeScale.h"

#include <algorithm>
#include <cmath>

namespace toolkit
{
namespace
{
constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr float kSecondsPerMillisecond = 0.001f;
}  // namespace

void IgnoreTimeScale::OnEnable()
{
    mTimeStarted = true;
    mTimeDelta = 0.0f;
    mTimeStart = Time::realtimeSinceStartup();
}

float IgnoreTimeScale::UpdateRealTimeDelta()
{
    const float now = Time::realtimeSinceStartup();
    if (!mTimeStarted)
    {
        mTimeStarted = true;
        mTimeStart = now;
        mTimeDelta = 0.0f;
        return 0.0f;
    }
    // A clock that runs backwards counts as no time.
    mActual += std::max(0.0f, now - mTimeStart);
    mTimeDelta = std::round(mActual * kMillisecondsPerSecond) * kSecondsPerMillisecond;
    mActual -= mTimeDelta;
    // Cut after the carry, so a stall's excess is dropped rather than reported later.
    mTimeDelta = std::min(mTimeDelta, kLongestStep);
    mTimeStart = now;
    return mTimeDelta;
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::IgnoreTimeScale, MoxelEngine::MonoBehaviour) {}
