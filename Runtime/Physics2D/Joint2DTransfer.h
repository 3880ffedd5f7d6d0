// The serialized forms of Joint2D (the behaviour's fields, the
// collide-connected switch and the connected body) and AnchoredJoint2D (then
// the two anchors), for the joint kinds' transfers.
#pragma once

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void Joint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_EnableCollision);
    transfer.Align();
    TRANSFER(m_ConnectedRigidBody);
}

template <class TransferFunction>
void AnchoredJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Anchor);
    TRANSFER(m_ConnectedAnchor);
}
