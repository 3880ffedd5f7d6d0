// A stand-in of the rigid body (class 54, exact) that the audio components
// look for up their hierarchy; the velocities come from a test's IPhysics.
#pragma once

#include "Runtime/Objects/Component.h"

class AudioTestBody : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(AudioTestBody, Moxel::Component, 54, false)
public:
    AudioTestBody(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};
