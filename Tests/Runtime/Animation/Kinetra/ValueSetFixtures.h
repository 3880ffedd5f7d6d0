// Value sets for the runtime's tests: an allocator that hands out heap
// blocks, checks their alignment and frees, and can refuse its n-th
// request; and value-array constants written as lists of entries.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <new>
#include <set>
#include <vector>

#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace valuesets
{
class RecordedAllocator : public kinetra::memory::Allocator
{
public:
    // Refuses request number `refused` (counted from 1); 0 refuses none.
    explicit RecordedAllocator(int refused = 0) : m_Refused(refused) {}
    ~RecordedAllocator()
    {
        EXPECT_TRUE(live.empty()) << live.size() << " block(s) never freed";
        for (void* block : live)
            ::operator delete(block, std::align_val_t(16));
    }
    void* Allocate(uint64_t size, uint64_t alignment) override
    {
        if (++requests == m_Refused)
            return nullptr;
        EXPECT_LE(alignment, 16u);
        void* block = ::operator new(size_t(size), std::align_val_t(16));
        live.insert(block);
        return block;
    }
    void Deallocate(void* pointer) override
    {
        EXPECT_EQ(1u, live.erase(pointer)) << "freed twice or never allocated";
        ::operator delete(pointer, std::align_val_t(16));
    }

    std::set<void*> live;
    int requests = 0;

private:
    int m_Refused;
};

struct Entry
{
    uint32_t id;
    uint32_t type;
    uint32_t index;
};

// A constant of the given entries, in order.
inline kinetra::ValueArrayConstant* ConstantOf(std::initializer_list<Entry> entries,
                                               kinetra::memory::Allocator& allocator)
{
    kinetra::ValueArrayConstant* constant =
        kinetra::MakeValueArrayConstant(kinetra::kNoValueType, static_cast<uint32_t>(entries.size()), allocator);
    uint32_t i = 0;
    for (const Entry& entry : entries)
    {
        constant->m_ValueArray[i].m_ID = entry.id;
        constant->m_ValueArray[i].m_Type = entry.type;
        constant->m_ValueArray[i].m_Index = entry.index;
        ++i;
    }
    return constant;
}

// A constant, a set of arrays and masks made from it, freed together.
struct ValueSet
{
    ValueSet(std::initializer_list<Entry> entries, kinetra::memory::Allocator& allocator)
        : allocator(allocator), constant(ConstantOf(entries, allocator))
    {}
    ValueSet(const ValueSet&) = delete;
    ValueSet& operator=(const ValueSet&) = delete;
    ~ValueSet()
    {
        for (kinetra::ValueArray* values : arrays)
            kinetra::FreeValueArray(values, allocator);
        for (kinetra::ValueArrayMask* mask : masks)
            kinetra::FreeValueArrayMask(mask, allocator);
        kinetra::FreeValueArrayConstant(constant, allocator);
    }
    kinetra::ValueArray& Values()
    {
        arrays.push_back(kinetra::MakeValueArray(*constant, allocator));
        return *arrays.back();
    }
    // A mask with every flag set to `flag`.
    kinetra::ValueArrayMask& Mask(uint8_t flag = 1)
    {
        masks.push_back(kinetra::MakeValueArrayMask(*constant, allocator));
        kinetra::FillValueArrayMask(*masks.back(), flag);
        return *masks.back();
    }

    kinetra::memory::Allocator& allocator;
    kinetra::ValueArrayConstant* constant;
    std::vector<kinetra::ValueArray*> arrays;
    std::vector<kinetra::ValueArrayMask*> masks;
};
}  // namespace valuesets
