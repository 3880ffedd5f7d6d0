// Fuzz target: a stored type tree in either form and byte order. The first
// byte picks the file version and byte order; the rest is the tree. A tree
// that reads must be walkable, equal to itself, and survive being written
// and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeStorage.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
const int kVersions[] = {2, 3, 9, 11, 10, 17};

void Walk(const TypeTree& tree)
{
    size_t characters = 0;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        characters += std::strlen(node.Name()) + std::strlen(node.Type());
        const TypeTreeIterator father = node.Father();
        FuzzCheck(i == 0 ? father.IsNull() : !father.IsNull() && father.GetIndex() < i);
        const TypeTreeIterator child = node.Children();
        FuzzCheck(child.IsNull() || child.Father() == node);
        const TypeTreeIterator next = node.Next();
        FuzzCheck(next.IsNull() || next.Father() == father);
        FuzzCheck(!node.Last().IsNull());
    }
    FuzzCheck(characters < SIZE_MAX);
    FindTypeTreeChildByPath(tree.Root(), "m_Data.Array.data");
}
}

void FuzzSetUp() { StartRuntime(); }

void FuzzOneInput(const FuzzInput& input)
{
    const int version = kVersions[(input.selector & 0x7F) % (sizeof(kVersions) / sizeof(kVersions[0]))];
    const bool swapped = (input.selector & 0x80) != 0;
    const uint8_t* const begin = input.bytes;
    const uint8_t* const end = input.bytes + input.size;

    TypeTree tree;
    const uint8_t* cursor = begin;
    if (!ReadTypeTree(tree, cursor, end, version, swapped))
    {
        FuzzCheck(cursor == begin && tree.GetNodeCount() == 1);
        return;
    }
    FuzzCheck(cursor > begin && cursor <= end);
    Walk(tree);
    FuzzCheck(TypeTree::IsEqual(tree.Root(), tree.Root()));

    DynamicArray<uint8_t> written;
    WriteTypeTree(tree, written, version, swapped);
    TypeTree again;
    const uint8_t* rereadCursor = written.data();
    FuzzCheck(ReadTypeTree(again, rereadCursor, written.data() + written.size(), version, swapped));
    FuzzCheck(rereadCursor == written.data() + written.size());
    FuzzCheck(TypeTree::IsEqual(tree.Root(), again.Root()));
}
