// Object memory: allocation with the hidden prefix, construction hand-over,
// and the end of an object's life (finalizer queue or destruction).
#include "Platform/ScriptRuntime/ObjectAllocation.h"

#include <cstring>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Finalizer.h"
#include "Platform/ScriptRuntime/ObjectConstruction.h"
#include "Platform/ScriptRuntime/ObjectPrefix.h"
#include "Platform/ScriptRuntime/ObjectRegistry.h"
#include "Platform/ScriptRuntime/WeakRef.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace ostrac
{
namespace
{
thread_local Class* t_ConstructingClass = nullptr;

void FreeObjectMemory(Class* klass, ObjectPrefix* prefix) noexcept
{
    prefix->~ObjectPrefix();
    LabelFree(prefix, kMemMono);
    klass->NoteObjectDestroyed();
}
} // namespace

void SetConstructingClass(Class* klass) { t_ConstructingClass = klass; }

Class* TakeConstructingClass()
{
    Class* klass = t_ConstructingClass;
    t_ConstructingClass = nullptr;
    return klass;
}

void* detail::BeginObjectConstruction(Class* klass, size_t size)
{
    if (klass == nullptr)
        return nullptr;
    if (klass->IsAbstract())
    {
        LogError(FormatString("Cannot create an instance of the abstract script class %s.%s", klass->GetNamespace(),
                              klass->GetName())
                     .c_str());
        return nullptr;
    }
    size_t total = sizeof(ObjectPrefix) + size;
    void* block = LabelAlloc(total, 16, kMemMono, kAllocateOptionReturnNullIfOutOfMemory);
    if (block == nullptr)
    {
        LogError(FormatString("Out of memory for a script object of class %s.%s (%zu bytes)", klass->GetNamespace(),
                              klass->GetName(), size)
                     .c_str());
        return nullptr;
    }
    std::memset(block, 0, total);
    ObjectPrefix* prefix = ::new (block) ObjectPrefix();
    klass->NoteObjectCreated();
    SetConstructingClass(klass);
    return prefix + 1;
}

Object* detail::EndObjectConstruction(Class* klass, void* memory, Object* object)
{
    if (static_cast<void*>(object) == memory && object->GetClass() == klass)
    {
        RegisterObject(object);
        return object;
    }
    LogError(FormatString("The C++ type of the script class %s.%s must list its script base class first",
                          klass->GetNamespace(), klass->GetName())
                 .c_str());
    object->~Object();
    FreeObjectMemory(klass, static_cast<ObjectPrefix*>(memory) - 1);
    return nullptr;
}

void detail::AbandonObjectConstruction(Class* klass, void* memory) noexcept
{
    SetConstructingClass(nullptr);
    FreeObjectMemory(klass, static_cast<ObjectPrefix*>(memory) - 1);
}

void OnLastReference(Object* object) noexcept
{
    Class* klass = object->GetClass();
    uint32_t state = PrefixOf(object)->state.load(std::memory_order_acquire);
    if (klass->HasFinalizer() && (state & kObjectFinalized) == 0)
        QueueForFinalization(object);
    else
        DestroyObject(object);
}

void DestroyObject(Object* object) noexcept
{
    Class* klass = object->GetClass();
    UnregisterObject(object);
    ClearWeakReferences(object);
    object->~Object();
    FreeObjectMemory(klass, PrefixOf(object));
}

} // namespace ostrac
