// The stored form of an animation event: its seven fields in declaration
// order, strings padded to 4, the object argument as a reference.
#pragma once

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/SerializeTraits.h"

template <class TransferFunction> void AnimationEvent::Transfer(TransferFunction& transfer)
{
    TRANSFER(time);
    TRANSFER(functionName);
    TRANSFER(data);
    TRANSFER(objectReferenceParameter);
    TRANSFER(floatParameter);
    TRANSFER(intParameter);
    TRANSFER(messageOptions);
}
