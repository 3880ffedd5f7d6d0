// The allocator slot every transfer kind carries: an asset whose stored
// form is a constant of self-relative records puts its own arena there
// before transferring the constant; every allocation of the transfer comes
// from it. Empty unless set; the type tree and the reference remap never
// allocate.
#pragma once

namespace kinetra::memory
{
class Allocator;
}

class TransferAllocatorSlot
{
public:
    kinetra::memory::Allocator* GetAllocator() const { return m_Allocator; }
    void SetAllocator(kinetra::memory::Allocator* allocator) { m_Allocator = allocator; }

private:
    kinetra::memory::Allocator* m_Allocator = nullptr;
};
