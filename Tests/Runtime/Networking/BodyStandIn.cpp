#include "Tests/Runtime/Networking/BodyStandIn.h"

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"

IMPLEMENT_OBJECT_TRANSFERS(BodyStandIn)
IMPLEMENT_OBJECT_TRANSFERS(AnimationStandIn)
