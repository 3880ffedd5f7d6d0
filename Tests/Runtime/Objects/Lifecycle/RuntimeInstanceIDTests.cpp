// The run-time instance IDs from program start, and after the reserved range
// is skipped once the global managers are loaded.
#include <gtest/gtest.h>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectTransfers.h"

namespace
{
class CountedObject : public Object
{
    DECLARE_OBJECT_CLASS(CountedObject, Object, 280, false)
public:
    CountedObject(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}
};
IMPLEMENT_OBJECT_TRANSFERS(CountedObject)

int32_t ProduceAndDestroy()
{
    Object* object = ProduceObject<CountedObject>();
    const int32_t id = object->GetInstanceID();
    DestroySingleObject(object);
    return id;
}
}  // namespace

TEST(RuntimeInstanceIDs, StartAtMinusTwelveAndSkipToMinusTenThousandAndTwo)
{
    RegisterClassCallbacksOf<CountedObject>();
    Object::RunClassRegistration();

    EXPECT_EQ(-12, ProduceAndDestroy());
    EXPECT_EQ(-14, ProduceAndDestroy());
    EXPECT_EQ(-16, ProduceAndDestroy());

    Object::SkipReservedInstanceIDs();
    EXPECT_EQ(-10002, ProduceAndDestroy());
    // Already below the reserved range: the counter is kept.
    Object::SkipReservedInstanceIDs();
    EXPECT_EQ(-10004, ProduceAndDestroy());

    Object::RunCleanupCallbacks();
}
