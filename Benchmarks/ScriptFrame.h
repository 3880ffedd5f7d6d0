// One frame of the script benchmarks' player loop, once their clock moved
// on: the time manager's update, the frame's first delayed calls (Start
// among them), every behaviour's Update and the frame's delayed calls.
#pragma once

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Player/TimeManager.h"

inline void RunScriptFrame(TimeManager& time, DelayedCallManager& calls)
{
    time.Update(60.0f);
    calls.Update(kRunAtFrameStart);
    GetBehaviourManager()->Tick();
    calls.Update(kRunInFrame);
}
