// Fast property names: custom and built-in indices, names read back (with
// every out-of-range index reading "<noninit>"), the queue of registrations
// made before start-up and its limit, the name hash, and registration on one
// thread while another reads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Drives the process-wide property name table through registration, lookup by index and by hash,
// shutdown and restart. Custom names get indices counted from 0, while built-in names have fixed
// indices with a tag in the top bits. Before start-up, registrations only wait in a queue, and
// InitializePropertyNames gives them their indices. The fixture restarts the table for each test,
// so the expected custom indices depend only on that test's own names.
const char kNotInitialized[] = "<noninit>";

// Registered from a static constructor, before the runtime starts.
struct StaticProperty
{
    // Init may only queue the address of the member here, so the object must stay in place until
    // start-up.
    explicit StaticProperty(const char* name) { property.Init(name); }
    FastPropertyName property;
};
StaticProperty s_StaticWhite("white");

// Meant for use after start-up only: a queued registration would hold the address of this local,
// not of the caller's copy.
FastPropertyName Named(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property;
}

// Each test starts from an empty table.
class FastPropertyNameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clean-up drops the names of earlier tests, so the next custom name gets index 0
        // again.
        CleanupPropertyNames();
        InitializePropertyNames();
    }
};

TEST_F(FastPropertyNameTest, CustomNamesGetIndicesInRegistrationOrderOnce)
{
    const FastPropertyName first = Named("_MainTex");
    const FastPropertyName second = Named("_Color");
    EXPECT_EQ(0, first.index);
    EXPECT_EQ(1, second.index);
    EXPECT_EQ(0, Named("_MainTex").index);
    EXPECT_EQ(1, GetPropertyNameIndex("_Color"));
    // Asking for the index of an unknown name registers it.
    EXPECT_EQ(2, GetPropertyNameIndex("_BumpMap"));
    EXPECT_STREQ("_MainTex", first.GetName());
    EXPECT_STREQ("_BumpMap", FastPropertyName{2}.GetName());
}

TEST_F(FastPropertyNameTest, BuiltinNamesGetTaggedIndices)
{
    // The top two bits select a table and the rest is the position in it: 0xC0000017 is entry 23
    // of the 24 in the table that starts with "white".
    const struct
    {
        const char* name;
        uint32_t index;
    } cases[] = {
        {"white", 0xC0000000u},
        {"_PlanarReflectionTex2", 0xC0000017u},
        {"moxel_MatrixV", 0x80000000u},
        {"moxel_World2Shadow0", 0x80000005u},
        {"moxel_LightColor0", 0x40000000u},
        {"moxel_SHAr", 0x4000003Du},
        {"glstate_light2_position", 0x4000000Au},
    };
    for (const auto& c : cases)
    {
        const FastPropertyName property = Named(c.name);
        // The index is a signed int, and the tags with the top bit set make it negative, hence the
        // cast.
        EXPECT_EQ(c.index, static_cast<uint32_t>(property.index)) << c.name;
        EXPECT_TRUE(property.IsBuiltin()) << c.name;
    }
    EXPECT_STREQ("white", Named("white").GetName());
    // An alias reads back as the name of its table entry.
    EXPECT_STREQ("_World2Shadow", Named("moxel_World2Shadow0").GetName());
    // Per-draw matrices have no property index of their own.
    EXPECT_EQ(0, Named("glstate_matrix_mvp").index);
}

TEST_F(FastPropertyNameTest, IndicesOutsideTheirTableReadNoninit)
{
    Named("_OnlyCustom");
    // The last bits tell the size of each table: 180, 17 and 24 entries, so these are the first
    // positions past their ends. 0xFFFFFFFE carries the tag 0xC0000000 with a position far beyond
    // 24.
    const uint32_t outside[] = {
        0xFFFFFFFFu,  // -1
        1u,           // past the single custom name
        0x3FFFFFFFu,
        0x40000000u + 180u,
        0x80000000u + 17u,
        0xC0000000u + 24u,
        0xFFFFFFFEu,
    };
    for (uint32_t index : outside)
        EXPECT_STREQ(kNotInitialized, FastPropertyName{static_cast<int>(index)}.GetName()) << std::hex << index;
    EXPECT_STREQ(kNotInitialized, FastPropertyName{}.GetName());
}

TEST_F(FastPropertyNameTest, StaticConstructorRegistrationHoldsItsFinalIndex)
{
    // A built-in index does not depend on registration order, so it stays right through the table
    // restarts of the other tests.
    EXPECT_EQ(0xC0000000u, static_cast<uint32_t>(s_StaticWhite.property.index));
    EXPECT_STREQ("white", s_StaticWhite.property.GetName());
}

TEST_F(FastPropertyNameTest, RegistrationsBeforeStartUpResolveInQueueOrder)
{
    // Goes back to the state before start-up, where Init queues.
    CleanupPropertyNames();
    // Queued by address: the properties stay where they are until start-up.
    FastPropertyName late, early, texture;
    late.Init("_Late");
    early.Init("_Early");
    texture.Init("black");
    EXPECT_EQ(FastPropertyName::kNotInitialized, late.index);
    EXPECT_EQ(FastPropertyName::kNotInitialized, GetPropertyNameIndex("_Late"));
    InitializePropertyNames();
    // Indices follow the order of the Init calls, and "black" takes no custom index because it is
    // built in.
    EXPECT_EQ(0, late.index);
    EXPECT_EQ(1, early.index);
    EXPECT_EQ(0xC0000001u, static_cast<uint32_t>(texture.index));
    EXPECT_STREQ("_Early", early.GetName());
}

TEST_F(FastPropertyNameTest, QueueRefusesRegistrationsPastItsCapacityAndSaysSo)
{
    CleanupPropertyNames();
    // Sized once and never grown, since growth would move the properties whose addresses are
    // queued.
    std::vector<FastPropertyName> properties(FastPropertyName::kPendingCapacity + 2);
    std::vector<std::string> names;
    for (size_t i = 0; i < properties.size(); ++i)
        names.push_back("_Queued" + std::to_string(i));
    // Starts only when all names exist: adding to the vector later could move the strings and
    // leave the pointers given to Init dangling.
    for (size_t i = 0; i < properties.size(); ++i)
        properties[i].Init(names[i].c_str());

    // The refusals are reported at start-up in a single message, so the capture can begin here.
    // With 502 registrations and room for 500, two are refused.
    LogCapture capture;
    InitializePropertyNames();
    for (int i = 0; i < FastPropertyName::kPendingCapacity; ++i)
        EXPECT_EQ(i, properties[i].index);
    EXPECT_EQ(FastPropertyName::kNotInitialized, properties[FastPropertyName::kPendingCapacity].index);
    EXPECT_EQ(FastPropertyName::kNotInitialized, properties[FastPropertyName::kPendingCapacity + 1].index);
    ASSERT_EQ(1u, capture.Entries().size());
    EXPECT_EQ("2 property names registered before start-up were refused: the queue holds 500.",
              capture.Entries()[0].message);
    EXPECT_EQ(kLogModeError, capture.Entries()[0].mode);
}

TEST_F(FastPropertyNameTest, BuiltinTablesOutliveTheShaderSystemAndGoWithTheLastUser)
{
    // The shader system starts and shuts down while the property names live.
    InitBuiltinNameLookup();
    // Ends only the use begun by the call above; the property names still hold the tables, so
    // "black" is found.
    CleanupBuiltinNameLookup();
    EXPECT_EQ(0xC0000001u, static_cast<uint32_t>(GetPropertyNameIndex("black")));

    CleanupPropertyNames();
    EXPECT_FALSE(IsBuiltinNameLookupBuilt());
    InitializePropertyNames();
    EXPECT_TRUE(IsBuiltinNameLookupBuilt());
}

TEST(CRC28, IsTheLow28BitsOfTheStandardCrc32)
{
    // The standard value 0xCBF43926 loses its top four bits and becomes 0x0BF43926.
    EXPECT_EQ(0x0BF43926u, CRC28("123456789"));
    EXPECT_EQ(0x52441C2u, CRC28("abc"));
    EXPECT_EQ(0u, CRC28(""));
}

TEST_F(FastPropertyNameTest, FindByHashAnswersTheRegisteredNameOrMinusOne)
{
    const int color = GetPropertyNameIndex("_Color");
    GetPropertyNameIndex("_MainTex");
    // 77 is neither of the expected answers, so the check proves that the call writes its result.
    int found = 77;
    FindPropertyNameIDByCRC28(found, CRC28("_Color"));
    EXPECT_EQ(color, found);
    // The search covers custom names only, so a built-in name is not found.
    FindPropertyNameIDByCRC28(found, CRC28("white"));
    EXPECT_EQ(-1, found);
    FindPropertyNameIDByCRC28(found, CRC28("_Unregistered"));
    EXPECT_EQ(-1, found);

    CleanupPropertyNames();
    // Starts from a valid index to show that -1 is written even when the table is gone.
    found = color;
    FindPropertyNameIDByCRC28(found, CRC28("_Color"));
    EXPECT_EQ(-1, found);
    EXPECT_STREQ(kNotInitialized, FastPropertyName{color}.GetName());
}

TEST_F(FastPropertyNameTest, NamesReadOnOneThreadWhileAnotherRegisters)
{
    constexpr int kNameCount = 3000;
    std::vector<std::string> names;
    for (int i = 0; i < kNameCount; ++i)
        names.push_back("_Threaded" + std::to_string(i));

    std::atomic<bool> done{false};
    std::atomic<int> mismatches{0};
    std::thread reader([&] {
        while (!done.load())
        {
            for (int i = 0; i < kNameCount; i += 7)
            {
                const char* name = FastPropertyName{i}.GetName();
                // A name not yet registered may read as "<noninit>", but another name's text
                // counts as an error. The names vector is complete before the thread starts, so
                // both threads only read it.
                if (std::string(name) != kNotInitialized && names[i] != name)
                    ++mismatches;
            }
            // Brings the reader into the registering call too. Whichever thread comes first, this
            // name gets index 0, so the expected order holds.
            GetPropertyNameIndex("_Threaded0");
        }
    });
    std::vector<int> indices;
    for (const std::string& name : names)
        indices.push_back(GetPropertyNameIndex(name.c_str()));
    done.store(true);
    // The reader must have ended before its mismatch count is final.
    reader.join();

    EXPECT_EQ(0, mismatches.load());
    for (int i = 0; i < kNameCount; ++i)
    {
        EXPECT_EQ(i, indices[i]);
        EXPECT_STREQ(names[i].c_str(), FastPropertyName{i}.GetName());
    }
}
}  // namespace
