// The animation module's internal calls, which its descriptor registers.
#pragma once

// Internal calls of the legacy animation API: Animation (play, cross-fade,
// queue, states by name and index, stop, sample), AnimationState (time,
// speed, length, name, wrap mode) and AnimationCurve's native curve.
void RegisterAnimationBindings();

// Internal calls of Animator: the name hash, trigger parameters by name and
// the runtime controller.
void RegisterAnimatorBindings();
