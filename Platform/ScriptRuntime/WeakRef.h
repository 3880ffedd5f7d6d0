// WeakRef<T>: a reference that does not keep its object alive, for
// back-pointers (a child's parent, an event's owner) that would otherwise
// make reference cycles. Lock() gives a counted reference, or null once the
// object's last counted reference is gone.
#pragma once

#include <utility>

#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
struct WeakControl;

// Runtime-internal parts of weak references.
WeakControl* AcquireWeakControl(Object* object);
void ShareWeakControl(WeakControl* control) noexcept;
void ReleaseWeakControl(WeakControl* control) noexcept;
// The target with a counted reference taken, or null.
Object* LockWeakControl(WeakControl* control) noexcept;
// Called before an object is destroyed: its weak references see null from then on.
void ClearWeakReferences(Object* object) noexcept;

template <class T>
class WeakRef
{
public:
    WeakRef() = default;
    WeakRef(T* object) : m_Control(object != nullptr ? AcquireWeakControl(object) : nullptr) {}
    WeakRef(const Ref<T>& object) : WeakRef(object.Get()) {}
    WeakRef(const WeakRef& other) : m_Control(other.m_Control)
    {
        if (m_Control != nullptr)
            ShareWeakControl(m_Control);
    }
    WeakRef(WeakRef&& other) noexcept : m_Control(std::exchange(other.m_Control, nullptr)) {}
    ~WeakRef() { ReleaseWeakControl(m_Control); }
    WeakRef& operator=(WeakRef other) noexcept
    {
        std::swap(m_Control, other.m_Control);
        return *this;
    }

    Ref<T> Lock() const
    {
        return Ref<T>::Adopt(static_cast<T*>(m_Control != nullptr ? LockWeakControl(m_Control) : nullptr));
    }

private:
    WeakControl* m_Control = nullptr;
};

} // namespace ostrac
