// FixedJoint: locks its body to the connected body (or the world) in the
// relative pose they have when the joint is created, through the kit's
// fixed joint. It stores no anchor or axes.
#pragma once

#include "Runtime/Physics/Joint.h"

class FixedJoint : public Joint
{
    DECLARE_OBJECT_CLASS(FixedJoint, Joint, 138, false)
public:
    FixedJoint(MemLabelIdentifier label, ObjectCreationMode mode) : Joint(label, mode) {}

    void Create() override;
    void Reset() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};
