// The GUI event record owns its command name: construction, copies and
// assignment (self-assignment among them) keep one live copy per record.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/IMGUI/GUIEventData.h"

namespace
{
// Type, mouse position, delta, button, click count and key code all differ from what a new record
// holds, so a copy that skips one of them fails in ExpectSameFields. A null name gives a record
// without a command name.
GUIEventData MakeKeyEvent(const char* commandName)
{
    GUIEventData event;
    event.type = 4;
    event.mousePosition = Vector2f(3.0f, 4.0f);
    event.delta = Vector2f(-1.0f, 2.5f);
    event.button = 1;
    event.modifiers = 1;
    event.pressure = 0.75f;
    event.clickCount = 2;
    event.character = 0x20AC;
    event.keyCode = 13;
    event.SetCommandName(commandName);
    return event;
}

// Leaves the command name out, since copies must hold equal text at different addresses; each test
// checks the name itself.
void ExpectSameFields(const GUIEventData& expected, const GUIEventData& actual)
{
    EXPECT_EQ(expected.type, actual.type);
    EXPECT_EQ(expected.mousePosition.x, actual.mousePosition.x);
    EXPECT_EQ(expected.mousePosition.y, actual.mousePosition.y);
    EXPECT_EQ(expected.delta.x, actual.delta.x);
    EXPECT_EQ(expected.delta.y, actual.delta.y);
    EXPECT_EQ(expected.button, actual.button);
    EXPECT_EQ(expected.modifiers, actual.modifiers);
    EXPECT_EQ(expected.pressure, actual.pressure);
    EXPECT_EQ(expected.clickCount, actual.clickCount);
    EXPECT_EQ(expected.character, actual.character);
    EXPECT_EQ(expected.keyCode, actual.keyCode);
}

TEST(GUIEventData, StartsAsAnIgnoredEventWithNothingElseSet)
{
    const GUIEventData event;
    EXPECT_EQ(11, event.type);
    EXPECT_EQ(0, event.reserved);
    EXPECT_EQ(0.0f, event.mousePosition.x);
    EXPECT_EQ(0.0f, event.delta.y);
    EXPECT_EQ(0, event.button);
    EXPECT_EQ(0, event.clickCount);
    EXPECT_EQ(0, event.keyCode);
    EXPECT_EQ(nullptr, event.commandName);
}

TEST(GUIEventData, CopiesOwnTheirCommandName)
{
    // The empty name is a case of its own: it is still a name, so its copies must hold an empty
    // string and not null.
    const char* const kNames[] = {"Copy", ""};
    for (const char* name : kNames)
    {
        SCOPED_TRACE(name);
        const GUIEventData original = MakeKeyEvent(name);
        const GUIEventData constructed(original);
        // The target already has a name, so the assignment has to replace one and not just fill an
        // empty field.
        GUIEventData assigned = MakeKeyEvent("SelectAll");
        assigned = original;
        // The cast gives both pointers the same type, which the braced list needs to have its
        // element type deduced.
        for (const GUIEventData* copy : {&constructed, static_cast<const GUIEventData*>(&assigned)})
        {
            ExpectSameFields(original, *copy);
            ASSERT_NE(nullptr, copy->commandName);
            EXPECT_STREQ(name, copy->commandName);
            // Two records sharing one string would both release it.
            EXPECT_NE(original.commandName, copy->commandName);
        }
    }
}

TEST(GUIEventData, CopyingARecordWithoutACommandNameLeavesNone)
{
    const GUIEventData original = MakeKeyEvent(nullptr);
    const GUIEventData constructed(original);
    // The old name has to go: keeping "Paste" would leave the target with a command its source
    // never had.
    GUIEventData assigned = MakeKeyEvent("Paste");
    assigned = original;
    EXPECT_EQ(nullptr, constructed.commandName);
    EXPECT_EQ(nullptr, assigned.commandName);
    ExpectSameFields(original, assigned);
}

TEST(GUIEventData, SelfAssignmentKeepsTheCommandName)
{
    GUIEventData event = MakeKeyEvent("Delete");
    GUIEventData& alias = event;
    // Source and target are one record here. An assignment that released its old name before
    // copying would read text that is already gone.
    event = alias;
    ASSERT_NE(nullptr, event.commandName);
    EXPECT_STREQ("Delete", event.commandName);
    // The expected record has no name, which does not matter because the comparison skips that
    // field.
    ExpectSameFields(MakeKeyEvent(nullptr), event);
}
}  // namespace
