// The object root: construction under the runtime, and reference counting.
#include "Platform/ScriptRuntime/Object.h"

#include "Platform/ScriptRuntime/ObjectConstruction.h"
#include "Platform/ScriptRuntime/ObjectPrefix.h"
#include "Runtime/Core/LogMessage.h"

namespace ostrac
{
// Gives each object its class during construction and keeps its reference count in the prefix
// before it.
Object::Object() : m_Class(TakeConstructingClass())
{
    if (m_Class == nullptr)
        LogError("A script object was constructed outside the script runtime; create script objects with ostrac::New");
}

Object::~Object() = default;

void RetainObject(const Object* object) noexcept
{
    PrefixOf(object)->referenceCount.fetch_add(1, std::memory_order_relaxed);
}

void ReleaseObject(const Object* object) noexcept
{
    // fetch_sub returns the old count, so 1 means this call dropped the last reference.
    if (PrefixOf(object)->referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        OnLastReference(const_cast<Object*>(object));
}

int32_t GetObjectReferenceCount(const Object* object) noexcept
{
    return PrefixOf(object)->referenceCount.load(std::memory_order_acquire);
}

Object* LoadReference(const void* slot) noexcept { return *static_cast<Object* const*>(slot); }

void StoreReference(void* slot, Object* value) noexcept
{
    Object** target = static_cast<Object**>(slot);
    // Retaining first keeps a self-store alive: a count of 1 goes to 2 and back, never to 0.
    if (value != nullptr)
        RetainObject(value);
    Object* previous = *target;
    *target = value;
    // Released last, so that anything run by the final release already finds the new value in the
    // slot.
    if (previous != nullptr)
        ReleaseObject(previous);
}

} // namespace ostrac
