// The engine messages, their IDs and parameters, and the support bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Tests/Support/LogCapture.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageRegistry.h"

namespace
{
// Compares the engine's message list with a fixed copy, then checks how MessageRegistry turns
// names into IDs and class tables into support bits. The fixture initializes the registry first; a
// test then fills the tables by message ID and calls Build, and only after that are the support
// bits worth reading. The handlers do nothing, as the tests look at their addresses and never need
// them to run.
void Handler(Object*, int, MessageData&) {}
void OtherHandler(Object*, int, MessageData&) {}
// Always declines, which separates two questions: whether a class has a handler for a message, and
// whether it would really handle one.
bool Check(Object*, int, MessageData&) { return false; }

// One row of the fixed copy. A null scriptParameterType means that the descriptor must have none
// either.
struct ExpectedMessage
{
    const char* name;
    int parameterType;
    const char* scriptParameterType;
    // The bit with value 2 keeps a message out of the ID numbering. Messages with value 1 set,
    // such as 1 or 5, reach a general handler in the tests below, while one with 0 doesn't.
    uint32_t options;
};

// The list as it stands in the engine, in list order.
const ExpectedMessage kExpected[] = {
    {"OnTriggerEnter", 56, nullptr, 1},
    {"OnTriggerExit", 56, nullptr, 1},
    {"OnTriggerStay", 56, nullptr, 1},
    {"OnCollisionEnter", 100004, nullptr, 1},
    {"OnCollisionExit", 100004, nullptr, 1},
    {"OnCollisionStay", 100004, nullptr, 1},
    {"OnCollisionEnter2D", 100007, nullptr, 1},
    {"OnCollisionExit2D", 100007, nullptr, 1},
    {"OnCollisionStay2D", 100007, nullptr, 1},
    {"OnTriggerEnter2D", 53, nullptr, 1},
    {"OnTriggerExit2D", 53, nullptr, 1},
    {"OnTriggerStay2D", 53, nullptr, 1},
    {"OnJointBreak", 100002, nullptr, 1},
    {"OnTransformChanged", 100000, nullptr, 0},
    {"OnBeforeTransformParentChanged", 0, nullptr, 1},
    {"OnTransformParentChanged", 0, nullptr, 1},
    {"OnTransformChildrenChanged", 0, nullptr, 1},
    {"OnParticleCollision", 1, nullptr, 1},
    {"OnDidModifyMeshValidity", 0, nullptr, 0},
    {"OnDidModifyMeshDelete", 43, nullptr, 0},
    {"OnDidModifyMeshBounds", 0, nullptr, 0},
    {"OnDidModifyMesh", 0, nullptr, 0},
    {"OnLayersChanged", 0, nullptr, 0},
    {"OnDestroyedComponent", 0, nullptr, 2},
    {"OnDidAddComponent", 2, nullptr, 0},
    {"OnDidRemoveComponent", 2, nullptr, 0},
    {"OnBecameVisible", 0, nullptr, 1},
    {"OnBecameInvisible", 0, nullptr, 1},
    {"OnWillRenderObject", 0, nullptr, 5},
    {"OnPreCull", 0, nullptr, 5},
    {"OnPostRender", 0, nullptr, 5},
    {"OnPreRender", 0, nullptr, 5},
    {"OnControllerColliderHit", 100003, nullptr, 1},
    {"OnAnimatorMove", 0, nullptr, 5},
    {"OnAnimatorMoveBuiltin", 100006, nullptr, 0},
    {"OnAnimatorIK", 100000, nullptr, 5},
    {"ForceRecreateCollider", 0, nullptr, 0},
    {"OnServerInitialized", 100000, "NetworkPlayer", 1},
    {"OnPlayerConnected", 100000, "NetworkPlayer", 1},
    {"OnConnectedToServer", 0, nullptr, 1},
    {"OnPlayerDisconnected", 100000, "NetworkPlayer", 1},
    {"OnDisconnectedFromServer", 100000, "NetworkDisconnection", 1},
    {"OnFailedToConnect", 100000, "NetworkConnectionError", 1},
    {"OnFailedToConnectToMasterServer", 100000, "NetworkConnectionError", 1},
    {"OnDisconnectedFromMasterServer", 100000, "NetworkDisconnection", 1},
    {"OnMasterServerEvent", 100000, "MasterServerEvent", 1},
    {"OnLevelWasLoaded", 100000, nullptr, 1},
    {"OnApplicationPause", 100001, nullptr, 1},
    {"OnApplicationFocus", 100001, nullptr, 1},
    {"OnApplicationQuit", 0, nullptr, 1},
    {"OnTerrainChanged", 100000, "TerrainChangedFlags", 1},
    {"OnDidModifyAnimatorController", 0, nullptr, 0},
    {"OnDidModifyMotion", 0, nullptr, 0},
    {"OnDidVelocityChange", 100005, nullptr, 4},
    {"OnDidModifyAvatar", 0, nullptr, 0},
    {"OnRectTransformRemoved", 0, nullptr, 1},
    {"OnDidModifyAudioMixer", 0, nullptr, 0},
    {"OnChangeAudioMixerFloat", 100008, nullptr, 0},
    {"OnChangeAudioMixerMute", 100009, nullptr, 0},
    {"OnChangeAudioMixerSolo", 100009, nullptr, 0},
    {"OnChangeAudioMixerBypassGroupEffects", 100009, nullptr, 0},
    {"OnChangeAudioMixerBypassSingleEffect", 100009, nullptr, 0},
    {"OnRectTransformDimensionsChange", 0, nullptr, 1},
    {"OnMovieEvent", 100000, nullptr, 1},
    {"OnCanvasGroupChanged", 0, nullptr, 1},
    {"OnCanvasHierarchyChanged", 0, nullptr, 1},
};

class MessageRegistryTest : public testing::Test
{
protected:
    MessageRegistryTest() : registry(kMemPermanentId)
    {
        // Has to run before a test body, which uses the descriptors' messageID values to fill the
        // tables.
        registry.Initialize();
        // Three tables stand for the class IDs 0, 1 and 2, which makes 3 the first class ID
        // outside.
        tables.resize_initialized(3);
    }

    // Tables for classes 0..2, built after the test fills them.
    void Build() { registry.BuildSupportBits(tables); }

    MessageRegistry registry;
    DynamicArray<ClassMessageTable> tables{kMemNewDeleteId};
};
}  // namespace

TEST_F(MessageRegistryTest, TheEngineListInOrderWithParametersAndOptions)
{
    const MessageDescriptorList* list = GetMessageDescriptorList();
    ASSERT_NE(nullptr, list);
    // A different length ends the test, because the loop below indexes kExpected once for each
    // descriptor in the list.
    ASSERT_EQ(std::size(kExpected), list->size());
    size_t i = 0;
    for (const MessageDescriptor* descriptor : *list)
    {
        const ExpectedMessage& expected = kExpected[i++];
        EXPECT_STREQ(expected.name, descriptor->name);
        EXPECT_EQ(expected.parameterType, descriptor->parameterType) << expected.name;
        EXPECT_EQ(expected.options, descriptor->options) << expected.name;
        if (expected.scriptParameterType == nullptr)
            EXPECT_EQ(nullptr, descriptor->scriptParameterType) << expected.name;
        else
            EXPECT_STREQ(expected.scriptParameterType, descriptor->scriptParameterType);
    }
}

TEST_F(MessageRegistryTest, MessageIDsFollowByteWiseNameOrder)
{
    std::vector<const char*> names;
    for (const ExpectedMessage& expected : kExpected)
    {
        // Of the 66 rows, OnDestroyedComponent alone has this bit, which leaves the 65 names
        // expected below.
        if ((expected.options & 2) == 0)
            names.push_back(expected.name);
    }
    // Without strcmp the pointers would be compared instead of the text. A name that begins
    // another comes first, so OnTriggerEnter stands right before OnTriggerEnter2D.
    std::sort(names.begin(), names.end(), [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    ASSERT_EQ(65, registry.GetMessageCount());
    // Both directions are checked: the name has to give its place in the sorted list, and the
    // place has to give the name.
    for (size_t id = 0; id < names.size(); ++id)
    {
        EXPECT_EQ(static_cast<int>(id), registry.FindMessageID(names[id]));
        EXPECT_STREQ(names[id], registry.GetMessageName(static_cast<int>(id)));
    }

    // Fixed numbers back up the loop above, whose expectations would shift along with any change
    // to kExpected. They are read from the global descriptors, so this also shows that the IDs
    // were written there.
    struct Pinned
    {
        const MessageDescriptor& descriptor;
        int id;
    };
    // ForceRecreateCollider comes first because F sorts before O, and OnWillRenderObject takes the
    // last of the 65 places, 64. A message left out of the numbering keeps -1.
    const Pinned pinned[] = {{kForceRecreateCollider, 0}, {kOnAnimatorIK, 1},        {kOnApplicationFocus, 4},
                             {kOnTriggerEnter, 58},       {kOnWillRenderObject, 64}, {kOnDestroyedComponent, -1}};
    for (const Pinned& p : pinned)
        EXPECT_EQ(p.id, p.descriptor.messageID) << p.descriptor.name;
    EXPECT_EQ(56, registry.GetMessageParameterType(kOnTriggerEnter.messageID));
    EXPECT_EQ(-1, registry.FindMessageID("OnDestroyedComponent"));
}

TEST_F(MessageRegistryTest, AMismatchedParameterTypeClearsTheBitWithAnError)
{
    // Three cases in one class: 53 against the message's 56 is a mismatch, 56 against 56 fits, and
    // 0 passes although OnJointBreak has a parameter type of its own.
    tables[1].SetHandler(kOnTriggerEnter.messageID, &Handler, 53);
    tables[1].SetHandler(kOnTriggerExit.messageID, &Handler, 56);
    tables[1].SetHandler(kOnJointBreak.messageID, &Handler, 0);  // 0 is accepted anywhere
    // Types are compared while the bits are built, so the capture starts before Build and not
    // before SetHandler.
    LogCapture log;
    Build();
    // Stops the test on a wrong count, as the first entry is read next.
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("The message: OnTriggerEnter in the class with classID: 1 uses a parameter type that is different from "
              "the message's parameter type: 53 != 56.",
              log.Entries()[0].message);
    // The mismatch costs the class this one bit; its two other handlers keep theirs.
    EXPECT_FALSE(registry.HasSupport(1, kOnTriggerEnter.messageID));
    EXPECT_TRUE(registry.HasSupport(1, kOnTriggerExit.messageID));
    EXPECT_TRUE(registry.HasSupport(1, kOnJointBreak.messageID));
    EXPECT_FALSE(registry.HasSupport(0, kOnTriggerExit.messageID));
    EXPECT_FALSE(registry.HasSupport(3, 0));  // outside the tables
    // An unnumbered message has the ID -1, so the query has to answer false for it instead of
    // using it as an index.
    EXPECT_FALSE(registry.HasSupport(1, -1));
}

TEST_F(MessageRegistryTest, AGeneralHandlerCoversOnlyScriptMessages)
{
    // No single handler is set for class 2, so whatever it supports comes from the general one.
    tables[2].SetGeneralHandler(&Handler, &Check);
    Build();
    EXPECT_TRUE(registry.HasSupport(2, kOnTriggerEnter.messageID));
    // The options are 5 here, which still includes the value 1.
    EXPECT_TRUE(registry.HasSupport(2, kOnPreCull.messageID));
    EXPECT_FALSE(registry.HasSupport(2, kOnDidModifyMesh.messageID));
    // The check decides whether it would really handle one.
    EXPECT_FALSE(registry.WouldHandle(nullptr, 2, kOnTriggerEnter.messageID));
}

TEST_F(MessageRegistryTest, InheritedHandlersNeverReplaceOwnOnes)
{
    ClassMessageTable parent;
    parent.SetHandler(kOnDidAddComponent.messageID, &Handler, 2);
    parent.SetHandler(kOnLayersChanged.messageID, &Handler, 0);
    parent.SetGeneralHandler(&Handler, &Check);
    ClassMessageTable child;
    // The child's own handler differs from the parent's for the same message, so the pointer shows
    // which of them won.
    child.SetHandler(kOnLayersChanged.messageID, &OtherHandler, 0);
    // Own handlers are set before this call, which then fills only the gaps: OnDidAddComponent is
    // taken over and OnLayersChanged is left alone.
    child.InheritFrom(parent);
    EXPECT_EQ(&Handler, child.GetHandler(kOnDidAddComponent.messageID));
    // The parameter type has to come along with the handler, because building the support bits
    // compares it with the message's type.
    EXPECT_EQ(2, child.GetParameterType(kOnDidAddComponent.messageID));
    EXPECT_EQ(&OtherHandler, child.GetHandler(kOnLayersChanged.messageID));
    // Neither table has a handler for this message, so the answer comes from the inherited general
    // one. The declining check isn't consulted here.
    EXPECT_TRUE(child.Handles(kOnBecameVisible));
}

TEST(MessageDescriptors, ConflictingDefinitionsAreReportedAndTheFirstWins)
{
    // Each of the two differs from the engine's definition in one respect: this one has parameter
    // type 53 instead of 56, the next has options 1 instead of 0.
    MessageDescriptor parameter = {"OnTriggerEnter", nullptr, -1, 53, 1};
    MessageDescriptor options = {"OnLayersChanged", nullptr, -1, 0, 1};
    MessageDescriptorList* list = GetMessageDescriptorList();
    // The list is shared by the whole program and now holds pointers to locals of this test. Added
    // at the end, they are met after the engine's own definitions.
    list->push_back(&parameter);
    list->push_back(&options);
    LogCapture log;
    const CollectedMessages collected = CollectMessageDescriptors(0);
    // Taken out again before the first expectation, so nothing is left pointing at the locals when
    // the test ends.
    list->pop_back();
    list->pop_back();
    EXPECT_EQ((std::vector<std::string>{
                  "There are conflicting definitions of the message: OnTriggerEnter. The parameter of one message has "
                  "to be the same across all definitions of that message.",
                  "There are conflicting options of the message: OnLayersChanged"}),
              log.Messages());
    // The engine's 56 stands, and the conflicting definitions add no entries of their own, so 65
    // remain.
    EXPECT_EQ(56, collected.at("OnTriggerEnter").parameterType);
    EXPECT_EQ(65u, collected.size());
    // The argument picks the group: 0 gives the 65 numbered messages and 1 the single remaining
    // one, together the 66 rows of kExpected.
    EXPECT_EQ(1u, CollectMessageDescriptors(1).size());
}
