// Adding a component of a class to a game object: production, attachment,
// defaults, transform repair and wake-up. The player's checked form (required
// and conflicting components) calls this as its creation step.
#pragma once

#include "Runtime/Memory/TempString.h"

namespace Moxel
{
class Component;
class GameObject;
}  // namespace Moxel

// Runs between attaching the component and giving it its defaults: a
// script component gets its script there.
struct ComponentSetUp
{
    void (*run)(Moxel::Component& component, const void* context);
    const void* context;
};

// Null, with the reason in the error text when one is given, when the class
// cannot be produced as a component or a second Transform is asked for;
// null too when the set-up destroyed the component.
Moxel::Component* AddComponentToGameObject(Moxel::GameObject& gameObject, int classID, TempString* error,
                                           const ComponentSetUp* setUp = nullptr);
