// Delivery of an animation event: the method the event names is called on
// every script of the receiving game object, with the event's argument that
// fits the method's parameter.
#pragma once

#include "Runtime/Animation/AnimationEvent.h"

class AnimationState;

namespace Moxel
{
class Component;
}

// Visits the scripts of the receiver's game object in component order and
// calls the event's method on each whose class (or a base) declares it,
// with immediate destruction refused for the call. A method of no
// parameter, or of one float, int, string, AnimationEvent, engine object or
// enumeration, is called; any other is not, and an error names it and its
// class. A method taking an AnimationEvent gets the record with the sending
// legacy state or the animator's information, whichever is given. A
// returned IEnumerator runs as a coroutine of its script. False when the
// game object is not active, then nothing is called.
bool InvokeAnimationEvent(const AnimationEvent& event, Moxel::Component& receiver,
                          AnimationState* legacySender = nullptr, const AnimatorStateInfo* stateInfo = nullptr,
                          const AnimatorClipInfo* clipInfo = nullptr);
