// A component of the rigid body's class ID for the networking tests, whose
// state a recording physics module keeps per object: what a view observing
// a body reads and applies goes through IPhysics alone.
#pragma once

#include <map>

#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Objects/Component.h"
#include "Tests/Support/PhysicsStandIn.h"

class BodyStandIn : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(BodyStandIn, Moxel::Component, 54, false)
public:
    BodyStandIn(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
};

class RecordingBodyPhysics : public PhysicsStandIn
{
public:
    void SetRigidbodyState(Object& body, const RigidbodyState& state) override
    {
        states[body.GetInstanceID()] = state;
        ++applied[body.GetInstanceID()];
    }
    void GetRigidbodyState(Object& body, RigidbodyState& state) override { state = states[body.GetInstanceID()]; }

    std::map<int32_t, RigidbodyState> states;
    std::map<int32_t, int> applied;
};
