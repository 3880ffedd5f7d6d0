// Stored type trees: both forms by file version and byte order, written and
// read back, and malformed trees from outside failing cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialize/ByteSwap.h"
#include "Runtime/Serialize/CommonStrings.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TypeTreeStorage.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Tests count this text in the captured log, which separates failures that are reported from those
// that only return false.
constexpr const char* kInvalidHeader = "Fatal error while reading file. Header is invalid!";

// A sample with varied nodes: an aligned bool, a string with a flag of its own, a container of
// pairs that nests several levels deep, and an 8-byte value.
struct Shelf
{
    DECLARE_SERIALIZE(Shelf)
    bool m_Open = false;
    std::string m_Label;
    std::vector<std::pair<int32_t, float>> m_Books;
    int64_t m_Stock = 0;
};
template <class TransferFunction>
void Shelf::Transfer(TransferFunction& transfer)
{
    // Differs from the version 1 that a new root has, so a version lost in storage is noticed.
    transfer.SetVersion(3);
    TRANSFER(m_Open);
    // Marks m_Open as aligned, which gives the tree meta flags that a round trip could lose.
    transfer.Align();
    TRANSFER_WITH_FLAGS(m_Label, kMetaScriptVisible);
    TRANSFER(m_Books);
    TRANSFER(m_Stock);
}

TypeTree ShelfTree()
{
    Shelf shelf;
    TypeTree tree;
    GenerateTypeTree(shelf, tree, kNoTransferInstructionFlags);
    return tree;
}

// A root with a chain of nested children, depth levels below the root.
TypeTree ChainTree(int depth)
{
    TypeTree tree;
    tree.SetType(tree.Root(), "Chain");
    tree.SetName(tree.Root(), "Base");
    TypeTreeIterator node = tree.Root();
    // The root counts as a level of its own, so a depth of 49 gives 50 levels.
    for (int i = 0; i < depth; ++i)
    {
        node = tree.AddChild(node);
        tree.SetType(node, "Link");
        tree.SetName(node, "m_Next");
    }
    return tree;
}

// A flat tree of children + 1 nodes, used to probe the limit on children per node without adding
// depth.
TypeTree WideTree(int children)
{
    TypeTree tree;
    tree.SetType(tree.Root(), "Wide");
    tree.SetName(tree.Root(), "Base");
    for (int i = 0; i < children; ++i)
    {
        TypeTreeIterator child = tree.AddChild(tree.Root());
        tree.SetType(child, "int");
        tree.SetName(child, "m_Value");
    }
    return tree;
}

// Copies the output into a std::vector, which the tests can then damage, cut short or extend.
std::vector<uint8_t> Write(const TypeTree& tree, int version, bool swapped)
{
    DynamicArray<uint8_t> out;
    WriteTypeTree(tree, out, version, swapped);
    return std::vector<uint8_t>(out.begin(), out.end());
}

// Reads and reports whether the whole input was consumed.
bool Read(TypeTree& tree, const std::vector<uint8_t>& bytes, int version, bool swapped, size_t* consumed = nullptr)
{
    const uint8_t* cursor = bytes.data();
    const bool read = ReadTypeTree(tree, cursor, bytes.data() + bytes.size(), version, swapped);
    // Filled in on failure too. The malformed blob test depends on this: it expects 0, so a failed
    // blob read has to leave the cursor at the start.
    if (consumed != nullptr)
        *consumed = static_cast<size_t>(cursor - bytes.data());
    return read;
}

// A failed read has to leave what a new tree holds, its single root and no strings, and not the
// nodes read before the fault was found.
void ExpectFreshTree(const TypeTree& tree)
{
    EXPECT_EQ(1u, tree.GetNodeCount());
    EXPECT_TRUE(tree.GetStringBuffer().empty());
}

std::vector<uint8_t> BlobOf(const TypeTree& tree)
{
    return Write(tree, 17, false);
}

// A blob starts with two 4-byte counts, nodes first and then string bytes, so the nodes begin at
// byte 8. The pointer refers into the vector and is no longer valid once the vector is resized.
TypeTreeNode* BlobNodes(std::vector<uint8_t>& blob)
{
    return reinterpret_cast<TypeTreeNode*>(blob.data() + 8);
}

// Writes in the byte order of the host, matching the unswapped blobs it is used on. The caller
// keeps at + 4 within the vector.
void SetU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}
}

TEST(TypeTreeStorage, FormIsChosenByFileVersion)
{
    const struct
    {
        // The choice is not a single threshold: version 10 uses the blob, 11 goes back to the
        // nested form, and from 12 on the cases expect the blob again.
        int version;
        bool blob;
    } cases[] = {{1, false}, {2, false}, {3, false}, {9, false}, {10, true}, {11, false}, {12, true}, {22, true}};
    for (const auto& c : cases)
        EXPECT_EQ(c.blob, IsBlobTypeTreeFormat(c.version)) << c.version;

    const TypeTree tree = ShelfTree();
    const std::vector<uint8_t> blob = Write(tree, 10, false);
    uint32_t nodeCount = 0;
    std::memcpy(&nodeCount, blob.data(), 4);
    EXPECT_EQ(tree.GetNodeCount(), nodeCount);
    const std::vector<uint8_t> nested = Write(tree, 11, false);
    // The nested form opens with the type and then the name, each with its terminator: 6 + 5 = 11
    // bytes. memcmp is needed because a string comparison would stop at the first terminator.
    EXPECT_EQ(0, std::memcmp(nested.data(), "Shelf\0Base\0", 11));
}

TEST(TypeTreeStorage, TreesSurviveEveryFormAndByteOrder)
{
    const TypeTree tree = ShelfTree();
    // Covers both forms on either side of the switches at 10, 11 and 12. Version 3 is left out
    // because it does not store the indices and meta flags compared below; the next test handles
    // it.
    for (int version : {1, 2, 5, 9, 10, 11, 12, 17})
    {
        for (bool swapped : {false, true})
        {
            const std::vector<uint8_t> bytes = Write(tree, version, swapped);
            TypeTree read;
            size_t consumed = 0;
            ASSERT_TRUE(Read(read, bytes, version, swapped, &consumed)) << version << " " << swapped;
            EXPECT_EQ(bytes.size(), consumed);
            // IsEqual ignores indices and every meta flag other than alignment, so those are
            // compared node by node afterwards.
            EXPECT_TRUE(TypeTree::IsEqual(tree.Root(), read.Root())) << version << " " << swapped;
            ASSERT_EQ(tree.GetNodeCount(), read.GetNodeCount());
            for (size_t i = 0; i < tree.GetNodeCount(); ++i)
            {
                EXPECT_EQ(tree.GetNode(i).m_Index, read.GetNode(i).m_Index) << i;
                EXPECT_EQ(tree.GetNode(i).m_MetaFlag, read.GetNode(i).m_MetaFlag) << i;
                EXPECT_EQ(tree.GetNode(i).m_IsArray, read.GetNode(i).m_IsArray) << i;
            }
        }
    }
}

TEST(TypeTreeStorage, VersionThreeKeepsNoIndicesOrMetaFlags)
{
    const TypeTree tree = ShelfTree();
    TypeTree read;
    ASSERT_TRUE(Read(read, Write(tree, 3, false), 3, false));
    ASSERT_EQ(tree.GetNodeCount(), read.GetNodeCount());
    for (size_t i = 0; i < read.GetNodeCount(); ++i)
    {
        // What version 3 does not store comes back as the defaults, index -1 and no flags. Sizes,
        // names and the version number are still stored.
        EXPECT_EQ(-1, read.GetNode(i).m_Index);
        EXPECT_EQ(0u, read.GetNode(i).m_MetaFlag);
        EXPECT_EQ(tree.GetNode(i).m_ByteSize, read.GetNode(i).m_ByteSize);
        EXPECT_STREQ(TypeTreeIterator(&tree, i).Name(), TypeTreeIterator(&read, i).Name());
    }
    EXPECT_EQ(3, read.GetNode(0).m_Version);
}

TEST(TypeTreeStorage, BigEndianBlobHasSwappedCountsAndNodeFields)
{
    const TypeTree tree = ShelfTree();
    const std::vector<uint8_t> bytes = Write(tree, 17, true);
    uint32_t nodeCount = 0;
    std::memcpy(&nodeCount, bytes.data(), 4);
    // The count is read here in host order, so it matches only after swapping. The same holds for
    // the version in the root node, which follows the two counts at byte 8.
    EXPECT_EQ(tree.GetNodeCount(), SwapByteOrder(nodeCount));
    TypeTreeNode root;
    std::memcpy(&root, bytes.data() + 8, sizeof(root));
    EXPECT_EQ(3, SwapByteOrder(root.m_Version));
    EXPECT_EQ(0, root.m_Level);
}

TEST(TypeTreeStorage, NestedFormSpellsThirtyTwoBitTypesTheCommonWay)
{
    TypeTree tree;
    tree.SetType(tree.Root(), "Counter");
    tree.SetName(tree.Root(), "Base");
    TypeTreeIterator a = tree.AddChild(tree.Root());
    tree.SetType(a, "SInt32");
    tree.SetName(a, "m_A");
    TypeTreeIterator b = tree.AddChild(tree.Root());
    tree.SetType(b, "UInt32");
    tree.SetName(b, "m_B");
    TypeTree read;
    ASSERT_TRUE(Read(read, Write(tree, 9, false), 9, false));
    // The nested form writes SInt32 as "int" and UInt32 as "unsigned int", so the tree read back
    // does not have the names that were set.
    EXPECT_STREQ("int", TypeTreeIterator(&read, 1).Type());
    EXPECT_STREQ("unsigned int", TypeTreeIterator(&read, 2).Type());
    // The type is a reference into the common string table: the top bit marks it as common, and
    // 0xDE is 222, the offset of "int". The string was therefore interned and not copied into the
    // tree's own buffer.
    EXPECT_EQ(0x800000DEu, read.GetNode(1).m_TypeStrOffset);
}

TEST(TypeTreeStorage, NestingAndFanOutLimitsHoldInBothForms)
{
    struct Case
    {
        const char* what;
        TypeTree tree;
        bool readable;
    };
    // Each limit is tested at its last accepted value and one beyond it. The chain depth leaves
    // out the root, so ChainTree(49) has 50 levels and ChainTree(50) has 51.
    Case cases[] = {
        {"50 levels", ChainTree(49), true},
        {"51 levels", ChainTree(50), false},
        {"5000 children", WideTree(5000), true},
        {"5001 children", WideTree(5001), false},
    };
    for (Case& c : cases)
    {
        for (int version : {9, 17})
        {
            // Writing does not enforce the limits, so oversized trees can be produced here; it is
            // the read that refuses them.
            const std::vector<uint8_t> bytes = Write(c.tree, version, false);
            TypeTree read;
            LogCapture log;
            EXPECT_EQ(c.readable, Read(read, bytes, version, false)) << c.what << " version " << version;
            // A refused tree is reported exactly once, however deep in the nesting the limit was
            // reached.
            EXPECT_EQ(c.readable ? 0u : 1u, log.Count(kInvalidHeader)) << c.what << " version " << version;
            if (c.readable)
                EXPECT_EQ(c.tree.GetNodeCount(), read.GetNodeCount());
            else
                ExpectFreshTree(read);
        }
    }
}

TEST(TypeTreeStorage, MalformedBlobsFailCleanly)
{
    const TypeTree tree = ShelfTree();
    struct Case
    {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
        // Whether a message is expected. Data too short for the sizes it declares fails silently;
        // data of sufficient length with invalid contents is logged as well.
        bool reported;
    };
    // In 32 bits, 24 x 0xFFFFFFFF wraps to 0xFFFFFFE8, and adding the 8 bytes of counts and the
    // strings wraps once more to a small number, so such a sum would seem to fit. Common offset
    // 1042 is the first one past the table, whose last string starts at 1015 and takes 27 bytes.
    // In the level jump, node 2 is put at level 3 directly after node 1 at level 1, leaving it no
    // parent at level 2.
    const Case cases[] = {
        {"node count overflowing 24 x count", [](std::vector<uint8_t>& b) { SetU32(b, 0, 0xFFFFFFFF); }, false},
        {"string size past the end", [](std::vector<uint8_t>& b) { SetU32(b, 4, 0x7FFFFFFF); }, false},
        {"truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }, false},
        {"shorter than its counts", [](std::vector<uint8_t>& b) { b.resize(5); }, false},
        {"zero nodes", [](std::vector<uint8_t>& b) { b = {0, 0, 0, 0, 0, 0, 0, 0}; }, true},
        {"local string offset outside the buffer",
         [](std::vector<uint8_t>& b) { BlobNodes(b)[2].m_NameStrOffset = 0x7FFFFFF0; }, true},
        {"common string offset outside the table",
         [](std::vector<uint8_t>& b) { BlobNodes(b)[1].m_TypeStrOffset = kCommonStringFlag | 1042; }, true},
        {"string buffer without terminator", [](std::vector<uint8_t>& b) { b.back() = 'x'; }, true},
        {"root below level 0", [](std::vector<uint8_t>& b) { BlobNodes(b)[0].m_Level = 1; }, true},
        {"second root", [](std::vector<uint8_t>& b) { BlobNodes(b)[3].m_Level = 0; }, true},
        {"level jump", [](std::vector<uint8_t>& b) { BlobNodes(b)[2].m_Level = 3; }, true},
    };
    for (const Case& c : cases)
    {
        // Each case damages a new blob, so the damage does not add up from one case to the next.
        std::vector<uint8_t> bytes = BlobOf(tree);
        c.damage(bytes);
        TypeTree read;
        LogCapture log;
        // Neither 0 nor a plausible result, so the check for 0 below proves that the value was
        // set.
        size_t consumed = 99;
        EXPECT_FALSE(Read(read, bytes, 17, false, &consumed)) << c.what;
        EXPECT_EQ(c.reported ? 1u : 0u, log.Count(kInvalidHeader)) << c.what;
        EXPECT_EQ(0u, consumed) << c.what;
        ExpectFreshTree(read);
    }
}

TEST(TypeTreeStorage, MalformedNestedTreesFailCleanly)
{
    const TypeTree tree = ShelfTree();
    const std::vector<uint8_t> good = Write(tree, 9, false);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Half of a valid tree, so the data ends while nodes are still outstanding.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    // The type name runs to the end of the input; the search for its terminator has to stop there.
    std::vector<uint8_t> unterminated = {'S', 'h', 'e', 'l', 'f'};
    // Root "A" "B", byte size, index, is-array, version, meta flags, child count -1.
    std::vector<uint8_t> negativeChildren = {'A', 0, 'B', 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0,
                                             1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    const Case cases[] = {
        {"empty", {}},
        {"truncated", truncated},
        {"name without terminator", unterminated},
        {"negative child count", negativeChildren},
    };
    for (const Case& c : cases)
    {
        TypeTree read;
        LogCapture log;
        EXPECT_FALSE(Read(read, c.bytes, 9, false)) << c.what;
        // In contrast to the blob form, data that ends too early is reported here as well, so
        // every case expects one message.
        EXPECT_EQ(1u, log.Count(kInvalidHeader)) << c.what;
        ExpectFreshTree(read);
    }
}

TEST(TypeTreeStorage, ReadingStopsAfterTheTree)
{
    const TypeTree tree = ShelfTree();
    for (int version : {9, 17})
    {
        std::vector<uint8_t> bytes = Write(tree, version, false);
        const size_t treeSize = bytes.size();
        // A byte that does not belong to the tree. It may neither make the read fail nor be
        // consumed, since whatever follows a tree is read from where the cursor stops.
        bytes.push_back(0xAA);
        TypeTree read;
        size_t consumed = 0;
        ASSERT_TRUE(Read(read, bytes, version, false, &consumed));
        EXPECT_EQ(treeSize, consumed);
    }
}
