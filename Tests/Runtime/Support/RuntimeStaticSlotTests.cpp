// Runtime static slot creation modes and names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Support/RuntimeStaticSlot.h"

namespace
{
// Counts its live objects, so the test can see creation and destruction that the slots carry out.
struct Counted
{
    Counted() { ++s_Alive; }
    ~Counted() { --s_Alive; }
    static int s_Alive;
};
int Counted::s_Alive = 0;

// Slots live as long as the process-wide registry that holds them.
RuntimeStaticSlot<Counted> g_NowSlot(kMemUtilityId);
RuntimeStaticSlot<Counted> g_InitSlot(kMemUtilityId);
RuntimeStaticSlot<Counted> g_FirstUseSlot(kMemUtilityId);
}

TEST(RuntimeStaticSlot, ModeDecidesWhenTheObjectIsCreated)
{
    g_NowSlot.Register("Test", "Now", kRuntimeStaticCreateNow, 0);
    EXPECT_NE(nullptr, g_NowSlot.Get());

    g_InitSlot.Register("Test", "AtInit", kRuntimeStaticCreateAtInit, 0);
    g_FirstUseSlot.Register("Test", "FirstUse", kRuntimeStaticCreateOnFirstUse, 0);
    // For these two modes Register has only recorded the entry. The names can already be read
    // while the object does not exist yet.
    EXPECT_EQ(nullptr, g_InitSlot.Get());
    EXPECT_STREQ("Test", g_InitSlot.GetAreaName());
    EXPECT_STREQ("AtInit", g_InitSlot.GetObjectName());

    // A later pass reaches only the entries not yet done, as the engine's
    // second pass at start-up does.
    ExecuteStaticInitializations();
    EXPECT_NE(nullptr, g_InitSlot.Get());
    // The pass passes over first-use entries. Get does not create the object either, so it stays
    // null until Create is called.
    EXPECT_EQ(nullptr, g_FirstUseSlot.Get());

    g_FirstUseSlot.Create();
    Counted* first = g_FirstUseSlot.Get();
    // A second Create must keep the existing object. The equal pointer shows that the slot still
    // holds it, and the count of 3 that no extra object was made.
    g_FirstUseSlot.Create();
    EXPECT_EQ(first, g_FirstUseSlot.Get());
    EXPECT_EQ(3, Counted::s_Alive);

    // The slots outlive this test, so their objects are destroyed here. Destroy also resets the
    // slot's pointer, as the last check shows.
    for (RuntimeStaticSlot<Counted>* slot : {&g_NowSlot, &g_InitSlot, &g_FirstUseSlot})
        slot->Destroy();
    EXPECT_EQ(0, Counted::s_Alive);
    EXPECT_EQ(nullptr, g_NowSlot.Get());
}

TEST(RuntimeStaticSlot, NamesAreCutAt31Characters)
{
    struct Case
    {
        const char* name;
        std::string kept;
    };
    // The 26 letters and "01234" make 31 characters, which leaves room for the terminator. The
    // second name is exactly that long and must not lose its last character.
    const Case cases[] = {
        {"abcdefghijklmnopqrstuvwxyz0123456789ABCD", "abcdefghijklmnopqrstuvwxyz01234"},
        {"exactly-thirty-one-characters!!", "exactly-thirty-one-characters!!"},
        {nullptr, ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        char field[kRuntimeStaticNameSize];
        // Filled with a sign other than zero, so a name reads back correctly only if the copy
        // writes its own terminator, also for null and empty names.
        memset(field, '#', sizeof(field));
        CopyRuntimeStaticName(field, c.name);
        EXPECT_EQ(c.kept, std::string(field)) << (c.name != nullptr ? c.name : "(null)");
    }
}
