// The global operators new and delete, routed through the memory hub under
// label NewDelete. They work from static constructors: the hub is built on
// first use. The throwing forms throw std::bad_alloc after the hub's
// out-of-memory report, since a null result from them is undefined behaviour.
#include <new>

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/MemoryAlignment.h"

namespace
{
// Funnels the forms of new into NewBlock and those of delete into DeleteBlock. Both name the same
// label, so scalar, array, aligned and nothrow memory returns by one route. The throwing forms go
// through ThrowingNew, which turns a null result into an exception. The two strings stand in for a
// source path and tell scalar from array requests; being constant-initialised, they are ready even
// when a static constructor elsewhere calls new first.
const char* const kNewFile = "Overloaded New";
const char* const kNewArrayFile = "Overloaded New[]";

void* NewBlock(size_t size, size_t alignment, const char* file) noexcept
{
    // No option to accept failure is passed, not even for the nothrow forms, which hand a null
    // result to their caller.
    return LabelAlloc(size, alignment, kMemNewDeleteId, kAllocateOptionNone, file, 0);
}

// A size of 0 is taken as 4.
void* ThrowingNew(size_t size, size_t alignment, const char* file)
{
    void* memory = NewBlock(size == 0 ? 4 : size, alignment, file);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

// Sizes and alignments given to delete are dropped on the way here, since LabelFree works from the
// pointer and the label.
void DeleteBlock(void* pointer) noexcept { LabelFree(pointer, kMemNewDeleteId); }
}

void* operator new(size_t size) { return ThrowingNew(size, kMinimumAlignment, kNewFile); }
void* operator new[](size_t size) { return ThrowingNew(size, kMinimumAlignment, kNewArrayFile); }
// Chosen by the compiler for types aligned beyond the default of plain new. std::align_val_t is a
// scoped enum, hence the explicit conversion.
void* operator new(size_t size, std::align_val_t alignment) { return ThrowingNew(size, size_t(alignment), kNewFile); }
void* operator new[](size_t size, std::align_val_t alignment)
{
    return ThrowingNew(size, size_t(alignment), kNewArrayFile);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept { return NewBlock(size, kMinimumAlignment, kNewFile); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return NewBlock(size, kMinimumAlignment, kNewArrayFile);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewBlock(size, size_t(alignment), kNewFile);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewBlock(size, size_t(alignment), kNewArrayFile);
}

void operator delete(void* pointer) noexcept { DeleteBlock(pointer); }
void operator delete[](void* pointer) noexcept { DeleteBlock(pointer); }
void operator delete(void* pointer, size_t) noexcept { DeleteBlock(pointer); }
void operator delete[](void* pointer, size_t) noexcept { DeleteBlock(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { DeleteBlock(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { DeleteBlock(pointer); }
void operator delete(void* pointer, size_t, std::align_val_t) noexcept { DeleteBlock(pointer); }
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept { DeleteBlock(pointer); }
// The nothrow forms of delete run when a constructor throws inside a nothrow new expression; an
// ordinary delete expression does not select them.
void operator delete(void* pointer, const std::nothrow_t&) noexcept { DeleteBlock(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { DeleteBlock(pointer); }
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { DeleteBlock(pointer); }
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { DeleteBlock(pointer); }
