// The animation module's internal calls, which its descriptor registers.
#pragma once

#include <span>
#include <vector>

#include "Runtime/Numerics/Keyframe.h"

// Internal calls of the legacy animation API: Animation (play, cross-fade,
// queue, states by name and index, stop, sample), AnimationState (time,
// speed, length, name, wrap mode) and AnimationCurve's native curve.
void RegisterAnimationBindings();

// Internal calls of Animator: the name hash, trigger parameters by name and
// the runtime controller.
void RegisterAnimatorBindings();

// The keys a script gives a curve, as the curve keeps them: sorted by time,
// keys of equal time in their given order; a key whose time is NaN cannot
// be ordered and is left out (with a logged error).
std::vector<Keyframe> SortScriptCurveKeys(std::span<const Keyframe> keys);
