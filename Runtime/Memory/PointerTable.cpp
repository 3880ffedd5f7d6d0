// The pointer table's tree: region key (address bits 32-63), then address
// bits 25-31, 18-24 and 13-17, then a leaf word (bits 9-12) and bit (4-8).
#include "Runtime/Memory/PointerTable.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/MemoryAlignment.h"

namespace
{
// A leaf covers 8 KiB (16 words of 32 bits, 16 bytes to a bit), a third-level node 256 KiB, a
// second-level node 32 MiB and a root 4 GiB. Address 0x12345670 has region key 0 and goes through
// root child 9, second-level child 13 and leaf 2 to bit 7 of word 11.
uint32_t RegionKey(uintptr_t address) { return static_cast<uint32_t>(uint64_t(address) >> 32); }
unsigned RootIndex(uintptr_t address) { return (address >> 25) & 127; }
unsigned SecondIndex(uintptr_t address) { return (address >> 18) & 127; }
unsigned ThirdIndex(uintptr_t address) { return (address >> 13) & 31; }
unsigned WordIndex(uintptr_t address) { return (address >> 9) & 15; }
uint32_t BitMask(uintptr_t address) { return uint32_t(1) << ((address >> 4) & 31); }
}

static_assert(sizeof(void*) * 128 + 8 == 1032, "root and second-level nodes are 1,032 bytes");

PointerTable::~PointerTable()
{
    // Children go before their parents, because a node's pointers are the sole way to reach the
    // level below it.
    for (Region& region : m_Regions)
    {
        if (region.root == nullptr)
            continue;
        for (SecondLevel* second : region.root->children)
        {
            if (second == nullptr)
                continue;
            for (ThirdLevel* third : second->children)
            {
                if (third == nullptr)
                    continue;
                // Leaves need no null test here, since ReleaseNode ignores null; the levels above
                // are tested because they are dereferenced first.
                for (Leaf* leaf : third->leaves)
                    ReleaseNode(leaf);
                ReleaseNode(third);
            }
            ReleaseNode(second);
        }
        ReleaseNode(region.root);
    }
}

template <class T>
T* PointerTable::CreateNode()
{
    // No constructor runs: zeroed memory already is a valid empty node, with null children, clear
    // bits and a count of 0.
    T* node = static_cast<T*>(LowLevelAllocator::MallocZeroed(sizeof(T)));
    if (node != nullptr)
        m_NodeBytes += sizeof(T);
    return node;
}

template <class T>
void PointerTable::ReleaseNode(T* node)
{
    if (node == nullptr)
        return;
    LowLevelAllocator::Free(node, sizeof(T));
    m_NodeBytes -= sizeof(T);
}

// Addresses below 4 GiB own entry 0; every other region key takes the first
// entry without a tree. Entries with trees are never given up, so the first
// entry without one ends the search. Returns that entry (or the key's own),
// -1 when the table is full.
int PointerTable::RegionSlot(uint32_t key) const
{
    if (key == 0)
        return 0;
    // The root is tested before the key, as a key means nothing until its entry has a tree. The
    // search claims nothing, so callers must still look at the root: if entry 1 holds key 5 and
    // entry 2 is free, key 7 gets 2 whether or not it is ever inserted.
    for (int index = 1; index < kRegionCount; ++index)
    {
        if (m_Regions[index].root == nullptr || m_Regions[index].key == key)
            return index;
    }
    return -1;
}

const PointerTable::Root* PointerTable::FindRoot(uintptr_t address) const
{
    const int slot = RegionSlot(RegionKey(address));
    if (slot < 0 || m_Regions[slot].root == nullptr)
        return nullptr;
    return m_Regions[slot].root;
}

PointerTable::Leaf* PointerTable::FindLeaf(uintptr_t address) const
{
    const Root* root = FindRoot(address);
    if (root == nullptr)
        return nullptr;
    const SecondLevel* second = root->children[RootIndex(address)];
    if (second == nullptr)
        return nullptr;
    const ThirdLevel* third = second->children[SecondIndex(address)];
    if (third == nullptr)
        return nullptr;
    return third->leaves[ThirdIndex(address)];
}

PointerTable::Leaf* PointerTable::FindOrCreateLeaf(uintptr_t address)
{
    const int slot = RegionSlot(RegionKey(address));
    if (slot < 0)
    {
        LogMessage("Using memoryadresses from more that 16GB of memory", 0, "", __LINE__, kLogModeError);
        return nullptr;
    }
    Region& region = m_Regions[slot];
    if (region.root == nullptr)
    {
        // The key is written once the root exists, so a failed allocation leaves the entry free
        // for any region.
        if ((region.root = CreateNode<Root>()) == nullptr)
            return nullptr;
        region.key = RegionKey(address);
    }
    Root* root = region.root;
    // A reference to the parent's slot, so a new node is linked as soon as it is created. If a
    // deeper level then fails, the nodes made so far stay attached for a later insert or the
    // destructor.
    SecondLevel*& second = root->children[RootIndex(address)];
    if (second == nullptr && (second = CreateNode<SecondLevel>()) == nullptr)
        return nullptr;
    ThirdLevel*& third = second->children[SecondIndex(address)];
    if (third == nullptr && (third = CreateNode<ThirdLevel>()) == nullptr)
        return nullptr;
    Leaf*& leaf = third->leaves[ThirdIndex(address)];
    if (leaf == nullptr)
        leaf = CreateNode<Leaf>();
    return leaf;
}

bool PointerTable::Insert(const void* pointer)
{
    const uintptr_t address = AddressOf(pointer);
    // The low four address bits have no place in the tree: 0x1008 would set the bit that belongs
    // to 0x1000.
    if (address % 16 != 0)
        return false;
    Leaf* leaf = FindOrCreateLeaf(address);
    if (leaf == nullptr)
        return false;
    uint32_t& word = leaf->words[WordIndex(address)];
    // Recording a pointer twice succeeds but counts once. The count must equal the number of set
    // bits, because Remove frees the leaf when it reaches 0.
    if ((word & BitMask(address)) == 0)
    {
        word |= BitMask(address);
        ++leaf->count;
    }
    return true;
}

bool PointerTable::Remove(const void* pointer)
{
    const uintptr_t address = AddressOf(pointer);
    Leaf* leaf = FindLeaf(address);
    if (leaf == nullptr || (leaf->words[WordIndex(address)] & BitMask(address)) == 0)
        return false;
    leaf->words[WordIndex(address)] &= ~BitMask(address);
    if (--leaf->count == 0)
    {
        // Empty leaves go back at once; the levels above stay for the table's life.
        ThirdLevel* third = FindRoot(address)->children[RootIndex(address)]->children[SecondIndex(address)];
        // The slot is cleared so that no later descent reaches the freed leaf; the next insert in
        // this 8 KiB creates a new one. The path to it needs no null tests, as FindLeaf has just
        // followed it.
        third->leaves[ThirdIndex(address)] = nullptr;
        ReleaseNode(leaf);
    }
    return true;
}

bool PointerTable::Contains(const void* pointer) const
{
    const uintptr_t address = AddressOf(pointer);
    if (address % 16 != 0)
        return false;
    const Leaf* leaf = FindLeaf(address);
    return leaf != nullptr && (leaf->words[WordIndex(address)] & BitMask(address)) != 0;
}
