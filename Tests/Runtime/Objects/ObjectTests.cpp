// Object's flag word and its event list.
#include <gtest/gtest.h>

#include <vector>

#include "ObjectTestClasses.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectTransfers.h"

namespace
{
// Checks two parts of Object: the word that packs memory label, class ID, hide flags and the
// persistent bit, and the list of event callbacks. The flag tests fill fields to their limits and
// read the neighbours back, since a wrong mask would show there. HighestClass supplies the class
// ID 302 and is constructed directly. The event tests collect codes in an EventLog that the
// callbacks reach through their user data.
class HighestClass : public Object
{
    DECLARE_OBJECT_CLASS(HighestClass, Object, 302, false)
public:
    HighestClass() : Object(kMemBaseObjectId, kCreateAndRegister) {}
};
IMPLEMENT_OBJECT_TRANSFERS(HighestClass)
}  // namespace

TEST(Object, FlagWordFieldsAreIndependent)
{
    // The label 0xFFF is twelve set bits, so a neighbouring write that spilled into it and cleared
    // a bit would be noticed.
    ScopedObject holder(ProduceObject<DerivedTestObject>(0, 0xFFF));
    Object& object = *holder.object;
    EXPECT_EQ(0xFFF, object.GetMemoryLabel());
    EXPECT_EQ(DerivedTestObject::kClassID, object.GetCachedClassID());
    EXPECT_EQ(0u, object.GetHideFlags());
    EXPECT_FALSE(object.IsPersistent());

    object.SetHideFlags(0xFFFFFFFF);  // only the low six bits are kept
    object.SetIsPersistent(true);
    EXPECT_EQ(0x3Fu, object.GetHideFlags());
    EXPECT_TRUE(object.IsPersistent());
    EXPECT_EQ(0xFFF, object.GetMemoryLabel());
    EXPECT_EQ(DerivedTestObject::kClassID, object.GetCachedClassID());

    // 0x40 lies just above the six bits: 0x45 & 0x3F leaves 0x05. The earlier 0x3F must vanish as
    // well, since the setter replaces the flags.
    object.SetHideFlags(0x40 | 0x05);
    object.SetIsPersistent(false);
    EXPECT_EQ(0x05u, object.GetHideFlags());
    EXPECT_FALSE(object.IsPersistent());
    EXPECT_EQ(0xFFF, object.GetMemoryLabel());
    EXPECT_EQ(DerivedTestObject::kClassID, object.GetCachedClassID());
}

TEST(Object, TheHighestClassIDFitsTheFlagWord)
{
    HighestClass object;
    // The object does not come from Produce, so the test caches the ID itself. 302 lies between
    // 256 and 511 and needs nine bits.
    object.CacheClassID();
    object.SetHideFlags(0x3F);
    EXPECT_EQ(302, object.GetCachedClassID());
    EXPECT_EQ(0x3Fu, object.GetHideFlags());
}

namespace
{
struct EventLog
{
    std::vector<int> calls;
};

void RecordEvent(void* userData, Object*, int code) { static_cast<EventLog*>(userData)->calls.push_back(code); }

void RemoveSelf(void* userData, Object* object, int code)
{
    // The pair must match the one that was added. The log belongs to the test, so it can still be
    // written after the node is gone; the negated code tells this callback's entries from
    // RecordEvent's.
    object->RemoveEvent(&RemoveSelf, userData);
    static_cast<EventLog*>(userData)->calls.push_back(-code);
}
}  // namespace

TEST(Object, EventPairsAreRemovedOneNodeAtATime)
{
    EventLog log;  // outlives the object, whose destruction still reports
    ScopedObject holder(ProduceObject<TestObject>());
    Object& object = *holder.object;
    object.InvokeEvent(1);  // empty list: nothing

    object.AddEvent(&RecordEvent, &log);
    // The same pair a second time makes a second node, so one event with code 7 is recorded twice.
    object.AddEvent(&RecordEvent, &log);
    EXPECT_TRUE(object.ContainsEvent(&RecordEvent, &log));
    EXPECT_FALSE(object.ContainsEvent(&RemoveSelf, &log));
    object.InvokeEvent(7);
    EXPECT_EQ((std::vector<int>{7, 7}), log.calls);

    object.RemoveEvent(&RecordEvent, &log);
    EXPECT_TRUE(object.ContainsEvent(&RecordEvent, &log));
    object.RemoveEvent(&RecordEvent, &log);
    EXPECT_FALSE(object.ContainsEvent(&RecordEvent, &log));
    object.RemoveEvent(&RecordEvent, &log);  // no match: nothing
}

TEST(Object, ACallbackMayRemoveItsOwnNodeDuringTheWalk)
{
    EventLog log;  // outlives the object, whose destruction still reports
    ScopedObject holder(ProduceObject<TestObject>());
    Object& object = *holder.object;
    object.AddEvent(&RecordEvent, &log);
    object.AddEvent(&RemoveSelf, &log);  // first in the list
    // New nodes go to the front, so RemoveSelf runs first and records -3. The walk must survive
    // the loss of the node it is on and still reach RecordEvent, which adds 3.
    object.InvokeEvent(3);
    EXPECT_EQ((std::vector<int>{-3, 3}), log.calls);
    EXPECT_FALSE(object.ContainsEvent(&RemoveSelf, &log));
    EXPECT_TRUE(object.ContainsEvent(&RecordEvent, &log));
}
