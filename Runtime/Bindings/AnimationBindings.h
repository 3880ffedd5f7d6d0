// Internal calls of the legacy animation API: Animation (play, cross-fade,
// queue, states by name and index, stop, sample), AnimationState (time,
// speed, length, name, wrap mode) and AnimationCurve's native curve.
#pragma once

void RegisterAnimationBindings();
