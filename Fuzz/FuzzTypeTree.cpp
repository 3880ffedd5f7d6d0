// Fuzz target: a stored type tree in either form and byte order. The first
// byte picks the file version and byte order; the rest is the tree. A tree
// that reads must be walkable, equal to itself, and survive being written
// and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Player/RuntimeStartup.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeStorage.h"

namespace
{
const int kVersions[] = {2, 3, 9, 11, 10, 17};

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void Walk(const TypeTree& tree)
{
    size_t characters = 0;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        characters += std::strlen(node.Name()) + std::strlen(node.Type());
        const TypeTreeIterator father = node.Father();
        Check(i == 0 ? father.IsNull() : !father.IsNull() && father.GetIndex() < i);
        const TypeTreeIterator child = node.Children();
        Check(child.IsNull() || child.Father() == node);
        const TypeTreeIterator next = node.Next();
        Check(next.IsNull() || next.Father() == father);
        Check(!node.Last().IsNull());
    }
    Check(characters < SIZE_MAX);
    FindTypeTreeChildByPath(tree.Root(), "m_Data.Array.data");
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int version = kVersions[(data[0] & 0x7F) % (sizeof(kVersions) / sizeof(kVersions[0]))];
    const bool swapped = (data[0] & 0x80) != 0;
    const uint8_t* const begin = data + 1;
    const uint8_t* const end = data + size;

    TypeTree tree;
    const uint8_t* cursor = begin;
    if (!ReadTypeTree(tree, cursor, end, version, swapped))
    {
        Check(cursor == begin && tree.GetNodeCount() == 1);
        return 0;
    }
    Check(cursor > begin && cursor <= end);
    Walk(tree);
    Check(TypeTree::IsEqual(tree.Root(), tree.Root()));

    DynamicArray<uint8_t> written;
    WriteTypeTree(tree, written, version, swapped);
    TypeTree again;
    const uint8_t* rereadCursor = written.data();
    Check(ReadTypeTree(again, rereadCursor, written.data() + written.size(), version, swapped));
    Check(rereadCursor == written.data() + written.size());
    Check(TypeTree::IsEqual(tree.Root(), again.Root()));
    return 0;
}
