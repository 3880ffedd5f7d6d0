// The GUI event queue: oldest first, copies that own their command names,
// and the two types no control can use left out.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/IMGUI/GUIEventManager.h"

namespace
{
TEST(GUIEventManagerTest, PopsCopiesOldestFirstAndSkipsIgnoreAndContextClick)
{
    GUIEventManager queue;
    const int32_t types[] = {kGUIEventMouseDown, kGUIEventIgnore, kGUIEventContextClick, kGUIEventMouseUp};
    for (int32_t type : types)
    {
        GUIEventData event;
        event.type = type;
        event.SetCommandName("Copy");
        queue.QueueEvent(event);
    }
    EXPECT_EQ(2u, queue.GetQueuedCount());

    GUIEventData popped;
    ASSERT_TRUE(queue.PopEvent(popped));
    EXPECT_EQ(kGUIEventMouseDown, popped.type);
    EXPECT_STREQ("Copy", popped.commandName);
    ASSERT_TRUE(queue.PopEvent(popped));
    EXPECT_EQ(kGUIEventMouseUp, popped.type);

    popped.type = 99;
    EXPECT_FALSE(queue.PopEvent(popped));
    EXPECT_EQ(99, popped.type);
}

TEST(GUIEventManagerTest, ClearDropsWhatIsQueued)
{
    GUIEventManager queue;
    GUIEventData event;
    event.type = kGUIEventMouseMove;
    queue.QueueEvent(event);
    queue.Clear();
    EXPECT_EQ(0u, queue.GetQueuedCount());
    EXPECT_FALSE(queue.PopEvent(event));
}
}  // namespace
