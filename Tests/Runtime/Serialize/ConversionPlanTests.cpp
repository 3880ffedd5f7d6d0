// The converting read's plan of a stored tree: sibling links as the tree's
// own walk gives them, remembered lookups that give the answers a fresh
// search gives (also after a name's text changed at the same address and
// after the registries changed), a file's plan kept per stored type and
// reused for each object read, and the requests recorded on one object and
// replayed on the next ones reading exactly as a read without a plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <type_traits>

#include "Runtime/Serialize/ConversionPlan.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A fixed-size member the compiled steps leave to the lookup.
struct PlanCover
{
    static const char* GetTypeString() { return "PlanCover"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Front);
        TRANSFER(m_Back);
    }
    bool operator==(const PlanCover& other) const { return m_Front == other.m_Front && m_Back == other.m_Back; }
    int16_t m_Front = -1;
    int16_t m_Back = -1;
};

// The stored layout of an older Book: other order, narrower page count,
// a field since renamed and a field since dropped. Dropped is what tells
// the two old layouts apart: runs of strings cannot be sized without
// walking them, runs of integers can, so the second layout's requests are
// compiled to direct actions and the first one's are not.
template <class Dropped>
struct PlanOldBookOf
{
    static const char* GetTypeString() { return "PlanBook"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Pages);
        TRANSFER(m_Caption);
        TRANSFER(m_Dropped);
        TRANSFER(m_Prices);
        TRANSFER(m_Shelf);
        TRANSFER(m_Cover);
        TRANSFER(m_Weight);
    }
    int16_t m_Pages = 0;
    std::string m_Caption;
    std::vector<Dropped> m_Dropped;
    std::vector<float> m_Prices;
    PPtr<Shelf> m_Shelf;
    PlanCover m_Cover;
    double m_Weight = 0;
};
using PlanOldBook = PlanOldBookOf<std::string>;
using PlanSizedOldBook = PlanOldBookOf<int32_t>;

struct PlanBook
{
    static const char* GetTypeString() { return "PlanBook"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Title);
        TRANSFER(m_Weight);
        TRANSFER(m_Prices);
        TRANSFER(m_Pages);
        TRANSFER(m_Shelf);
        TRANSFER(m_Missing);
        TRANSFER(m_Cover);
    }
    bool operator==(const PlanBook& other) const
    {
        return m_Title == other.m_Title && m_Weight == other.m_Weight && m_Prices == other.m_Prices &&
               m_Pages == other.m_Pages && m_Shelf == other.m_Shelf && m_Missing == other.m_Missing &&
               m_Cover == other.m_Cover;
    }
    std::string m_Title;
    double m_Weight = 0;
    std::vector<float> m_Prices;
    int32_t m_Pages = 0;
    PPtr<Shelf> m_Shelf;
    int32_t m_Missing = -1;
    PlanCover m_Cover;
};

// PlanBook's fields asked for by a class of another name, which no rename
// registered for PlanBook applies to.
struct PlanBookElsewhere : PlanBook
{
    static const char* GetTypeString() { return "PlanBookElsewhere"; }
};

constexpr int kPlanBookClassID = 1101;

template <class OldBook = PlanOldBook>
OldBook MakeOldBook(int seed)
{
    OldBook old;
    old.m_Pages = static_cast<int16_t>(100 + seed);
    old.m_Caption = "Caption " + std::to_string(seed);
    if constexpr (std::is_same_v<OldBook, PlanOldBook>)
        old.m_Dropped = {"gone", std::string(static_cast<size_t>(seed % 7), 'd')};
    else
        old.m_Dropped.assign(static_cast<size_t>(seed % 7), seed);
    old.m_Prices = {float(seed), 0.5f};
    old.m_Shelf = PPtr<Shelf>(10 + seed);
    old.m_Cover = PlanCover{static_cast<int16_t>(seed), static_cast<int16_t>(-seed)};
    old.m_Weight = 0.25 * seed;
    return old;
}

PlanBook ExpectedBook(int seed)
{
    PlanBook book;
    book.m_Title = "Caption " + std::to_string(seed);
    book.m_Weight = 0.25 * seed;
    book.m_Prices = {float(seed), 0.5f};
    book.m_Pages = 100 + seed;
    book.m_Shelf = PPtr<Shelf>(10 + seed);
    book.m_Cover = PlanCover{static_cast<int16_t>(seed), static_cast<int16_t>(-seed)};
    return book;
}

// A tree with nesting, built node by node in pre-order.
void BuildNestedTree(TypeTree& tree)
{
    const TypeTreeIterator root = tree.Root();
    tree.SetName(root, "Base");
    tree.SetType(root, "Nest");
    const char* names[] = {"a", "b", "c"};
    for (const char* name : names)
    {
        const TypeTreeIterator child = tree.AddChild(root);
        tree.SetName(child, name);
        tree.SetType(child, "Inner");
        for (const char* inner : {"x", "y"})
        {
            const TypeTreeIterator leaf = tree.AddChild(child);
            tree.SetName(leaf, inner);
            tree.SetType(leaf, "int");
        }
    }
}

// A layout whose requests are decided at run time: names in writable
// buffers (as script fields' names are) that tests rewrite between reads,
// and a count of fields asked for.
struct RuntimeNamed
{
    static constexpr int kMaxFields = 3;
    static char s_Names[kMaxFields][8];
    static int s_Count;
    static const char* GetTypeString() { return "RuntimeNamed"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        for (int i = 0; i < s_Count; ++i)
            transfer.Transfer(m_Values[i], s_Names[i]);
    }
    bool operator==(const RuntimeNamed& other) const
    {
        return std::equal(std::begin(m_Values), std::end(m_Values), std::begin(other.m_Values));
    }
    int32_t m_Values[kMaxFields] = {-1, -1, -1};
};
char RuntimeNamed::s_Names[RuntimeNamed::kMaxFields][8] = {};
int RuntimeNamed::s_Count = 0;

// What RuntimeNamed reads: a variable-size field between fixed ones, and
// one stored narrower than asked for.
struct StoredNamed
{
    static const char* GetTypeString() { return "RuntimeNamed"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(x);
        TRANSFER(label);
        TRANSFER(y);
        TRANSFER(z);
    }
    int32_t x = 11;
    std::string label = "eight ch";
    int16_t y = 22;
    int32_t z = 33;
};

// Reads StoredNamed's y by opening the field itself, between two requests.
struct OpensItsOwnField
{
    static const char* GetTypeString() { return "RuntimeNamed"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(x);
        if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        {
            ConversionFunction converter = nullptr;
            if (transfer.BeginField("y", "int", &converter, false) != kStoredFieldAbsent)
            {
                if (converter != nullptr)
                    converter(&y, transfer);
                transfer.EndField();
            }
        }
        TRANSFER(z);
    }
    bool operator==(const OpensItsOwnField& other) const { return x == other.x && y == other.y && z == other.z; }
    int32_t x = -1;
    int32_t y = -1;
    int32_t z = -1;
};

// Fixed-size fields on both sides of an alignment: where the ones after it
// lie depends on where the object starts.
struct StoredAligned
{
    static const char* GetTypeString() { return "Aligned"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Small);
        TRANSFER(m_Flag);
        transfer.Align();
        TRANSFER(m_Last);
        TRANSFER(m_Counts);
        TRANSFER(m_Tail);
    }
    int16_t m_Small = 7;
    bool m_Flag = true;
    int32_t m_Last = 99;
    std::vector<int32_t> m_Counts = {1, 2, 3};
    int16_t m_Tail = -5;
};

// StoredAligned's fields asked for in another order, one of them wider.
struct ReadAligned
{
    static const char* GetTypeString() { return "Aligned"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Tail);
        TRANSFER(m_Last);
        TRANSFER(m_Small);
        TRANSFER(m_Flag);
        TRANSFER(m_Counts);
    }
    bool operator==(const ReadAligned& other) const
    {
        return m_Tail == other.m_Tail && m_Last == other.m_Last && m_Small == other.m_Small &&
               m_Flag == other.m_Flag && m_Counts == other.m_Counts;
    }
    int16_t m_Tail = 0;
    int32_t m_Last = 0;
    int32_t m_Small = 0;
    bool m_Flag = false;
    std::vector<int32_t> m_Counts;
};

// Some of StoredAligned's fields, its counted array last: the furthest byte
// read is the array's last, not the stored object's.
struct ReadAlignedUpToCounts
{
    static const char* GetTypeString() { return "Aligned"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Last);
        TRANSFER(m_Small);
        TRANSFER(m_Counts);
    }
    bool operator==(const ReadAlignedUpToCounts& other) const
    {
        return m_Last == other.m_Last && m_Small == other.m_Small && m_Counts == other.m_Counts;
    }
    int32_t m_Last = 0;
    int16_t m_Small = 0;
    std::vector<int32_t> m_Counts;
};

// Asks for a field whose name is too long for a remembered copy.
struct LongNamed
{
    static const char* GetTypeString() { return "RuntimeNamed"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(x);
        transfer.Transfer(y, "a field name far longer than any copy a plan keeps");
        TRANSFER(z);
    }
    bool operator==(const LongNamed& other) const { return x == other.x && y == other.y && z == other.z; }
    int32_t x = -1;
    int32_t y = -1;
    int32_t z = -1;
};

void AskFor(std::initializer_list<const char*> names)
{
    RuntimeNamed::s_Count = 0;
    for (const char* name : names)
        std::strcpy(RuntimeNamed::s_Names[RuntimeNamed::s_Count++], name);
}

template <class T>
struct ReadOutcome
{
    T value;
    size_t extent;
    bool fault;
    size_t reports;
};

// Reads length bytes from start of the bytes stored with the tree, through
// the plan when given one.
template <class T>
ReadOutcome<T> ReadStored(const TypeTree& tree, const DynamicArray<uint8_t>& bytes, size_t length,
                          ConversionPlan* plan, bool bigEndian = false, size_t start = 0)
{
    ReadOutcome<T> outcome{};
    MemoryCacheReader reader(bytes);
    LogCapture log;
    {
        ConvertingReadTransfer transfer(tree.Root(), start, bigEndian ? uint32_t(kTransferSwapByteOrder) : 0u,
                                        kMemSerializationId, plan);
        transfer.GetCachedReader().InitRead(reader, start, length);
        transfer.Transfer(outcome.value, "Base");
        outcome.fault = transfer.GetCachedReader().IsOutOfBounds();
        transfer.GetCachedReader().End();
        outcome.extent = transfer.GetReadExtent();
    }
    outcome.reports = log.Count(kCorruptedMemoryStream);
    return outcome;
}

// The planned read of length bytes from start gives what the unplanned one gives.
template <class T>
void ExpectPlannedReadAlike(const StoredForm& form, size_t length, ConversionPlan& plan, const std::string& context,
                            bool bigEndian = false, size_t start = 0)
{
    const ReadOutcome<T> planned = ReadStored<T>(form.tree, form.bytes, length, &plan, bigEndian, start);
    const ReadOutcome<T> unplanned = ReadStored<T>(form.tree, form.bytes, length, nullptr, bigEndian, start);
    EXPECT_TRUE(planned.value == unplanned.value) << context;
    EXPECT_EQ(unplanned.extent, planned.extent) << context;
    EXPECT_EQ(unplanned.fault, planned.fault) << context;
    EXPECT_EQ(unplanned.reports, planned.reports) << context;
}

class ConversionPlanTest : public testing::Test, protected MappedReferences
{
protected:
    void SetUp() override
    {
        RegisterAllConverters();
        RegisterFieldRename("PlanBook", "m_Caption", "m_Title");
    }
    void TearDown() override { ClearConverters(); }
};

// The same for both old layouts: one whose requests are compiled to direct
// actions and one whose requests are replayed with their lookups.
template <class OldBook>
class ConversionPlanLayoutTest : public ConversionPlanTest
{
};
using OldBookLayouts = testing::Types<PlanOldBook, PlanSizedOldBook>;
TYPED_TEST_SUITE(ConversionPlanLayoutTest, OldBookLayouts);
}

TEST_F(ConversionPlanTest, SiblingLinksAreTheTreeWalksOwn)
{
    TypeTree nested;
    BuildNestedTree(nested);
    PlanOldBook old;
    TypeTree book;
    GenerateTypeTree(old, book, kNoTransferInstructionFlags);
    // A tree from outside whose levels jump: 0 3 0 3 1 3.
    TypeTree jumping;
    BuildNestedTree(jumping);
    const uint8_t levels[] = {0, 3, 0, 3, 1, 3};
    jumping.GetNodes().resize_uninitialized(sizeof(levels));
    for (size_t i = 0; i < sizeof(levels); ++i)
        jumping.GetNodes()[i].m_Level = levels[i];
    for (const TypeTree* tree : {&nested, &book, &jumping})
    {
        ConversionPlan plan(*tree);
        for (size_t i = 0; i < tree->GetNodeCount(); ++i)
        {
            const TypeTreeIterator next = TypeTreeIterator(tree, i).Next();
            const int32_t expected = next.IsNull() ? ConversionPlan::kNone : static_cast<int32_t>(next.GetIndex());
            EXPECT_EQ(expected, plan.NextSibling(i)) << "node " << i;
        }
    }
}

TEST_F(ConversionPlanTest, LookupsFindTheFirstMatchFromTheGivenSiblingOn)
{
    TypeTree tree;
    BuildNestedTree(tree);
    ConversionPlan plan(tree);
    // Nodes: 0 Base, 1 a, 2 a.x, 3 a.y, 4 b, 5 b.x, 6 b.y, 7 c, 8 c.x, 9 c.y.
    struct Lookup
    {
        size_t first;
        const char* name;
        int32_t expected;
    };
    const Lookup lookups[] = {
        {1, "a", 1}, {1, "c", 7}, {4, "a", ConversionPlan::kNone}, {4, "b", 4}, {5, "y", 6},
        {8, "x", 8}, {9, "x", ConversionPlan::kNone}, {1, "zz", ConversionPlan::kNone},
    };
    // Asked twice: the remembered answer is the searched one.
    for (int round = 0; round < 2; ++round)
    {
        for (const Lookup& lookup : lookups)
            EXPECT_EQ(lookup.expected, plan.FindChild(lookup.first, lookup.name, nullptr))
                << lookup.first << " " << lookup.name << " round " << round;
    }
}

TEST_F(ConversionPlanTest, ANameRewrittenAtTheSameAddressIsLookedUpAgain)
{
    TypeTree tree;
    BuildNestedTree(tree);
    ConversionPlan plan(tree);
    // Script field names live in buffers that may be reused for other text.
    char name[8];
    std::strcpy(name, "b");
    EXPECT_EQ(4, plan.FindChild(1, name, nullptr));
    std::strcpy(name, "c");
    EXPECT_EQ(7, plan.FindChild(1, name, nullptr));
    std::strcpy(name, "q");
    EXPECT_EQ(ConversionPlan::kNone, plan.FindChild(1, name, nullptr));

    char type[8];
    std::strcpy(type, "int");
    EXPECT_TRUE(plan.GetFieldType(2, type).matches);
    std::strcpy(type, "float");
    const ConversionPlan::FieldType retyped = plan.GetFieldType(2, type);
    EXPECT_FALSE(retyped.matches);
    EXPECT_EQ(FindConverter("int", "float"), retyped.converter);
}

TEST_F(ConversionPlanTest, ChangedRegistriesAreSeenOnTheNextRead)
{
    TypeTree tree;
    BuildNestedTree(tree);
    ConversionPlan plan(tree);
    // No rename yet: "renamedB" finds nothing under the rename type.
    EXPECT_EQ(ConversionPlan::kNone, plan.FindChild(1, "renamedB", "Nest"));
    RegisterFieldRename("Nest", "b", "renamedB");
    plan.Refresh();
    EXPECT_EQ(4, plan.FindChild(1, "renamedB", "Nest"));

    ASSERT_NE(nullptr, plan.GetFieldType(2, "SInt16").converter);
    ClearConverters();
    plan.Refresh();
    EXPECT_EQ(nullptr, plan.GetFieldType(2, "SInt16").converter);
    RegisterAllConverters();
    plan.Refresh();
    EXPECT_EQ(FindConverter("int", "SInt16"), plan.GetFieldType(2, "SInt16").converter);
}

TYPED_TEST(ConversionPlanLayoutTest, ReadingWithAPlanGivesWhatReadingWithoutOneGives)
{
    for (bool bigEndian : {false, true})
    {
        for (int seed : {0, 3, 9})
        {
            TypeParam old = MakeOldBook<TypeParam>(seed);
            const StoredForm form = Store(old, bigEndian);
            ConversionPlan plan(form.tree);
            PlanBook withPlan;
            PlanBook withoutPlan;
            size_t extents[2] = {};
            // The second planned read runs what the first one compiled.
            for (int pass : {0, 0, 1})
            {
                MemoryCacheReader reader(form.bytes);
                const uint32_t flags = bigEndian ? uint32_t(kTransferSwapByteOrder) : 0u;
                ConvertingReadTransfer transfer(form.tree.Root(), 0, flags, kMemSerializationId,
                                                pass == 0 ? &plan : nullptr);
                transfer.GetCachedReader().InitRead(reader, 0, form.bytes.size());
                transfer.Transfer(pass == 0 ? withPlan : withoutPlan, "Base");
                EXPECT_FALSE(transfer.GetCachedReader().IsOutOfBounds());
                transfer.GetCachedReader().End();
                extents[pass] = transfer.GetReadExtent();
            }
            EXPECT_EQ(ExpectedBook(seed), withPlan) << seed << (bigEndian ? " big-endian" : "");
            EXPECT_EQ(withoutPlan, withPlan);
            EXPECT_EQ(extents[1], extents[0]);
        }
    }
}

TYPED_TEST(ConversionPlanLayoutTest, TruncatedDataReadsAlikeWithAndWithoutAPlan)
{
    // Every cut of the stored bytes: the same values, read extent, fault and
    // reports either way, with one plan reused across all the cuts.
    TypeParam old = MakeOldBook<TypeParam>(5);
    const StoredForm form = Store(old, false);
    ConversionPlan plan(form.tree);
    for (size_t length = 0; length <= form.bytes.size(); ++length)
    {
        PlanBook books[2];
        size_t extents[2] = {};
        bool faults[2] = {};
        size_t reports[2] = {};
        for (int pass = 0; pass < 2; ++pass)
        {
            MemoryCacheReader reader(form.bytes);
            ConvertingReadTransfer transfer(form.tree.Root(), 0, 0, kMemSerializationId, pass == 0 ? &plan : nullptr);
            LogCapture log;
            transfer.GetCachedReader().InitRead(reader, 0, length);
            transfer.Transfer(books[pass], "Base");
            faults[pass] = transfer.GetCachedReader().IsOutOfBounds();
            transfer.GetCachedReader().End();
            extents[pass] = transfer.GetReadExtent();
            reports[pass] = log.Count(kCorruptedMemoryStream);
        }
        EXPECT_EQ(books[1], books[0]) << "length " << length;
        EXPECT_EQ(extents[1], extents[0]) << "length " << length;
        EXPECT_EQ(faults[1], faults[0]) << "length " << length;
        EXPECT_EQ(reports[1], reports[0]) << "length " << length;
        EXPECT_EQ(length < form.bytes.size(), faults[0]) << "length " << length;
    }
}

// Alignment is of the stream position: the same bytes placed off a multiple
// of 4 have their aligned fields read elsewhere. Compiled on the bytes where
// they were written, run on them at every place and cut.
template <class Read>
void ExpectAlignedReadsAlike(const Read& expected)
{
    for (bool bigEndian : {false, true})
    {
        StoredAligned stored;
        const StoredForm form = Store(stored, bigEndian);
        for (size_t start = 0; start < 4; ++start)
        {
            StoredForm placed;
            placed.tree = form.tree;
            placed.bytes.resize_initialized(start);
            for (uint8_t byte : form.bytes)
                placed.bytes.push_back(byte);
            ConversionPlan plan(placed.tree);
            for (int pass = 0; pass < 2; ++pass)
                EXPECT_TRUE(expected == ReadStored<Read>(placed.tree, form.bytes, form.bytes.size(), &plan, bigEndian).value);
            for (size_t length = 0; length <= form.bytes.size(); ++length)
            {
                ReadStored<Read>(placed.tree, form.bytes, form.bytes.size(), &plan, bigEndian);
                ASSERT_TRUE(plan.GetProgram().IsReady());
                ExpectPlannedReadAlike<Read>(placed, length, plan,
                                             "at " + std::to_string(start) + ", length " + std::to_string(length) +
                                                 (bigEndian ? " big-endian" : ""),
                                             bigEndian, start);
            }
        }
    }
}

TEST_F(ConversionPlanTest, ObjectsStartingAtEveryAlignmentReadAsWithoutAPlan)
{
    ExpectAlignedReadsAlike(ReadAligned{-5, 99, 7, true, {1, 2, 3}});
    ExpectAlignedReadsAlike(ReadAlignedUpToCounts{99, 7, {1, 2, 3}});
}

TEST_F(ConversionPlanTest, AFileKeepsOnePlanPerStoredTypeForAllItsObjects)
{
    SerializedFileWriter writer(15, false);
    constexpr int kObjects = 5;
    for (int i = 0; i < kObjects; ++i)
    {
        PlanOldBook old = MakeOldBook(i);
        writer.AddObject(old, kPlanBookClassID);
    }
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    OpenedFile file(bytes);
    ASSERT_EQ(SerializedFile::kOpened, file.result);
    const SerializedType& type = file->GetTypes().at(kPlanBookClassID);
    EXPECT_EQ(nullptr, type.m_Plan);

    const ConversionPlan* firstPlan = nullptr;
    // Read twice over, out of order the second time.
    const int64_t order[] = {1, 2, 3, 4, 5, 5, 3, 1, 4, 2};
    for (int64_t pathID : order)
    {
        PlanBook book;
        SerializedObjectAdapter<PlanBook> adapter(book, kPlanBookClassID);
        bool converted = false;
        ASSERT_TRUE(file->ReadObject(pathID, 0, true, adapter, nullptr, &converted));
        EXPECT_TRUE(converted);
        EXPECT_EQ(ExpectedBook(static_cast<int>(pathID - 1)), book) << pathID;
        ASSERT_NE(nullptr, type.m_Plan);
        if (firstPlan == nullptr)
            firstPlan = type.m_Plan;
        EXPECT_EQ(firstPlan, type.m_Plan);
        EXPECT_EQ(type.m_StoredTree, &type.m_Plan->GetTree());
    }
}

TEST_F(ConversionPlanTest, APlanOfAnotherTreeIsNotUsed)
{
    PlanOldBook old = MakeOldBook(4);
    const StoredForm form = Store(old, false);
    TypeTree other;
    BuildNestedTree(other);
    ConversionPlan wrongPlan(other);
    MemoryCacheReader reader(form.bytes);
    ConvertingReadTransfer transfer(form.tree.Root(), 0, 0, kMemSerializationId, &wrongPlan);
    transfer.GetCachedReader().InitRead(reader, 0, form.bytes.size());
    PlanBook book;
    transfer.Transfer(book, "Base");
    transfer.GetCachedReader().End();
    EXPECT_EQ(ExpectedBook(4), book);
}

TYPED_TEST(ConversionPlanLayoutTest, RequestsAreRecordedFromTheFirstWholeObjectAndDroppedWithTheRegistries)
{
    TypeParam old = MakeOldBook<TypeParam>(2);
    const StoredForm form = Store(old, false);
    ConversionPlan plan(form.tree);
    // Compiled only when every top-level field the requests pass can be sized.
    const bool compiled = std::is_same_v<TypeParam, PlanSizedOldBook>;
    // A faulty object is not recorded.
    ReadStored<PlanBook>(form.tree, form.bytes, form.bytes.size() / 2, &plan);
    EXPECT_EQ(plan.RequestsBegin(), plan.RequestsEnd());
    EXPECT_FALSE(plan.GetProgram().IsReady());
    ReadStored<PlanBook>(form.tree, form.bytes, form.bytes.size(), &plan);
    EXPECT_NE(plan.RequestsBegin(), plan.RequestsEnd());
    EXPECT_EQ(compiled, plan.GetProgram().IsReady());

    // A rename no other read asks for: the registry is the process's.
    RegisterFieldRename("RuntimeNamed", "z", "v");
    plan.Refresh();
    EXPECT_EQ(plan.RequestsBegin(), plan.RequestsEnd());
    EXPECT_FALSE(plan.GetProgram().IsReady());
    ReadStored<PlanBook>(form.tree, form.bytes, form.bytes.size(), &plan);
    ASSERT_NE(plan.RequestsBegin(), plan.RequestsEnd());
    EXPECT_EQ(compiled, plan.GetProgram().IsReady());
    ClearConverters();
    plan.Refresh();
    EXPECT_EQ(plan.RequestsBegin(), plan.RequestsEnd());
    EXPECT_FALSE(plan.GetProgram().IsReady());
}

TYPED_TEST(ConversionPlanLayoutTest, AnotherClassReadingWithTheSamePlanFindsOnlyItsOwnRenames)
{
    TypeParam old = MakeOldBook<TypeParam>(4);
    const StoredForm form = Store(old, false);
    ConversionPlan plan(form.tree);
    // Recorded and compiled by PlanBook, whose title is stored under its old name.
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_EQ("Caption 4", (ReadStored<PlanBook>(form.tree, form.bytes, form.bytes.size(), &plan).value.m_Title));
    const ReadOutcome<PlanBookElsewhere> elsewhere =
        ReadStored<PlanBookElsewhere>(form.tree, form.bytes, form.bytes.size(), &plan);
    EXPECT_EQ("", elsewhere.value.m_Title);
    EXPECT_EQ(104, elsewhere.value.m_Pages);
    for (size_t length = 0; length <= form.bytes.size(); ++length)
        ExpectPlannedReadAlike<PlanBookElsewhere>(form, length, plan, "length " + std::to_string(length));
}

TYPED_TEST(ConversionPlanLayoutTest, ReplayedReadsOfEveryCutReadAsWithoutAPlan)
{
    // Recorded (and compiled) on a whole object of one seed, replayed on
    // every cut of another's bytes, in both byte orders.
    for (bool bigEndian : {false, true})
    {
        TypeParam recordedOld = MakeOldBook<TypeParam>(1);
        TypeParam old = MakeOldBook<TypeParam>(6);
        const StoredForm recordedForm = Store(recordedOld, bigEndian);
        const StoredForm form = Store(old, bigEndian);
        ConversionPlan plan(form.tree);
        for (size_t length = 0; length <= form.bytes.size(); ++length)
        {
            // Both are stored with the same tree.
            ReadStored<PlanBook>(form.tree, recordedForm.bytes, recordedForm.bytes.size(), &plan, bigEndian);
            ASSERT_NE(plan.RequestsBegin(), plan.RequestsEnd());
            ExpectPlannedReadAlike<PlanBook>(form, length, plan,
                                             "length " + std::to_string(length) + (bigEndian ? " big-endian" : ""),
                                             bigEndian);
        }
    }
}

TEST_F(ConversionPlanTest, RequestsThatChangeAfterTheRecordingReadAsWithoutAPlan)
{
    StoredNamed stored;
    const StoredForm form = Store(stored, false);
    struct Change
    {
        std::initializer_list<const char*> recorded;
        std::initializer_list<const char*> replayed;
        RuntimeNamed expected;
    };
    // Names rewritten in the same buffers, fields asked for in another
    // order, fewer or more of them, and one the stored data lacks.
    const Change changes[] = {
        {{"x", "y", "z"}, {"x", "y", "z"}, {{11, 22, 33}}},
        {{"x", "y", "z"}, {"z", "x", "y"}, {{33, 11, 22}}},
        {{"x", "y", "z"}, {"y", "y", "x"}, {{22, 22, 11}}},
        {{"x", "y", "z"}, {"x", "q", "z"}, {{11, -1, 33}}},
        {{"x", "y", "z"}, {"x"}, {{11, -1, -1}}},
        {{"z"}, {"z", "y", "x"}, {{33, 22, 11}}},
        {{"label", "z"}, {"z", "label"}, {{33, -1, -1}}},
        // The search for q passes label: its count is the furthest byte read.
        {{"x", "q"}, {"x", "q"}, {{11, -1, -1}}},
    };
    for (const Change& change : changes)
    {
        ConversionPlan plan(form.tree);
        const std::string context = std::string(*change.recorded.begin()) + ".. then " + *change.replayed.begin();
        AskFor(change.recorded);
        ReadStored<RuntimeNamed>(form.tree, form.bytes, form.bytes.size(), &plan);
        ASSERT_NE(plan.RequestsBegin(), plan.RequestsEnd()) << context;
        EXPECT_TRUE(plan.GetProgram().IsReady()) << context;
        AskFor(change.replayed);
        EXPECT_TRUE(change.expected == ReadStored<RuntimeNamed>(form.tree, form.bytes, form.bytes.size(), &plan).value) << context;
        for (size_t length = 0; length <= form.bytes.size(); ++length)
        {
            AskFor(change.recorded);
            ReadStored<RuntimeNamed>(form.tree, form.bytes, form.bytes.size(), &plan);
            AskFor(change.replayed);
            ExpectPlannedReadAlike<RuntimeNamed>(form, length, plan, context + ", length " + std::to_string(length));
        }
    }
}

TEST_F(ConversionPlanTest, RegistryChangesAfterTheRecordingAreSeenByTheReplay)
{
    StoredNamed stored;
    const StoredForm form = Store(stored, false);
    ConversionPlan plan(form.tree);
    const auto read = [&] { return ReadStored<RuntimeNamed>(form.tree, form.bytes, form.bytes.size(), &plan).value; };
    // Each stage read twice: recorded and compiled, then run compiled.
    AskFor({"x", "w", "y"});
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_TRUE((RuntimeNamed{{11, -1, 22}}) == read()) << "pass " << pass;

    // Without converters the narrower y is not read.
    ClearConverters();
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_TRUE((RuntimeNamed{{11, -1, -1}}) == read()) << "pass " << pass;
    // w is found under its old name once the rename is known.
    RegisterAllConverters();
    RegisterFieldRename("RuntimeNamed", "x", "w");
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_TRUE((RuntimeNamed{{11, 11, 22}}) == read()) << "pass " << pass;
    // A converter of the application's own replaces the engine's.
    RegisterConverter("SInt16", "int", [](void* data, ConvertingReadTransfer& transfer) {
        *static_cast<int32_t*>(data) = 1000 + transfer.ReadCurrentField<int16_t>();
        return true;
    });
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_TRUE((RuntimeNamed{{11, 11, 1022}}) == read()) << "pass " << pass;
}

TEST_F(ConversionPlanTest, AFaultInAStepEndsTheProgramForTheRestOfTheObject)
{
    // An application's converter reading far past the narrower stored y,
    // the object's last field but one: compiled on an object with bytes to
    // spare after its fields, it faults on the objects without them, and x,
    // asked for after it, reads as the lookups read after a fault.
    StoredNamed stored;
    const StoredForm form = Store(stored, false);
    DynamicArray<uint8_t> spare = form.bytes;
    spare.resize_initialized(form.bytes.size() + sizeof(int64_t));
    RegisterConverter("SInt16", "int", [](void* data, ConvertingReadTransfer& transfer) {
        *static_cast<int32_t*>(data) = static_cast<int32_t>(transfer.ReadCurrentField<int64_t>());
        return true;
    });
    AskFor({"y", "x"});
    ConversionPlan plan(form.tree);
    for (size_t length = 0; length <= form.bytes.size(); ++length)
    {
        ReadStored<RuntimeNamed>(form.tree, spare, spare.size(), &plan);
        ASSERT_TRUE(plan.GetProgram().IsReady());
        ExpectPlannedReadAlike<RuntimeNamed>(form, length, plan, "length " + std::to_string(length));
    }
    ReadStored<RuntimeNamed>(form.tree, spare, spare.size(), &plan);
    const ReadOutcome<RuntimeNamed> faulty = ReadStored<RuntimeNamed>(form.tree, form.bytes, form.bytes.size(), &plan);
    EXPECT_TRUE(faulty.fault);
    EXPECT_TRUE((RuntimeNamed{{0, 0, -1}}) == faulty.value);
}

TEST_F(ConversionPlanTest, ARequestTooLongToConfirmIsNotCompiled)
{
    StoredNamed stored;
    const StoredForm form = Store(stored, false);
    ConversionPlan plan(form.tree);
    for (int pass = 0; pass < 3; ++pass)
    {
        EXPECT_TRUE((LongNamed{11, -1, 33}) ==
                    ReadStored<LongNamed>(form.tree, form.bytes, form.bytes.size(), &plan).value)
            << "pass " << pass;
        EXPECT_FALSE(plan.GetProgram().IsReady()) << "pass " << pass;
    }
}

TEST_F(ConversionPlanTest, AClassOpeningTopLevelFieldsItselfReadsAsWithoutAPlan)
{
    StoredNamed stored;
    const StoredForm form = Store(stored, false);
    ConversionPlan plan(form.tree);
    for (size_t length = 0; length <= form.bytes.size(); ++length)
    {
        ReadStored<OpensItsOwnField>(form.tree, form.bytes, form.bytes.size(), &plan);
        ExpectPlannedReadAlike<OpensItsOwnField>(form, length, plan, "length " + std::to_string(length));
    }
    EXPECT_TRUE((OpensItsOwnField{11, 22, 33}) ==
                ReadStored<OpensItsOwnField>(form.tree, form.bytes, form.bytes.size(), &plan).value);
    // Such a class opens its fields the same way for every object.
    EXPECT_FALSE(plan.GetProgram().IsReady());
}

TYPED_TEST(ConversionPlanLayoutTest, ReplayedReadsOfMalformedTreesReadAsWithoutAPlan)
{
    TypeParam old = MakeOldBook<TypeParam>(4);
    const StoredForm stored = Store(old, false);
    // Nodes: 0 Base, 1 m_Pages, 2 m_Caption, 3 Array, 4 size, 5 data, 6 m_Dropped ...
    const auto find = [&](const char* name) {
        for (size_t i = 0; i < stored.tree.GetNodeCount(); ++i)
        {
            if (std::strcmp(TypeTreeIterator(&stored.tree, i).Name(), name) == 0)
                return i;
        }
        ADD_FAILURE() << name;
        return size_t(0);
    };
    struct Malformation
    {
        const char* field;
        void (*apply)(TypeTreeNode& node);
    };
    const Malformation malformations[] = {
        {"m_Pages", [](TypeTreeNode& node) { node.m_ByteSize = 1 << 30; }},
        {"m_Caption", [](TypeTreeNode& node) { node.m_ByteSize = 3; }},
        {"m_Shelf", [](TypeTreeNode& node) { node.m_IsArray = 1; }},
        {"m_Prices", [](TypeTreeNode& node) { node.m_IsArray = 0; }},
        {"m_Weight", [](TypeTreeNode& node) { node.m_Level = static_cast<uint8_t>(node.m_Level + 2); }},
        {"m_Dropped", [](TypeTreeNode& node) { node.m_MetaFlag |= uint32_t(kMetaAlignAfter); }},
        // The first of each is m_Caption's.
        {"Array", [](TypeTreeNode& node) { node.m_MetaFlag |= uint32_t(kMetaAlignAfter); }},
        {"size", [](TypeTreeNode& node) { node.m_ByteSize = 8; }},
        {"data", [](TypeTreeNode& node) { node.m_ByteSize = 2; }},
        {"m_FileID", [](TypeTreeNode& node) { node.m_ByteSize = 2; }},
        {"m_PathID", [](TypeTreeNode& node) { node.m_ByteSize = 4; }},
        {"m_Cover", [](TypeTreeNode& node) { node.m_ByteSize = -1; }},
        {"m_Back", [](TypeTreeNode& node) { node.m_MetaFlag |= uint32_t(kMetaAlignAfter); }},
        // Read past the end of the stored sizes when cut there.
        {"m_Weight", [](TypeTreeNode& node) { node.m_ByteSize = 4; }},
    };
    for (const Malformation& malformation : malformations)
    {
        StoredForm form;
        form.tree = stored.tree;
        form.bytes = stored.bytes;
        malformation.apply(form.tree.GetNode(find(malformation.field)));
        ConversionPlan plan(form.tree);
        for (size_t length = 0; length <= form.bytes.size(); ++length)
        {
            // Recorded when the whole object reads without fault.
            ReadStored<PlanBook>(form.tree, form.bytes, form.bytes.size(), &plan);
            ExpectPlannedReadAlike<PlanBook>(form, length, plan,
                                             std::string(malformation.field) + ", length " + std::to_string(length));
        }
    }
}
