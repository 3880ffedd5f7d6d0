// Engine-object references in script fields: resolved by instance ID with
// the field's class checked, and passed through the reference remap.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Serialization/ScriptManagedAccess.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "ScriptFieldFixtures.h"
#include "ScriptFieldStreams.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using namespace fieldfixtures;

class MappingFunctor : public GenerateIDFunctor
{
public:
    // An ID without a mapping comes back unchanged, so a null reference (0) stays null unless the
    // test maps it. With {1234, 5678} in the mapping, 1234 gives 5678 and 4321 gives 4321.
    int32_t MapInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        visited.push_back(instanceID);
        flags.push_back(MetaFlagBits(metaFlags));
        for (const auto& [from, to] : mapping)
        {
            if (from == instanceID)
                return to;
        }
        return instanceID;
    }

    std::vector<std::pair<int32_t, int32_t>> mapping;
    // Filled together with flags: entry i of both lists belongs to the same call.
    std::vector<int32_t> visited;
    std::vector<uint32_t> flags;
};

class ScriptFieldReferences : public testing::Test
{
protected:
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the Mono manager still
        // exists while the transforms go.
        DestroySingleObject(first);
        DestroySingleObject(second);
    }

    // The tests compare these pointers for identity, so they rely on getting the same wrapper for
    // a transform on each call.
    standins::Transform* WrapperOf(Transform* transform)
    {
        return static_cast<standins::Transform*>(GetScriptingWrapper(transform).Get());
    }

    // Members are made in this order: the log capture is there before the assemblies load, and the
    // assemblies are loaded before the transforms are produced.
    LogCapture log{LogCaptureHooks::kConsole};
    LoadedMonoManager manager{{"MoxelEngine.dll", "Game.dll"}};
    Transform* first = ProduceObject<Transform>();
    Transform* second = ProduceObject<Transform>();
};

TEST_F(ScriptFieldReferences, ReadReferencesResolveByInstanceIDAndUnrelatedClassesReadAsNull)
{
    std::vector<uint8_t> bytes;
    // A stored reference takes 12 bytes without padding: the 4-byte instance ID, then an 8-byte
    // path ID, left at 0 here.
    const auto appendReference = [&bytes](int32_t instanceID) {
        const int64_t pathID = 0;
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&instanceID),
                     reinterpret_cast<const uint8_t*>(&instanceID) + 4);
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&pathID), reinterpret_cast<const uint8_t*>(&pathID) + 8);
    };
    appendReference(first->GetInstanceID());
    // An array is stored as its element count followed by the elements. The whole stream is 12 + 4
    // + 24 + 12 = 52 bytes.
    const int32_t count = 2;
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&count), reinterpret_cast<const uint8_t*>(&count) + 4);
    appendReference(second->GetInstanceID());
    appendReference(0);
    // A transform where a texture is expected.
    appendReference(first->GetInstanceID());

    Ref<References> script = ostrac::New<References>();
    // Set beforehand so that the null expected below shows that the read cleared the field, not
    // that it was never touched.
    script->texture = ostrac::New<fieldstandins::Texture2D>();
    DynamicArray<uint8_t> stored;
    stored.assign(bytes.begin(), bytes.end());
    MemoryCacheReader reader(stored);
    BinaryReadTransfer transfer(0, kMemBaseObjectId);
    transfer.GetCachedReader().InitRead(reader, 0, stored.size());
    TransferScriptFields(transfer, script.Get(), ostrac::ClassOf<References>(), nullptr);
    transfer.GetCachedReader().End();

    EXPECT_EQ(WrapperOf(first), script->transform.Get());
    ASSERT_TRUE(script->transforms);
    EXPECT_EQ(WrapperOf(second), script->transforms[0].Get());
    // Instance ID 0 reads as a null element, and the array keeps its place for it.
    EXPECT_FALSE(script->transforms[1]);
    EXPECT_FALSE(script->texture);
    EXPECT_TRUE(log.Contains(FormatString("A reference to a Texture2D was expected, but instance ID %d is a Transform. "
                                          "The reference is cleared.",
                                          first->GetInstanceID())
                                 .c_str()));
}

TEST_F(ScriptFieldReferences, TheRemapVisitsOnlyReferencesAndWritesBackWhenAsked)
{
    // Each round builds a fresh script, since the round that writes back changes the references.
    for (bool writeBack : {false, true})
    {
        SCOPED_TRACE(writeBack);
        Ref<References> script = ostrac::New<References>();
        script->transform = WrapperOf(first);
        script->transforms = Array<Ref<standins::Transform>>::Create(1);
        script->transforms[0] = WrapperOf(first);
        // Value() dereferences m_Ptr, which is null until the registered constructor has made the
        // native style.
        script->style = static_cast<fieldstandins::GUIStyle*>(
            CreateConstructedScriptObject(ostrac::ClassOf<fieldstandins::GUIStyle>()).Get());
        script->style->Value().states[0].background.instanceID = 1234;
        // 4321 is left out of the mapping, so the functor has to hand it back as it is.
        script->style->Value().font.instanceID = 4321;
        // The list is shared by the whole process. Clearing it makes the count below cover this
        // transfer alone.
        fieldstandins::AfterDeserializeCalls().clear();

        MappingFunctor functor;
        functor.mapping = {{first->GetInstanceID(), second->GetInstanceID()}, {1234, 5678}};
        PPtrRemapTransfer transfer(0, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        TransferScriptFields(transfer, script.Get(), ostrac::ClassOf<References>(), nullptr);

        // The transform, the array element, the null texture, eight backgrounds and the font.
        ASSERT_EQ(12u, functor.visited.size());
        // Visits follow field order: index 0 is the transform, 1 the array element, 2 the null
        // texture, 3 to 10 the backgrounds and 11 the font. The size is asserted first because
        // these lines index up to 11.
        EXPECT_EQ(first->GetInstanceID(), functor.visited[0]);
        EXPECT_EQ(0, functor.visited[2]);
        EXPECT_EQ(1234, functor.visited[3]);
        EXPECT_EQ(4321, functor.visited[11]);
        for (uint32_t flags : functor.flags)
            EXPECT_NE(0u, flags & 0x800) << "the script field's meta flags are pushed";
        // Without write-back the functor is still asked about each reference, but the script keeps
        // its old values.
        Transform* expected = writeBack ? second : first;
        EXPECT_EQ(WrapperOf(expected), script->transform.Get());
        EXPECT_EQ(WrapperOf(expected), script->transforms[0].Get());
        EXPECT_EQ(writeBack ? 5678 : 1234, script->style->Value().states[0].background.instanceID);
        // The style's callback runs once in both rounds, even when nothing is written back.
        EXPECT_EQ(1u, fieldstandins::AfterDeserializeCalls().size());
        EXPECT_FALSE(script->holder) << "a nested class without references gets no remap command";
        // A depth of one after the transfer shows that the pushes of meta flags were matched by
        // pops.
        EXPECT_EQ(1u, transfer.GetMetaFlagDepth());
    }
}
} // namespace
