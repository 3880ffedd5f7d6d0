// Type trees generated from transfer descriptions: node shapes of every
// kind of field, sizes, indices, offsets, versions and meta flags.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Support/Hash128.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Only the name is needed: it becomes part of the node type "PPtr<Texture2D>".
struct Texture2D
{
    static const char* GetTypeString() { return "Texture2D"; }
};

struct OneInt
{
    DECLARE_SERIALIZE(OneInt)
    int32_t m_Padding = 0;
    int32_t m_Value = 0;
};
template <class TransferFunction>
void OneInt::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Value);
}

struct BoolThenInt
{
    DECLARE_SERIALIZE(BoolThenInt)
    bool m_Flag = false;
    int32_t m_Value = 0;
};
template <class TransferFunction>
void BoolThenInt::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Flag);
    // Applies to the child added last, m_Flag, so it has to stand between the two fields.
    transfer.Align();
    TRANSFER(m_Value);
}

struct Mixed
{
    DECLARE_SERIALIZE(Mixed)
    BoolThenInt m_Struct;
    std::string m_Name;
    std::vector<PPtr<Texture2D>> m_Textures;
    std::map<int32_t, float> m_Map;
    Hash128 m_Hash;
    int32_t m_Count = 0;
};
template <class TransferFunction>
void Mixed::Transfer(TransferFunction& transfer)
{
    // The flag is passed on to the nodes below, so m_Flag and m_Value show it although their own
    // transfer names no flags.
    TRANSFER_WITH_FLAGS(m_Struct, kMetaScriptVisible);
    TRANSFER(m_Name);
    TRANSFER_WITH_FLAGS(m_Textures, kMetaFollowedReference);
    TRANSFER(m_Map);
    TRANSFER(m_Hash);
    // First the block's node with its size and element type, then the content. m_Count is 0, so
    // the second call has no bytes to handle and can be given a null pointer.
    transfer.TransferTypeless(&m_Count, "m_Data");
    transfer.TransferTypelessData(m_Count, nullptr);
}

struct Versioned : OneInt
{
    static const char* GetTypeString() { return "Versioned"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        // The base is called directly and not transferred as a field, so m_Value becomes a child
        // of the same root and no node appears for the base.
        OneInt::Transfer(transfer);
        // The later call replaces the 3 set above. A derived class therefore sets its version
        // after calling its base if its own number is to hold.
        transfer.SetVersion(2);
        transfer.Align();  // the root's only child is aligned
    }
};

struct Unindexed
{
    DECLARE_SERIALIZE(Unindexed)
    OneInt m_Hidden;
    int32_t m_Shown = 0;
};
template <class TransferFunction>
void Unindexed::Transfer(TransferFunction& transfer)
{
    // The flag is set on the outer field only; the nested m_Value has to inherit it to be skipped
    // as well.
    TRANSFER_WITH_FLAGS(m_Hidden, kMetaUnindexed);
    TRANSFER(m_Shown);
}

struct Component
{
    static const char* GetTypeString() { return "Component"; }
};

// The stored shape of a game object: components as (class ID, reference)
// pairs, left out when cloning.
struct GameObjectLike
{
    // Gives the stored name GameObject instead of the name of this struct.
    DECLARE_SERIALIZE(GameObject)
    DynamicArray<std::pair<int32_t, PPtr<Component>>> m_Component;
    uint32_t m_Layer = 0;
    std::string m_Name;
    uint16_t m_Tag = 0;
    bool m_IsActive = false;
};
template <class TransferFunction>
void GameObjectLike::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(4);
    // The set of fields depends on the transfer's flags, so a tree made for cloning has no
    // m_Component node at all, not an empty one.
    if (!(transfer.GetFlags() & kTransferCloning))
        TRANSFER_WITH_FLAGS(m_Component, kMetaFollowedHierarchyReference);
    TRANSFER(m_Layer);
    TRANSFER(m_Name);
    TRANSFER(m_Tag);
    TRANSFER(m_IsActive);
    // Follows a 2-byte and a 1-byte field and marks the last of them, m_IsActive.
    transfer.Align();
}

// One row for each node in depth-first order; the level alone expresses the nesting. A byteSize of
// -1 stands for a size that depends on the data.
struct ExpectedNode
{
    int level;
    const char* type;
    const char* name;
    int32_t byteSize;
    uint32_t metaFlags;
    bool isArray;
};

// Measures the distance in bytes from the object to the field, so the expectations follow the
// compiler's layout and contain no fixed numbers.
template <class Object, class Field>
int32_t OffsetOf(const Object& object, const Field& field)
{
    return static_cast<int32_t>(reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&object));
}

void ExpectNodes(const TypeTree& tree, const std::vector<ExpectedNode>& expected)
{
    // Ends this helper on a mismatch, since the loop below would otherwise index nodes that do not
    // exist. The calling test goes on.
    ASSERT_EQ(expected.size(), tree.GetNodeCount());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        const ExpectedNode& e = expected[i];
        EXPECT_EQ(e.level, node.GetNode().m_Level) << "node " << i;
        EXPECT_STREQ(e.type, node.Type()) << "node " << i;
        EXPECT_STREQ(e.name, node.Name()) << "node " << i;
        EXPECT_EQ(e.byteSize, node.GetNode().m_ByteSize) << "node " << i << " " << e.name;
        EXPECT_EQ(e.metaFlags, node.GetNode().m_MetaFlag) << "node " << i << " " << e.name;
        EXPECT_EQ(e.isArray, node.GetNode().m_IsArray != 0) << "node " << i;
    }
}
}

TEST(TypeTreeTransfer, ClassWithOneIntIsBaseWithOneNumberedChild)
{
    OneInt value;
    TypeTree tree;
    GenerateTypeTree(value, tree, kNoTransferInstructionFlags);
    // The root's size is the sum of what is transferred, 4, and not sizeof(OneInt), because
    // m_Padding is left out.
    ExpectNodes(tree, {{0, "OneInt", "Base", 4, 0, false}, {1, "int", "m_Value", 4, 0, false}});
    EXPECT_EQ(0, tree.GetNode(0).m_Index);
    EXPECT_EQ(1, tree.GetNode(1).m_Index);
    EXPECT_EQ(0, tree.Root().ByteOffset());
    EXPECT_EQ(OffsetOf(value, value.m_Value), tree.Root().Children().ByteOffset());
}

TEST(TypeTreeTransfer, AlignMarksTheLastChildAndItsParentWithoutCountingPadding)
{
    BoolThenInt value;
    TypeTree tree;
    GenerateTypeTree(value, tree, kNoTransferInstructionFlags);
    // 1 + 4 = 5: the three bytes of padding after m_Flag are not counted. The flag on the root
    // tells that some child aligns, without looking through the children.
    ExpectNodes(tree, {{0, "BoolThenInt", "Base", 5, MetaFlagBits(kMetaAnyChildAligns), false},
                       {1, "bool", "m_Flag", 1, MetaFlagBits(kMetaAlignAfter), false},
                       {1, "int", "m_Value", 4, 0, false}});
}

TEST(TypeTreeTransfer, EveryKindOfFieldHasItsShape)
{
    Mixed value;
    TypeTree tree;
    GenerateTypeTree(value, tree, kNoTransferInstructionFlags);
    const uint32_t kAligns = MetaFlagBits(kMetaAnyChildAligns);
    // Fixed sizes add up: a reference is 4 + 8 = 12, the map's pair 4 + 4 = 8 and the hash 16 x 1
    // = 16. One part of unknown size makes each node above it -1, up to the root. Flags of a field
    // pass down to its children, such as 0x800 below m_Struct and 0x40 below m_Textures, while the
    // mark for an aligned child passes up. The string sets the hidden and alignment flags by
    // itself. The typeless block is itself the array node, so its size and data come one level
    // below it and not two.
    ExpectNodes(tree, {
        {0, "Mixed", "Base", -1, kAligns, false},
        {1, "BoolThenInt", "m_Struct", 5, 0x800 | kAligns, false},
        {2, "bool", "m_Flag", 1, 0x800 | MetaFlagBits(kMetaAlignAfter), false},
        {2, "int", "m_Value", 4, 0x800, false},
        {1, "string", "m_Name", -1, kAligns, false},
        {2, "Array", "Array", -1, MetaFlagBits(kMetaHidden) | MetaFlagBits(kMetaAlignAfter), true},
        {3, "int", "size", 4, MetaFlagBits(kMetaHidden), false},
        {3, "char", "data", 1, MetaFlagBits(kMetaHidden), false},
        {1, "vector", "m_Textures", -1, 0x40, false},
        {2, "Array", "Array", -1, 0x40, true},
        {3, "int", "size", 4, 0x40, false},
        {3, "PPtr<Texture2D>", "data", 12, 0x40, false},
        {4, "int", "m_FileID", 4, 0x41, false},
        {4, "SInt64", "m_PathID", 8, 0x41, false},
        {1, "map", "m_Map", -1, 0, false},
        {2, "Array", "Array", -1, 0, true},
        {3, "int", "size", 4, 0, false},
        {3, "pair", "data", 8, 0, false},
        {4, "int", "first", 4, 0, false},
        {4, "float", "second", 4, 0, false},
        {1, "Hash128", "m_Hash", 16, 0, false},
        {2, "UInt8", "bytes[0]", 1, 0, false}, {2, "UInt8", "bytes[1]", 1, 0, false},
        {2, "UInt8", "bytes[2]", 1, 0, false}, {2, "UInt8", "bytes[3]", 1, 0, false},
        {2, "UInt8", "bytes[4]", 1, 0, false}, {2, "UInt8", "bytes[5]", 1, 0, false},
        {2, "UInt8", "bytes[6]", 1, 0, false}, {2, "UInt8", "bytes[7]", 1, 0, false},
        {2, "UInt8", "bytes[8]", 1, 0, false}, {2, "UInt8", "bytes[9]", 1, 0, false},
        {2, "UInt8", "bytes[10]", 1, 0, false}, {2, "UInt8", "bytes[11]", 1, 0, false},
        {2, "UInt8", "bytes[12]", 1, 0, false}, {2, "UInt8", "bytes[13]", 1, 0, false},
        {2, "UInt8", "bytes[14]", 1, 0, false}, {2, "UInt8", "bytes[15]", 1, 0, false},
        {1, "TypelessData", "m_Data", -1, MetaFlagBits(kMetaAlignAfter), true},
        {2, "int", "size", 4, 0, false},
        {2, "UInt8", "data", 1, 0, false},
    });
    // Element nodes describe a temporary element: no offsets under "data".
    const TypeTreeIterator element = FindTypeTreeChildByPath(tree.Root(), "m_Textures.Array.data");
    // Stops the test before the offset of a null iterator would be read.
    ASSERT_FALSE(element.IsNull());
    EXPECT_EQ(-1, element.ByteOffset());
    EXPECT_EQ(OffsetOf(value, value.m_Name), FindTypeTreeChildByPath(tree.Root(), "m_Name").ByteOffset());
    // The path is split at dots, so "bytes[3]" is one name, brackets included.
    EXPECT_EQ(OffsetOf(value, value.m_Hash.bytes[3]), FindTypeTreeChildByPath(tree.Root(), "m_Hash.bytes[3]").ByteOffset());
}

TEST(TypeTreeTransfer, MostDerivedVersionWinsAndAlignWithoutChildrenChangesNothing)
{
    Versioned value;
    TypeTree tree;
    GenerateTypeTree(value, tree, kNoTransferInstructionFlags);
    // Three versions were possible: the initial 1, the 3 set before the base call and the 2 set
    // after it.
    EXPECT_EQ(2, tree.GetNode(0).m_Version);
    EXPECT_EQ(MetaFlagBits(kMetaAlignAfter), tree.GetNode(1).m_MetaFlag);

    TypeTree empty;
    // Built by hand without an object, so there is no address range in which fields could get an
    // offset.
    TypeTreeTransfer transfer(empty, kNoTransferInstructionFlags, nullptr, 0);
    transfer.BeginField("Base", "Empty", nullptr, kNoTransferMetaFlags);
    // There is no child yet that could be marked, and the open root has to stay unmarked as well.
    transfer.Align();
    EXPECT_EQ(0u, empty.GetNode(0).m_MetaFlag);
    // Closes the field opened above; BeginField and EndField have to come in pairs.
    transfer.EndField();
}

TEST(TypeTreeTransfer, UnindexedFieldsAreSkippedOnlyWhenAsked)
{
    Unindexed value;
    TypeTree all;
    GenerateTypeTree(value, all, kNoTransferInstructionFlags);
    TypeTree skipped;
    GenerateTypeTree(value, skipped, kTransferSkipUnindexedFields);
    const int32_t allIndices[] = {0, 1, 2, 3};
    // A skipped field uses up no number: m_Hidden and the m_Value below it get -1, and m_Shown
    // moves from 3 to 1.
    const int32_t skippedIndices[] = {0, -1, -1, 1};
    // Skipping concerns the numbering only; the nodes themselves stay in the tree.
    ASSERT_EQ(4u, skipped.GetNodeCount());
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(allIndices[i], all.GetNode(i).m_Index) << i;
        EXPECT_EQ(skippedIndices[i], skipped.GetNode(i).m_Index) << i;
    }
    // The inherited flag reaches the child too.
    EXPECT_EQ(MetaFlagBits(kMetaUnindexed), skipped.GetNode(2).m_MetaFlag);
}

TEST(TypeTreeTransfer, OffsetsInsideTheManagedObjectCarryBit31)
{
    OneInt native;
    int32_t managed[4] = {};
    TypeTree tree;
    TypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &native, sizeof(native), managed, sizeof(managed));
    transfer.Transfer(native, "Base");
    // Opens the root again to add fields to it. It already has m_Value as node 1, so m_Score
    // becomes node 2 and m_Outside node 3.
    transfer.BeginField("Base", "Script", nullptr, kNoTransferMetaFlags);
    transfer.Transfer(managed[2], "m_Score");
    transfer.Transfer(native.m_Padding, "m_Outside");
    transfer.EndField();
    // The third 4-byte element lies 8 bytes into the managed block, and bit 31 tells it from
    // offset 8 in the native object. ByteOffset is signed, hence the cast.
    EXPECT_EQ(static_cast<int32_t>(0x80000008u), TypeTreeIterator(&tree, 2).ByteOffset());
    // This field lies at the start of the native object, outside the managed block, so its offset
    // is a plain 0.
    EXPECT_EQ(0, TypeTreeIterator(&tree, 3).ByteOffset());
}

TEST(TypeTreeTransfer, GameObjectShapeAndCloningFlag)
{
    GameObjectLike value;
    TypeTree tree;
    GenerateTypeTree(value, tree, kNoTransferInstructionFlags);
    EXPECT_STREQ("GameObject", tree.Root().Type());
    EXPECT_EQ(4, tree.GetNode(0).m_Version);
    const TypeTreeIterator second = FindTypeTreeChildByPath(tree.Root(), "m_Component.Array.data.second");
    ASSERT_FALSE(second.IsNull());
    EXPECT_STREQ("PPtr<Component>", second.Type());
    EXPECT_EQ(0x10041u, second.GetNode().m_MetaFlag);
    // The 4-byte class ID and the 12-byte reference add up to 16.
    EXPECT_EQ(16, second.Father().GetNode().m_ByteSize);
    EXPECT_STREQ("unsigned int", FindTypeTreeChildByPath(tree.Root(), "m_Layer").Type());
    EXPECT_EQ(MetaFlagBits(kMetaAlignAfter), FindTypeTreeChildByPath(tree.Root(), "m_IsActive").GetNode().m_MetaFlag);

    TypeTree cloned;
    GenerateTypeTree(value, cloned, kTransferCloning);
    EXPECT_TRUE(FindTypeTreeChildByPath(cloned.Root(), "m_Component").IsNull());
    // The root, four fields, and the string's array with its size and element.
    EXPECT_EQ(8u, cloned.GetNodeCount());
}

namespace
{
// A stored form given as a function of the transfer, for tables of layouts.
struct Layout
{
    static const char* GetTypeString() { return "Layout"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        describe(transfer);
    }
    // Accepts only a TypeTreeTransfer, so although Transfer is a template, this type can be used
    // for generating trees and for no other kind of transfer.
    std::function<void(TypeTreeTransfer&)> describe;
};

// Builds the complete message, since the captured messages are compared as whole strings. 'Layout'
// is the name given by the root's GetTypeString.
std::string Unaligned(const char* what)
{
    return std::string("The stored form of 'Layout' places ") + what +
           " after one- or two-byte data without an alignment.";
}
}  // namespace

TEST(TypeTreeTransfer, UnalignedFourByteValuesAreReportedWhereTheyHappen)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the alignment report is part of debug builds";
#endif
    struct Case
    {
        const char* name;
        std::function<void(TypeTreeTransfer&)> describe;
        // The messages expected, in order; an empty list means that the layout has to pass without
        // a report.
        std::vector<std::string> messages;
    };
    // The lambdas below capture these variables by reference, so they have to exist until the last
    // case has run.
    uint8_t byte = 0;
    uint16_t word = 0;
    int32_t number = 0;
    int64_t wide = 0;
    std::vector<uint8_t> bytes;
    std::vector<int32_t> numbers;
    std::string text;
    PPtr<Texture2D> texture;
    // What counts is whether bytes are left over from a group of four: one short before an int is
    // reported, two shorts are not. A container of bytes may end anywhere, so it needs an Align,
    // while a string brings its own. Containers and typeless blocks start with a 4-byte count, so
    // the count is what gets reported; for a reference it is its first field, m_FileID. After a
    // report the next int passes, so one mistake gives one message. Small fields at the very end
    // disturb nothing behind them.
    const Case cases[] = {
        {"bytes then an int",
         [&](TypeTreeTransfer& t) { t.Transfer(byte, "m_A"), t.Transfer(byte, "m_B"), t.Transfer(number, "m_Int"); },
         {Unaligned("the field 'm_Int'")}},
        {"bytes then a long", [&](TypeTreeTransfer& t) { t.Transfer(word, "m_A"), t.Transfer(wide, "m_Long"); },
         {Unaligned("the field 'm_Long'")}},
        {"bytes, aligned, then an int",
         [&](TypeTreeTransfer& t) { t.Transfer(byte, "m_A"), t.Align(), t.Transfer(number, "m_Int"); },
         {}},
        {"two shorts fill a word",
         [&](TypeTreeTransfer& t) { t.Transfer(word, "m_A"), t.Transfer(word, "m_B"), t.Transfer(number, "m_Int"); },
         {}},
        {"byte container then an int",
         [&](TypeTreeTransfer& t) { t.Transfer(bytes, "m_Bytes"), t.Transfer(number, "m_Int"); },
         {Unaligned("the field 'm_Int'")}},
        {"byte container, aligned, then an int",
         [&](TypeTreeTransfer& t) { t.Transfer(bytes, "m_Bytes"), t.Align(), t.Transfer(number, "m_Int"); },
         {}},
        {"a string aligns itself",
         [&](TypeTreeTransfer& t) { t.Transfer(text, "m_Text"), t.Transfer(number, "m_Int"); },
         {}},
        {"a short then a container's count",
         [&](TypeTreeTransfer& t) { t.Transfer(word, "m_A"), t.Transfer(numbers, "m_Numbers"); },
         {Unaligned("the count of 'm_Numbers'")}},
        {"a byte then a typeless block",
         [&](TypeTreeTransfer& t) { t.Transfer(byte, "m_A"), t.TransferTypeless(&number, "m_Data"); },
         {Unaligned("the count of 'm_Data'")}},
        {"a byte then a reference",
         [&](TypeTreeTransfer& t) { t.Transfer(byte, "m_A"), t.Transfer(texture, "m_Texture"); },
         {Unaligned("the field 'm_FileID'")}},
        {"reported once, not for every field after",
         [&](TypeTreeTransfer& t)
         { t.Transfer(byte, "m_A"), t.Transfer(number, "m_Int"), t.Transfer(number, "m_Next"); },
         {Unaligned("the field 'm_Int'")}},
        {"a small run at the end is left alone", [&](TypeTreeTransfer& t) { t.Transfer(number, "m_Int"), t.Transfer(byte, "m_A"); },
         {}},
    };
    for (const Case& test : cases)
    {
        Layout layout{test.describe};
        TypeTree tree;
        // Created anew for each case and before the tree is generated, so it holds the messages of
        // this layout only.
        LogCapture log;
        GenerateTypeTree(layout, tree, kNoTransferInstructionFlags);
        // Compares the whole list, so an additional message fails the case just as a missing one
        // does.
        EXPECT_EQ(test.messages, log.Messages()) << test.name;
    }
}

