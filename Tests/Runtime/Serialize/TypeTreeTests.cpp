// The type tree data model: the common string table, interning, navigation,
// path lookup and comparison.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Serialize/CommonStrings.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Interns both strings and stores the size directly in the node. The default of -1 stands for a
// size that is not fixed.
TypeTreeIterator AddNode(TypeTree& tree, const TypeTreeIterator& parent, const char* type, const char* name,
                         int32_t byteSize = -1)
{
    TypeTreeIterator node = tree.AddChild(parent);
    tree.SetType(node, type);
    tree.SetName(node, name);
    tree.GetNode(node.GetIndex()).m_ByteSize = byteSize;
    return node;
}

// Base { a { x, y }, b { z }, c }
struct SampleTree
{
    // Nodes are added depth first, each subtree complete before the next sibling. The iterators
    // are positions in this object's own tree, so they are meaningful only while the sample
    // exists.
    SampleTree()
    {
        tree.SetType(tree.Root(), "Sample");
        tree.SetName(tree.Root(), "Base");
        a = AddNode(tree, tree.Root(), "Vector2f", "a", 8);
        x = AddNode(tree, a, "float", "x", 4);
        y = AddNode(tree, a, "float", "y", 4);
        b = AddNode(tree, tree.Root(), "Wrapper", "b", 4);
        z = AddNode(tree, b, "float", "z", 4);
        c = AddNode(tree, tree.Root(), "int", "c", 4);
    }
    TypeTree tree;
    TypeTreeIterator a, x, y, b, z, c;
};
}

TEST(CommonStrings, OffsetsAreFixedByTheTable)
{
    const struct
    {
        const char* text;
        uint32_t offset;
    } cases[] = {{"AABB", 0},        {"Array", 49},   {"Base", 55},          {"data", 106},
                 {"int", 222},       {"m_Script", 490}, {"PPtr<Object>", 633}, {"size", 795},
                 {"string", 840},    {"TypelessData", 894}, {"UInt8", 928}, {"unsigned int", 934},
                 {"m_ScriptingClassIdentifier", 1015}};
    for (const auto& c : cases)
    {
        const char* found = FindCommonString(c.text);
        ASSERT_NE(nullptr, found) << c.text;
        EXPECT_EQ(c.offset, static_cast<uint32_t>(found - GetCommonStringTable())) << c.text;
    }
    // The last byte is a terminator, so a string that starts at any offset inside the table also
    // ends inside it.
    EXPECT_EQ(0, GetCommonStringTable()[kCommonStringTableSize - 1]);
}

TEST(CommonStrings, LookupIsByWholeContentOrByAddressInsideTheTable)
{
    // Neither the beginning of an entry nor an entry with more text behind it matches; "int" is in
    // the table, "in" and "intx" are not. Empty text and null give null.
    EXPECT_EQ(nullptr, FindCommonString("in"));
    EXPECT_EQ(nullptr, FindCommonString("intx"));
    EXPECT_EQ(nullptr, FindCommonString(""));
    EXPECT_EQ(nullptr, FindCommonString(nullptr));
    const char* inside = GetCommonStringTable() + 224;  // "t", the tail of "int"
    // A pointer that already lies in the table is returned as it is, even when it points into the
    // middle of an entry.
    EXPECT_EQ(inside, FindCommonString(inside));
    char copy[] = "PPtr<Transform>";
    EXPECT_STREQ("PPtr<Transform>", FindCommonString(copy));
    // The argument lies outside the table, so the match is by content, and the result is the
    // address in the table and not the caller's.
    EXPECT_NE(copy, FindCommonString(copy));
}

TEST(TypeTree, InterningUsesTheCommonTableOrStoresANameOnce)
{
    TypeTree tree;
    // The common flag in the top bit combined with the table offset 222, which is 0xDE. No text is
    // added to the tree's own buffer.
    EXPECT_EQ(0x800000DEu, tree.InternString("int"));
    const uint32_t first = tree.InternString("m_Shelves");
    const uint32_t other = tree.InternString("m_Queue");
    EXPECT_EQ(first, tree.InternString("m_Shelves"));
    EXPECT_EQ(0u, first);
    // "m_Shelves" takes 9 characters and a terminator, so the next string starts at 10. "m_Queue"
    // takes 8 more bytes, which gives 18; asking for "m_Shelves" again adds nothing.
    EXPECT_EQ(10u, other);
    EXPECT_EQ(18u, tree.GetStringBuffer().size());
    EXPECT_STREQ("m_Queue", tree.GetString(other));
    // An offset outside the local buffer or the common table gives empty text and not null, so the
    // result can be used as a string in either case.
    EXPECT_STREQ("", tree.GetString(500));
    EXPECT_STREQ("", tree.GetString(kCommonStringFlag | 5000));
}

TEST(TypeTree, NewTreeHoldsItsRoot)
{
    TypeTree tree;
    ASSERT_EQ(1u, tree.GetNodeCount());
    const TypeTreeNode& root = tree.GetNode(0);
    EXPECT_EQ(1, root.m_Version);
    EXPECT_EQ(0, root.m_Level);
    EXPECT_EQ(-1, root.m_ByteSize);
    EXPECT_EQ(-1, root.m_Index);
    EXPECT_EQ(0u, root.m_MetaFlag);
    EXPECT_TRUE(tree.Root().Children().IsNull());
    // -1 means that no offset is known, which is different from offset 0 at the start of an
    // object.
    EXPECT_EQ(-1, tree.Root().ByteOffset());
}

TEST(TypeTreeIterator, NavigatesSiblingsChildrenAndFathers)
{
    SampleTree sample;
    EXPECT_EQ(sample.a, sample.tree.Root().Children());
    EXPECT_EQ(sample.b, sample.a.Next());
    EXPECT_EQ(sample.y, sample.x.Next());
    // The last child of a stops at b, although z lies at the same depth later on.
    EXPECT_TRUE(sample.y.Next().IsNull());
    // Last goes to the final sibling, here from a past b to c, and not to the last child of a.
    EXPECT_EQ(sample.c, sample.a.Last());
    EXPECT_EQ(sample.b, sample.z.Father());
    EXPECT_EQ(sample.tree.Root(), sample.c.Father());
    // Walking past the edge of the tree gives a null iterator, which callers can test with IsNull.
    EXPECT_TRUE(sample.tree.Root().Father().IsNull());
    EXPECT_TRUE(sample.c.Children().IsNull());
    EXPECT_STREQ("Vector2f", sample.a.Type());
    EXPECT_STREQ("x", sample.x.Name());
}

TEST(TypeTreeIterator, ByteOffsetsGrowWithUnknownEntries)
{
    SampleTree sample;
    // Only y gets an offset. x comes before it and c after it, so the checks cover both an entry
    // that was filled in on the way and one that was never reached; both read as -1.
    sample.tree.SetByteOffset(sample.y, 12);
    EXPECT_EQ(12, sample.y.ByteOffset());
    EXPECT_EQ(-1, sample.x.ByteOffset());
    EXPECT_EQ(-1, sample.c.ByteOffset());
}

TEST(FindTypeTreeChildByPath, MatchesWholeNamesAlongThePath)
{
    SampleTree sample;
    EXPECT_EQ(sample.y, FindTypeTreeChildByPath(sample.tree.Root(), "a.y"));
    EXPECT_EQ(sample.c, FindTypeTreeChildByPath(sample.tree.Root(), "c"));
    // z exists, but below b: each step of the path searches only the children of the node found
    // before it.
    EXPECT_TRUE(FindTypeTreeChildByPath(sample.tree.Root(), "a.z").IsNull());
    // The trailing dot asks for a child with an empty name; the result is null and not the node a.
    EXPECT_TRUE(FindTypeTreeChildByPath(sample.tree.Root(), "a.").IsNull());
    EXPECT_TRUE(FindTypeTreeChildByPath(sample.tree.Root(), "c.x").IsNull());

    TypeTree prefixed;
    AddNode(prefixed, prefixed.Root(), "int", "m_Value");
    // A name that is only the beginning of a child's name does not match.
    EXPECT_TRUE(FindTypeTreeChildByPath(prefixed.Root(), "m_Val").IsNull());
}

TEST(TypeTree, IsEqualComparesSizesVersionsNamesAlignmentAndChildren)
{
    struct Case
    {
        const char* what;
        void (*change)(SampleTree&);
        bool equal;
    };
    // Alignment is the one meta flag that counts, while the other flags and the index may differ.
    // The extra child is attached to the root, reached from z over two fathers.
    const Case cases[] = {
        {"identical", [](SampleTree&) {}, true},
        {"byte size", [](SampleTree& s) { s.tree.GetNode(s.x.GetIndex()).m_ByteSize = 2; }, false},
        {"version", [](SampleTree& s) { s.tree.GetNode(s.b.GetIndex()).m_Version = 2; }, false},
        {"type", [](SampleTree& s) { s.tree.SetType(s.c, "unsigned int"); }, false},
        {"name", [](SampleTree& s) { s.tree.SetName(s.z, "w"); }, false},
        {"alignment", [](SampleTree& s) { s.tree.GetNode(s.c.GetIndex()).m_MetaFlag |= MetaFlagBits(kMetaAlignAfter); }, false},
        {"other meta flags", [](SampleTree& s) { s.tree.GetNode(s.c.GetIndex()).m_MetaFlag |= 0x800; }, true},
        {"index", [](SampleTree& s) { s.tree.GetNode(s.c.GetIndex()).m_Index = 9; }, true},
        {"extra child", [](SampleTree& s) { AddNode(s.tree, s.z.Father().Father(), "int", "d", 4); }, false},
    };
    for (const Case& c : cases)
    {
        // Both trees are built anew for each case, so a change stays within its case.
        SampleTree reference;
        SampleTree changed;
        c.change(changed);
        EXPECT_EQ(c.equal, TypeTree::IsEqual(reference.tree.Root(), changed.tree.Root())) << c.what;
        // Repeated with the sides exchanged, because an additional child has to be noticed
        // whichever tree has it.
        EXPECT_EQ(c.equal, TypeTree::IsEqual(changed.tree.Root(), reference.tree.Root())) << c.what;
    }
}

TEST(TypeTree, NamesCompareAsTextWhereverTheyAreStored)
{
    TypeTree common;
    common.SetType(common.Root(), "Thing");
    common.SetName(common.Root(), "Base");
    AddNode(common, common.Root(), "int", "m_Name", 4);
    TypeTree local;
    local.GetStringBuffer().assign("int\0m_Name", "int\0m_Name" + 11);
    local.SetType(local.Root(), "Thing");
    local.SetName(local.Root(), "Base");
    TypeTreeIterator node = local.AddChild(local.Root());
    // Offsets are written directly because SetType would find "int" in the common table. Without
    // the common flag, 0 and 4 point into the tree's own buffer, so equal names sit at different
    // offsets in the two trees.
    local.GetNode(node.GetIndex()).m_TypeStrOffset = 0;
    local.GetNode(node.GetIndex()).m_NameStrOffset = 4;
    local.GetNode(node.GetIndex()).m_ByteSize = 4;
    EXPECT_TRUE(TypeTree::IsEqual(common.Root(), local.Root()));
}
