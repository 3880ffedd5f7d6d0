// The engine's component rules: which classes need other components on the
// same game object, which exclude each other and which may appear more than
// once. Built from the registered classes on the first query (main thread).
#pragma once

#include "Runtime/Objects/Object.h"

namespace Moxel
{
class Component;
class GameObject;
}  // namespace Moxel

// Sorted class IDs; empty for classes without rules and for unknown IDs.
const ClassIDList& GetComponentRequirements(int classID);
const ClassIDList& GetComponentConflicts(int classID);
// Only the exact class counts; derived classes are not covered.
bool DoesComponentAllowMultipleInclusion(int classID);

// The first component of the game object, in component order, whose class
// derives from a class the given class conflicts with; null when none.
Moxel::Component* FindConflictingComponent(const Moxel::GameObject& gameObject, int classID);
