// The Animation components that are enabled on active game objects, which
// the frame advances together. A component joins and leaves as it becomes
// active and inactive (Behaviour's manager membership).
#pragma once

class Animation;

void AddToAnimationManager(Animation& animation);
// Nothing for a component that is not a member.
void RemoveFromAnimationManager(Animation& animation);
// Every member by deltaTime seconds, in the order they joined.
void UpdateAnimationManager(float deltaTime);
