// Every class the class lists register, placeholders included, through all
// the engine's reading kinds: a reset object is written, its type tree
// generated, and the bytes read back by the binary read, by the byte-swapped
// read of a swapped write and by the converting read; each copy writes the
// same bytes again, and the tree describes exactly the written bytes. A class
// added to a list is covered without a line here.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "ObjectTestClasses.h"
#include "ObjectTransferRunner.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ObjectTypeTree.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/Writer/StoredByteOrder.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The object model's own classes, then every entry of every list.
std::vector<int> RegisteredClassIDs()
{
    std::vector<int> classIDs = {Moxel::GameObject::kClassID, Moxel::Component::kClassID,  LevelGameManager::kClassID,
                                 Transform::kClassID,         GlobalGameManager::kClassID, Behaviour::kClassID,
                                 GameManager::kClassID,       EditorExtension::kClassID};
    int count = 0;
    const ClassList* modules = GetModuleClassLists(count);
    for (int list = 0; list < count; ++list)
    {
        for (int i = 0; i < modules[list].count; ++i)
            classIDs.push_back(modules[list].entries[i].classID);
    }
    return classIDs;
}

std::vector<uint8_t> WriteObject(Object& object)
{
    return WriteStoredWith([&](BinaryWriteTransfer& transfer) { object.VirtualTransferWrite(transfer); });
}

template <class Reader>
void ReadObject(Object& object, const std::vector<uint8_t>& stored, uint32_t flags)
{
    Reader transfer(flags, kMemBaseObjectId);
    StoredWindow window(stored);
    window.Attach(transfer);
    if constexpr (std::is_same_v<Reader, SwappedBinaryReadTransfer>)
        object.VirtualTransferSwappedRead(transfer);
    else
        object.VirtualTransferRead(transfer);
    EXPECT_FALSE(transfer.GetCachedReader().IsOutOfBounds());
    EXPECT_TRUE(window.Detach(transfer));
}

void ReadObjectConverting(Object& object, const TypeTree& tree, const std::vector<uint8_t>& stored)
{
    ConvertingReadTransfer transfer(tree.Root(), 0, kNoTransferInstructionFlags, kMemBaseObjectId);
    StoredWindow window(stored);
    window.Attach(transfer);
    object.VirtualTransferConvertingRead(transfer);
    EXPECT_FALSE(transfer.GetCachedReader().IsOutOfBounds());
    window.Detach(transfer);
}

// Classes whose read completes a reset object: the tag manager rebuilds its
// built-in layer names, which a reset one lacks, and takes only the user
// layers from the data.
const int kReadsCompleteAResetObject[] = {TagManager::kClassID};

Object& ProduceReset(int classID)
{
    Object* object = Object::Produce(classID, 0, kMemBaseObjectId, kCreateAndRegister);
    object->Reset();
    return *object;
}

class ClassListRoundTrip : public testing::TestWithParam<int>
{
};
}  // namespace

TEST_P(ClassListRoundTrip, EveryReadGivesBackTheWrittenBytes)
{
    const int classID = GetParam();
    const ClassInfo* info = Object::ClassIDToClassInfo(classID);
    ASSERT_NE(nullptr, info);
    if (info->isAbstract)
    {
        EXPECT_EQ(nullptr, Object::Produce(classID, 0, kMemBaseObjectId, kCreateAndRegister));
        return;
    }
    LogCapture log;
    ScopedObject source(&ProduceReset(classID));
    if (std::find(std::begin(kReadsCompleteAResetObject), std::end(kReadsCompleteAResetObject), classID) !=
        std::end(kReadsCompleteAResetObject))
        ReadObject<BinaryReadTransfer>(*source.object, WriteObject(*source.object), kNoTransferInstructionFlags);
    const std::vector<uint8_t> written = WriteObject(*source.object);
    TypeTree tree;
    GenerateTypeTree(*source.object, tree, kNoTransferInstructionFlags);
    ASSERT_FALSE(tree.Root().IsNull());
    const TypeTreeNode& root = tree.Root().GetNode();
    if (root.m_ByteSize >= 0 && !HasMetaFlag(root.m_MetaFlag, kMetaAnyChildAligns))
    {
        EXPECT_EQ(static_cast<size_t>(root.m_ByteSize), written.size());
    }

    std::vector<uint8_t> swapped = written;
    size_t described = 0;
    EXPECT_TRUE(ReverseStoredByteOrder(tree.Root(), swapped.data(), swapped.size(), &described));
    EXPECT_EQ(written.size(), described);

    ScopedObject read(&ProduceReset(classID));
    ReadObject<BinaryReadTransfer>(*read.object, written, kNoTransferInstructionFlags);
    EXPECT_EQ(written, WriteObject(*read.object)) << "binary read";

    ScopedObject swappedRead(&ProduceReset(classID));
    ReadObject<SwappedBinaryReadTransfer>(*swappedRead.object, swapped, kTransferSwapByteOrder);
    EXPECT_EQ(written, WriteObject(*swappedRead.object)) << "byte-swapped read";

    ScopedObject converted(&ProduceReset(classID));
    ReadObjectConverting(*converted.object, tree, written);
    EXPECT_EQ(written, WriteObject(*converted.object)) << "converting read";

    // A script component stored without a script warns at each of the three
    // reads, as every behaviour whose script is missing does.
    std::vector<std::string> expected;
    if (classID == Object::StringToClassID("MonoBehaviour"))
        expected.assign(3, "The referenced script on this Behaviour is missing!");
    // A mixer without a constant writes an empty one, once with an error.
    if (classID == Object::StringToClassID("AudioMixer"))
        expected.assign(1, "Unable to generate valid runtime data for serialization of AudioMixer: .");
    EXPECT_EQ(expected, log.Messages());
}

INSTANTIATE_TEST_SUITE_P(RegisteredClasses, ClassListRoundTrip, testing::ValuesIn(RegisteredClassIDs()),
                         [](const testing::TestParamInfo<int>& info) { return "Class" + std::to_string(info.param); });
