// The audio base's stored form: the behaviour's.
#include "Runtime/Audio/AudioBehaviour.h"

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

IMPLEMENT_OBJECT_TRANSFERS(AudioBehaviour)
