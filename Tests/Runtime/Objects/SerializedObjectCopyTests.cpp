// Serialized copies and the collection of followed references.
#include <gtest/gtest.h>

#include "Tests/Support/LogCapture.h"
#include <memory>

#include "ObjectTestClasses.h"
#include "ReferencingTestClasses.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/SerializedObjectCopy.h"

namespace
{
class SerializedObjectCopy : public testing::Test
{
protected:
    LinkedAsset& MakeAsset(int32_t value)
    {
        LinkedAsset* asset = ProduceObject<LinkedAsset>();
        asset->value = value;
        m_Objects.emplace_back(std::make_unique<ScopedObject>(asset));
        return *asset;
    }

    std::vector<std::unique_ptr<ScopedObject>> m_Objects;
};
}  // namespace

TEST_F(SerializedObjectCopy, ACopyCarriesTheStateAndReferences)
{
    LinkedAsset& source = MakeAsset(5);
    LinkedAsset& destination = MakeAsset(0);
    source.unfollowed = PPtr<Object>(source.GetInstanceID());
    CopySerializedObject(source, destination);
    EXPECT_EQ(destination.value, 5);
    EXPECT_EQ(destination.unfollowed.GetInstanceID(), source.GetInstanceID());
}

TEST_F(SerializedObjectCopy, DifferentClassesAreRefusedAndTheDestinationKept)
{
    LinkedAsset& source = MakeAsset(5);
    TestObject* other = ProduceObject<TestObject>();
    ScopedObject keep(other);
    LogCapture log;
    CopySerializedObject(source, *other);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Source and Destination Types do not match"});
}

TEST_F(SerializedObjectCopy, ABufferRoundTripAndATruncatedRead)
{
    LinkedAsset& source = MakeAsset(9);
    DynamicArray<uint8_t> buffer(kMemTempAllocId);
    buffer.push_back(1);
    WriteObjectToBuffer(source, buffer, 0);
    EXPECT_EQ(buffer.size(), 28u);  // two 12-byte references and an int
    LinkedAsset& destination = MakeAsset(0);
    ReadObjectFromBuffer(destination, buffer, 0);
    EXPECT_EQ(destination.value, 9);

    buffer.resize_uninitialized(20);
    LogCapture log;
    ReadObjectFromBuffer(destination, buffer, 0);
    ASSERT_FALSE(log.Messages().empty());
    EXPECT_EQ(log.Messages().back(), "Error while reading serialized data.");
}

TEST_F(SerializedObjectCopy, CollectionFollowsOnlyMarkedReferencesAndEndsOnCycles)
{
    LinkedAsset& first = MakeAsset(1);
    LinkedAsset& second = MakeAsset(2);
    LinkedAsset& notFollowed = MakeAsset(3);
    first.followed = PPtr<Object>(second.GetInstanceID());
    second.followed = PPtr<Object>(first.GetInstanceID());
    first.unfollowed = PPtr<Object>(notFollowed.GetInstanceID());
    second.unfollowed = PPtr<Object>(-123456);  // an object that does not exist

    InstanceIDSet collected;
    CollectReferencedObjects(first, collected);
    EXPECT_EQ(collected, (InstanceIDSet{first.GetInstanceID(), second.GetInstanceID()}));

    notFollowed.followed = PPtr<Object>(-123456);
    InstanceIDSet alone;
    CollectReferencedObjects(notFollowed, alone);
    EXPECT_EQ(alone, InstanceIDSet{notFollowed.GetInstanceID()});
}
