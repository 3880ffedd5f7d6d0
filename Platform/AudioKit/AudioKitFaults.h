// Failures the kit can be told to produce: the n-th coming call of a kind
// answers a given result instead of doing its work. Tests of the code above
// the kit use it to reach every failure path of the real kit.
#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

enum class FMOD_KITCALL : int
{
    System_Create,
    System_getNumDrivers,
    System_getDriverCaps,
    System_setDriver,
    System_setOutput,
    System_setSpeakerMode,
    System_getDSPBufferSize,
    System_setDSPBufferSize,
    System_getSoftwareFormat,
    System_setSoftwareFormat,
    System_init,
    System_setStreamBufferSize,
    System_setCallback,
    System_set3DRolloffCallback,
    System_getMasterChannelGroup,
    System_createChannelGroup,
    System_createDSP,
    System_createSound,
    ChannelGroup_addGroup,
    ChannelGroup_addDSP,
    ChannelGroup_getDSPHead,
    DSP_getInput,
    DSP_getOutput,
    DSP_getNumInputs,
    DSP_getUserData,
    DSP_setBypass,
    System_playSound,
    System_playDSP,
    Channel_setPosition,
    Sound_getOpenState,
    Count
};

// The nth call of that kind from now on (1: the next one) answers result.
// Several failures of one kind may be pending.
void FMOD_FailCall(FMOD_KITCALL call, int nth, FMOD_RESULT result);
// Forgets every pending failure.
void FMOD_ClearFailures();
// While held, non-blocking opens stay FMOD_OPENSTATE_LOADING: System::update
// finishes none of them.
void FMOD_HoldLoads(bool hold);
bool FMOD_LoadsHeld();
// Counts one call of the kind; FMOD_OK unless a failure was due.
FMOD_RESULT FMOD_TakeFailure(FMOD_KITCALL call);
