// TLSAllocator over StackAllocator: per-thread forwarding and the registry of
// all threads' stacks.
#include "Runtime/Memory/TLSAllocator.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/StackAllocator.h"

// Constant-initialised and without a destructor, so it is usable on any
// thread at any time, from any translation unit.
MOXEL_EXECUTABLE_THREAD_LOCAL constinit thread_local StackAllocator* t_ThreadTempAllocator = nullptr;

// Static because every instance would share the same thread-local slot.
template <class T>
std::atomic<int> TLSAllocator<T>::s_InstanceCount{0};

template <class T>
TLSAllocator<T>::TLSAllocator(const char* name) : BaseAllocator(name)
{
    // fetch_add returns the count before this instance, so the first one sees 0. A further
    // instance is reported but still constructed and counted, which keeps the destructor's
    // decrement balanced.
    if (s_InstanceCount.fetch_add(1) > 0)
    {
        LogMessage("Only one instance of the TLS allocator is allowed because of TLS implementation", 0, "", __LINE__,
                   kLogModeError);
    }
}

template <class T>
T* TLSAllocator<T>::GetThreadAllocator() const
{
    return static_cast<T*>(t_ThreadTempAllocator);
}

template <class T>
TLSAllocator<T>::~TLSAllocator()
{
    s_InstanceCount.fetch_sub(1);
}

template <class T>
bool TLSAllocator<T>::IsActive()
{
    return GetThreadAllocator() != nullptr;
}

template <class T>
void* TLSAllocator<T>::Allocate(size_t size, size_t alignment)
{
    T* stack = GetThreadAllocator();
    // A thread with no attached stack gets null; none is created on demand.
    return stack != nullptr ? stack->Allocate(size, alignment) : nullptr;
}

template <class T>
void* TLSAllocator<T>::Reallocate(void* pointer, size_t size, size_t alignment)
{
    T* stack = GetThreadAllocator();
    return stack != nullptr ? stack->Reallocate(pointer, size, alignment) : nullptr;
}

template <class T>
void TLSAllocator<T>::Deallocate(void* pointer)
{
    // The result is dropped here; a caller that must know whether the stack took the pointer uses
    // TryDeallocate.
    TryDeallocate(pointer);
}

template <class T>
bool TLSAllocator<T>::TryDeallocate(void* pointer)
{
    T* stack = GetThreadAllocator();
    // Only the calling thread's stack is asked, so a pointer from another thread's stack is not
    // looked up in its owner.
    return stack != nullptr && stack->TryDeallocate(pointer);
}

template <class T>
bool TLSAllocator<T>::Contains(const void* pointer)
{
    T* stack = GetThreadAllocator();
    return stack != nullptr && stack->Contains(pointer);
}

template <class T>
size_t TLSAllocator<T>::GetPtrSize(const void* pointer)
{
    T* stack = GetThreadAllocator();
    return stack != nullptr ? stack->GetPtrSize(pointer) : 0;
}

// Under the registry mutex, so that a thread cleaning up cannot free a stack
// while it is read.
template <class T>
template <class Getter>
size_t TLSAllocator<T>::SumRegistered(Getter getter) const
{
    Mutex::AutoLock lock(m_RegistryMutex);
    size_t sum = 0;
    for (const T* stack : m_Registry)
    {
        // Empty entries can lie between used ones, because ThreadCleanup clears its entry in
        // place. The loop therefore cannot stop at the first null.
        if (stack != nullptr)
            sum += (stack->*getter)();
    }
    return sum;
}

template <class T>
size_t TLSAllocator<T>::GetUsedBytes() const
{
    return SumRegistered(&T::GetUsedBytes);
}

template <class T>
size_t TLSAllocator<T>::GetReservedBytes() const
{
    return SumRegistered(&T::GetReservedBytes);
}

template <class T>
size_t TLSAllocator<T>::GetOverheadBytes() const
{
    return SumRegistered(&T::GetOverheadBytes);
}

template <class T>
void TLSAllocator<T>::ThreadInitialize(BaseAllocator* stackAllocator)
{
    T* stack = static_cast<T*>(stackAllocator);
    // Attached before the registry is searched, so a thread that finds all 128 entries taken still
    // has a working stack and is merely absent from the sums.
    t_ThreadTempAllocator = stack;
    Mutex::AutoLock lock(m_RegistryMutex);
    for (T*& entry : m_Registry)
    {
        if (entry == nullptr)
        {
            entry = stack;
            return;
        }
    }
}

template <class T>
void TLSAllocator<T>::ThreadCleanup()
{
    T* stack = GetThreadAllocator();
    // Cleared before the stack is destroyed, so later requests on this thread find no stack
    // instead of a dead one.
    t_ThreadTempAllocator = nullptr;
    if (stack == nullptr)
        return;
    // Held until the function returns, so a sum in progress finishes before the stack is
    // destroyed, and a later one finds the entry null.
    Mutex::AutoLock lock(m_RegistryMutex);
    for (T*& entry : m_Registry)
    {
        if (entry == stack)
            entry = nullptr;
    }
    // LabelFree returns only the storage, so the destructor is called by hand first. The label
    // must match the one the stack was taken under.
    stack->~T();
    LabelFree(stack, kMemManager);
}

template <class T>
void TLSAllocator<T>::FrameMaintenance(bool cleanup)
{
    if (T* stack = GetThreadAllocator())
        stack->FrameMaintenance(cleanup);
}

// The member definitions are visible only in this source file, so another T needs its own
// instantiation here.
template class TLSAllocator<StackAllocator>;
