// PointerTable: one bit per 16-byte granule of address space, recording the
// block pointers an allocator handed out, so that ownership is a fixed
// descent (region, three levels, leaf word) instead of a search. Not
// thread-safe: its owner locks around every call.
#pragma once

#include <cstddef>
#include <cstdint>

class PointerTable
{
public:
    // Distinct 4 GiB regions one table can cover. The system heap spreads
    // blocks over many regions here (one per size class under the address
    // sanitizer), so the table has room for all of them.
    static constexpr int kRegionCount = 128;

    PointerTable() = default;
    ~PointerTable();
    PointerTable(const PointerTable&) = delete;
    PointerTable& operator=(const PointerTable&) = delete;

    // False when the pointer cannot be recorded: no region left (logged) or no
    // memory for a node.
    bool Insert(const void* pointer);
    // False when the pointer was not recorded.
    bool Remove(const void* pointer);
    // Only recorded pointers answer true; interior addresses do not.
    bool Contains(const void* pointer) const;

    // Bytes of the nodes currently held.
    size_t GetNodeBytes() const { return m_NodeBytes; }

private:
    struct Leaf
    {
        uint32_t words[16];
        uint32_t count;
    };
    struct ThirdLevel
    {
        Leaf* leaves[32];
        uint64_t reserved;
    };
    struct SecondLevel
    {
        ThirdLevel* children[128];
        uint64_t reserved;
    };
    struct Root
    {
        SecondLevel* children[128];
        uint64_t reserved;
    };
    struct Region
    {
        uint32_t key;
        Root* root;
    };

    int RegionSlot(uint32_t key) const;
    const Root* FindRoot(uintptr_t address) const;
    Leaf* FindLeaf(uintptr_t address) const;
    Leaf* FindOrCreateLeaf(uintptr_t address);
    template <class T>
    T* CreateNode();
    template <class T>
    void ReleaseNode(T* node);

    Region m_Regions[kRegionCount] = {};
    size_t m_NodeBytes = 0;
};
