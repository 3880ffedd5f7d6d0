// The two update lists of the legacy Animation components that can animate:
// components that animate physics are advanced in the fixed step, all
// others once per frame. A component is in at most one list.
#pragma once

class Animation;

// Moves the component to the physics or the normal list (to its end).
void AddToAnimationManager(Animation& animation, bool physics);
// Nothing for a component that is in no list.
void RemoveFromAnimationManager(Animation& animation);
// Every member of the physics or the normal list in order, to the time.
// Members may leave (and join) while the list is walked.
void UpdateAnimationManager(bool physics, double time);
