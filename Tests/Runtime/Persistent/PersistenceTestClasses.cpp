// The persistence test classes' behaviour and registration.
#include "PersistenceTestClasses.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"

std::vector<int32_t>& RecordWakeLog()
{
    static std::vector<int32_t> log;
    return log;
}

void StoredRecord::AwakeFromLoad(int awakeMode)
{
    Object::AwakeFromLoad(awakeMode);
    RecordWakeLog().push_back(GetInstanceID());
}

void RegisterPersistenceTestClasses()
{
    RegisterClassCallbacksOf<StoredRecord>();
    RegisterClassCallbacksOf<StoredManager>();
    RegisterClassCallbacksOf<TestRigidbody2D>();
    RegisterClassCallbacksOf<TestCircleCollider2D>();
    RegisterClassCallbacksOf<TestAnimator>();
}

IMPLEMENT_OBJECT_TRANSFERS(StoredRecord)
IMPLEMENT_OBJECT_TRANSFERS(StoredManager)
IMPLEMENT_OBJECT_TRANSFERS(TestRigidbody2D)
IMPLEMENT_OBJECT_TRANSFERS(TestCollider2D)
IMPLEMENT_OBJECT_TRANSFERS(TestCircleCollider2D)
IMPLEMENT_OBJECT_TRANSFERS(TestAnimator)
