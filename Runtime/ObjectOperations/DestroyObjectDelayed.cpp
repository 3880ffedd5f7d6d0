// The delayed destruction call.
#include "Runtime/ObjectOperations/DestroyObjectDelayed.h"

#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/DelayedCallManager.h"

namespace
{
// Queues the destruction under the object's instance ID and, once the call comes due, runs it
// through the checked destruction with the component dependency check on.
void DestroyWhenDue(Object* object, void*) { DestroyObjectWithChecks(object, false); }
}  // namespace

void DestroyObjectDelayed(Object* object, float delay)
{
    CallDelayed(&DestroyWhenDue, object != nullptr ? object->GetInstanceID() : 0, nullptr, nullptr,
                kRunInFixedStep | kRunInFrame | kCallOnClear, delay, 0.0f);
}
