// The last release of a shared object.
#include "Runtime/Support/ThreadSharedObject.h"

#include "Runtime/Memory/LabelAllocation.h"

void ThreadSharedObject::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) != 1)
        return;
    MemLabelIdentifier label = m_Label;
    // The block starts at the most derived object, which need not be where
    // this base sits.
    void* block = dynamic_cast<void*>(this);
    this->~ThreadSharedObject();
    LabelDelete(block, label, true);
}
