// The built-in shader parameter names: the lookup over the four tables and
// the aliases, the name getters, and the lookup's one shared lifetime.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"

namespace
{
using FindFunction = bool (*)(const char*, int*);
using NameFunction = const char* (*)(int);

// One row per name table, pairing the lookup from name to index with the getter from index to
// name, so the tests can run the same checks over all of them.
struct Table
{
    const char* label;
    FindFunction find;
    NameFunction name;
    int count;
};

const Table kTables[] = {
    {"instance matrices", &FindBuiltinInstanceMatrix, &GetBuiltinInstanceMatrixName, kBuiltinInstanceMatrixCount},
    {"vectors", &FindBuiltinVector, &GetBuiltinVectorName, kBuiltinVectorCount},
    {"matrices", &FindBuiltinMatrix, &GetBuiltinMatrixName, kBuiltinMatrixCount},
    {"textures", &FindBuiltinTexture, &GetBuiltinTextureName, kBuiltinTextureCount},
};

// Gives each test one user of the shared lookup and releases it afterwards. The pairing matters
// beyond the fixture: the lifetime test starts by asserting that nobody still holds the lookup.
class BuiltinNameLookupTest : public testing::Test
{
protected:
    void SetUp() override { InitBuiltinNameLookup(); }
    void TearDown() override { CleanupBuiltinNameLookup(); }
};

// A round trip from index to name and back. It also catches a name repeated within a table,
// because both positions would find the same index and one of them would fail.
TEST_F(BuiltinNameLookupTest, EveryTableNameFindsItsOwnIndex)
{
    for (const Table& table : kTables)
    {
        for (int i = 0; i < table.count; ++i)
        {
            // Starts at an impossible index, so a find that returns true without writing its
            // result fails too.
            int found = -1;
            EXPECT_TRUE(table.find(table.name(i), &found)) << table.label << " " << table.name(i);
            EXPECT_EQ(i, found) << table.label << " " << table.name(i);
        }
    }
}

// Fixes actual index values, which the round trip can't do: reordering a table would still pass
// there. The first three rows are spellings of one entry, all at 5, and moxel_World2Shadow3 lies
// three further on at 8.
TEST_F(BuiltinNameLookupTest, PinnedNamesAndAliasesResolve)
{
    const struct
    {
        FindFunction find;
        const char* name;
        int index;
    } cases[] = {
        {&FindBuiltinMatrix, "moxel_World2Shadow", 5},
        {&FindBuiltinMatrix, "moxel_World2Shadow0", 5},
        {&FindBuiltinMatrix, "_World2Shadow", 5},
        {&FindBuiltinMatrix, "moxel_World2Shadow3", 8},
        {&FindBuiltinMatrix, "moxel_CameraInvProjection", 16},
        {&FindBuiltinVector, "glstate_light2_position", 10},
        {&FindBuiltinVector, "glstate_light3_spotDirection", 19},
        {&FindBuiltinVector, "glstate_light1_diffuse", 1},
        {&FindBuiltinVector, "glstate_light0_attenuation", 24},
        {&FindBuiltinVector, "moxel_SHAr", 61},
        {&FindBuiltinVector, "white_TexelSize", 106},
        {&FindBuiltinVector, "white_HDR", 127},
        {&FindBuiltinVector, "_glesFFColor", 155},
        {&FindBuiltinVector, "_glesLightColor7", 179},
        {&FindBuiltinTexture, "white", 0},
        {&FindBuiltinTexture, "_PlanarReflectionTex2", 23},
        {&FindBuiltinInstanceMatrix, "_glesNormalMatrix", 6},
    };
    for (const auto& c : cases)
    {
        int found = -1;
        EXPECT_TRUE(c.find(c.name, &found)) << c.name;
        EXPECT_EQ(c.index, found) << c.name;
    }
}

TEST_F(BuiltinNameLookupTest, PerDrawMatrixNamesAreOnlyInTheirOwnTable)
{
    // A non-zero start shows that the 0 expected below was really written by the lookup.
    int index = 77;
    EXPECT_TRUE(FindBuiltinInstanceMatrix("glstate_matrix_mvp", &index));
    EXPECT_EQ(0, index);
    for (FindFunction find : {&FindBuiltinVector, &FindBuiltinMatrix, &FindBuiltinTexture})
        EXPECT_FALSE(find("glstate_matrix_mvp", &index));
}

// The value 77 acts as a marker: unknown, empty and null names must all return false without
// writing to the index.
TEST_F(BuiltinNameLookupTest, UnknownNameLeavesTheIndexUntouched)
{
    for (const Table& table : kTables)
    {
        int index = 77;
        EXPECT_FALSE(table.find("_MainTex", &index)) << table.label;
        EXPECT_EQ(77, index) << table.label;
        EXPECT_FALSE(table.find("", &index)) << table.label;
        EXPECT_FALSE(table.find(nullptr, &index)) << table.label;
        EXPECT_EQ(77, index) << table.label;
    }
    // The index pointer is optional, so a caller can ask merely whether a name exists.
    EXPECT_TRUE(FindBuiltinTexture("white", nullptr));
}

// Runs without the fixture, so the name getters have to work while the lookup isn't built.
// Out-of-range indices, negative ones included, give an empty string and not null, which
// EXPECT_STREQ would reject.
TEST(BuiltinParamNames, IndexAtOrPastTheCountReadsEmpty)
{
    for (const Table& table : kTables)
    {
        for (int index : {table.count, table.count + 1, -1, 1 << 29})
            EXPECT_STREQ("", table.name(index)) << table.label << " " << index;
    }
    // Valid indices still give their names, so a getter that returned an empty string for
    // everything would fail.
    EXPECT_STREQ("_glesLightColor7", GetBuiltinVectorName(179));
    EXPECT_STREQ("white", GetBuiltinTextureName(0));
}

// The lookup is counted by user: after two initialisations the first clean-up must leave it
// working and the second must free it.
TEST(BuiltinNameLookupLifetime, BuiltByTheFirstUserAndFreedByTheLast)
{
    // Holds only if every earlier user in this process has cleaned up. Searching before the build
    // is allowed and finds nothing.
    ASSERT_FALSE(IsBuiltinNameLookupBuilt());
    EXPECT_FALSE(FindBuiltinTexture("white", nullptr));

    InitBuiltinNameLookup();  // the property names
    InitBuiltinNameLookup();  // the shader system
    CleanupBuiltinNameLookup();
    EXPECT_TRUE(IsBuiltinNameLookupBuilt());
    EXPECT_TRUE(FindBuiltinTexture("white", nullptr));
    CleanupBuiltinNameLookup();
    EXPECT_FALSE(IsBuiltinNameLookupBuilt());
    EXPECT_FALSE(FindBuiltinTexture("white", nullptr));

    // A clean-up without a user frees nothing twice.
    CleanupBuiltinNameLookup();
    // One initialisation must be enough again. If the extra clean-up had taken the user count to
    // -1, this call would only bring it back to 0.
    InitBuiltinNameLookup();
    EXPECT_TRUE(IsBuiltinNameLookupBuilt());
    CleanupBuiltinNameLookup();
    EXPECT_FALSE(IsBuiltinNameLookupBuilt());
}
}  // namespace
