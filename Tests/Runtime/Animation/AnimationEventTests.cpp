// Animation events: which events a time step fires and in which order, in
// both directions, wrapped or not; and the event's stored form.
#include "Runtime/Animation/AnimationEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationEventTransfer.h"
#include "Tests/Runtime/Numerics/TypeTreeLines.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// Only the time is set, and the order is kept as given. The step test tells events apart by their
// times.
std::vector<AnimationEvent> EventsAt(const std::vector<float>& times)
{
    std::vector<AnimationEvent> events;
    for (float time : times)
    {
        AnimationEvent event;
        event.time = time;
        events.push_back(event);
    }
    return events;
}

// A plain step leaves out its start and includes its end: from 0.5 to 1.0 fires 1.0, and 0.5 joins
// in only with the start flag. In reverse the same holds, with the later event first. A wrapped
// step runs to one end of the list and goes on from the other: forward from 0.9 to 0.1 fires 0.95,
// then 0.05, but not the event exactly at 0.1. Equal times fire nothing, whatever the flag says.
TEST(AnimationEventStep, FiresTheEventsTheStepCrossesInTheOrderItMeetsThem)
{
    struct Case
    {
        const char* name;
        std::vector<float> events;
        bool includeStart;
        bool reverse;
        // No wrap flag is passed; a step is wrapped when these two run against the direction, such
        // as forward from 0.9 to 0.1.
        float from;
        float to;
        std::vector<float> fired;
    } cases[] = {
        {"forward", {0.5f, 1.0f}, false, false, 0.5f, 1.0f, {1.0f}},
        {"forward from the start", {0.5f, 1.0f}, true, false, 0.5f, 1.0f, {0.5f, 1.0f}},
        {"forward stops past the step", {0.2f, 0.4f, 0.9f}, false, false, 0.1f, 0.5f, {0.2f, 0.4f}},
        {"forward wrapped", {0.05f, 0.1f, 0.95f}, false, false, 0.9f, 0.1f, {0.95f, 0.05f}},
        {"forward wrapped ignores the start flag", {0.05f, 0.1f, 0.95f}, true, false, 0.9f, 0.1f, {0.95f, 0.05f}},
        {"reverse", {0.5f, 1.0f}, false, true, 1.0f, 0.5f, {0.5f}},
        {"reverse from the start", {0.5f, 1.0f}, true, true, 1.0f, 0.5f, {1.0f, 0.5f}},
        {"reverse wrapped", {0.05f, 0.95f}, false, true, 0.1f, 0.9f, {0.05f, 0.95f}},
        {"reverse wrapped met from the last",
         {0.02f, 0.05f, 0.95f, 0.97f},
         false,
         true,
         0.1f,
         0.9f,
         {0.05f, 0.02f, 0.97f, 0.95f}},
        {"equal times", {0.5f}, false, false, 0.5f, 0.5f, {}},
        {"equal times with the start flag", {0.5f}, true, true, 0.5f, 0.5f, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Recording the times as the callback runs checks the order of firing as well as the
        // choice of events.
        std::vector<float> fired;
        FireEventsInStep(EventsAt(c.events), c.includeStart, c.reverse, c.from, c.to,
                         [&](const AnimationEvent& event) { fired.push_back(event.time); });
        EXPECT_EQ(c.fired, fired);
    }
}

// The values differ from one another and include a negative integer, so swapped fields or a lost
// sign show up. The object reference is left at its default.
AnimationEvent MakeStoredEvent()
{
    AnimationEvent event;
    event.time = 1.25f;
    event.functionName = "OnStep";
    event.data = "left";
    event.floatParameter = 0.5f;
    event.intParameter = -3;
    event.messageOptions = 1;
    return event;
}

// This pins the exact 40 bytes, which a round trip alone can't do, since a write and a read that
// are wrong in the same way would still agree. A string is a four-byte length and its characters,
// padded to a multiple of four: "Go" takes 8 bytes, an empty one 4.
TEST(AnimationEventStoredForm, FieldsInDeclarationOrder)
{
    AnimationEvent event;
    event.time = 1.0f;
    event.functionName = "Go";
    event.intParameter = 7;
    const DynamicArray<uint8_t> bytes = WriteToBytes(event);
    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0x80, 0x3F,                              // time 1
        2,    0,    0,    0,    'G', 'o', 0, 0,              // functionName, padded
        0,    0,    0,    0,                                 // no string argument
        0,    0,    0,    0,    0,   0,   0, 0, 0, 0, 0, 0,  // no object argument
        0,    0,    0,    0,    7,   0,   0, 0, 0, 0, 0, 0,  // float, int, message options
    };
    EXPECT_EQ(expected, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(AnimationEventStoredForm, RoundTripsThroughEveryRead)
{
    AnimationEvent source = MakeStoredEvent();
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "swapped" : "native");
        const StoredForm form = Store(source, bigEndian);
        AnimationEvent plain;
        // The plain read has no tree to guide it, so the reader type must match the byte order the
        // form was stored in.
        const ReadResult result = bigEndian ? ReadFromBytes<SwappedBinaryReadTransfer>(plain, form.bytes)
                                            : ReadFromBytes<BinaryReadTransfer>(plain, form.bytes);
        AnimationEvent converted;
        ReadConverting(form, converted, bigEndian);
        for (const AnimationEvent* read : {&plain, &converted})
        {
            EXPECT_EQ(source.time, read->time);
            EXPECT_EQ(source.functionName, read->functionName);
            EXPECT_EQ(source.data, read->data);
            EXPECT_EQ(source.floatParameter, read->floatParameter);
            EXPECT_EQ(source.intParameter, read->intParameter);
            EXPECT_EQ(source.messageOptions, read->messageOptions);
        }
        // Using up all the bytes shows that no field at the end was skipped.
        EXPECT_EQ(form.bytes.size(), result.consumed);
    }
}

// Whole lines are compared here, so a change of size, flags or version fails as well as a changed
// name. Strings show -1 because their length varies.
TEST(AnimationEventStoredForm, TypeTreeNamesEveryField)
{
    AnimationEvent event;
    TypeTree tree;
    GenerateTypeTree(event, tree, kNoTransferInstructionFlags);
    std::vector<std::string> fields;
    for (const std::string& line : TypeTreeLines(tree))
        if (line.rfind("1 ", 0) == 0)
            fields.push_back(line);
    const std::vector<std::string> expected = {
        "1 float time 4 0x0 v1",           "1 string functionName -1 0x8000 v1",
        "1 string data -1 0x8000 v1",      "1 PPtr<Object> objectReferenceParameter 12 0x0 v1",
        "1 float floatParameter 4 0x0 v1", "1 int intParameter 4 0x0 v1",
        "1 int messageOptions 4 0x0 v1",
    };
    EXPECT_EQ(expected, fields);
}
}  // namespace
