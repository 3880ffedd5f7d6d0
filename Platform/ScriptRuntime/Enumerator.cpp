// Coroutine enumerators: the iterator object that owns a coroutine frame and
// steps it for the engine.
#include "Platform/ScriptRuntime/Enumerator.h"

#include <new>
#include <utility>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace ostrac
{
Enumerator Enumerator::promise_type::get_return_object()
{
    Ref<Iterator> iterator = New<Iterator>();
    if (!iterator)
        return nullptr;
    // The handle is recovered from the promise's place in the frame. From here the iterator owns
    // the frame, and its destructor or Dispose destroys it.
    iterator->m_Coroutine = Iterator::Handle::from_promise(*this);
    iterator->m_Owner = std::move(m_Owner);
    return Enumerator(std::move(iterator));
}

void* Enumerator::promise_type::operator new(size_t size)
{
    void* frame = LabelAlloc(size, 16, kMemMono, kAllocateOptionReturnNullIfOutOfMemory);
    // The promise names no fallback for a failed allocation, so null must become an exception
    // here.
    if (frame == nullptr)
        throw std::bad_alloc();
    return frame;
}

void Enumerator::promise_type::operator delete(void* frame, size_t) noexcept { LabelFree(frame, kMemMono); }

Enumerator Enumerator::FromObject(Object* object)
{
    if (object == nullptr || !object->GetClass()->IsSubclassOf(ClassOf<IEnumerator>()))
        return nullptr;
    return Enumerator(Ref<Object>(object));
}

Iterator::~Iterator()
{
    if (m_Coroutine)
        m_Coroutine.destroy();
}

bool Iterator::MoveNext()
{
    if (!m_Coroutine || m_Coroutine.done())
        return false;
    if (m_Running)
        Raise<InvalidOperationException>("A coroutine cannot step itself.");
    // The body may drop the last other reference to this iterator.
    Ref<Iterator> self(this);
    m_Running = true;
    m_Coroutine.resume();
    // Reached even when the body throws: unhandled_exception stores the exception in the promise,
    // so resume() returns normally.
    m_Running = false;
    Enumerator::promise_type& promise = m_Coroutine.promise();
    if (!m_Coroutine.done())
        return true;
    // final_suspend keeps the ended frame alive, so its promise can still be read. The exception
    // is moved out before it is thrown: the step that ends the body throws it, and a later
    // MoveNext just returns false.
    promise.m_Current = nullptr;
    if (std::exception_ptr exception = std::exchange(promise.m_Exception, nullptr))
        std::rethrow_exception(exception);
    return false;
}

Ref<Object> Iterator::get_Current() { return m_Coroutine ? m_Coroutine.promise().m_Current : nullptr; }

void Iterator::Dispose()
{
    if (m_Running)
        Raise<InvalidOperationException>("A coroutine cannot dispose of itself.");
    if (m_Coroutine)
        m_Coroutine.destroy();
    // Nulling the handle keeps the destructor from destroying the frame again and makes MoveNext
    // return false and get_Current null.
    m_Coroutine = nullptr;
}

} // namespace ostrac
