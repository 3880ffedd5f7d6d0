// Boxing and unboxing of value-type values.
#include "Platform/ScriptRuntime/Box.h"

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/ValueOps.h"
#include "Runtime/Core/LogMessage.h"

namespace ostrac
{
// Copies a value in behind an object header and hands its address back later, leaving the
// type-specific work to the class's ValueOps: copyConstruct fills the box in BoxValue, and the
// destructor runs destroy on the same bytes when that entry is set.
BoxedValue::~BoxedValue()
{
    if (const ValueOps* ops = GetClass()->GetValueOps(); ops->destroy != nullptr)
        ops->destroy(GetValue());
}

Ref<Object> BoxValue(Class* klass, const void* value)
{
    if (klass == nullptr || value == nullptr)
    {
        LogError("Cannot box a value without its class or its address");
        return nullptr;
    }
    if (!klass->IsValueType())
        return Ref<Object>(LoadReference(value));
    void* memory = detail::BeginObjectConstruction(klass, static_cast<size_t>(klass->GetInstanceSize()));
    if (memory == nullptr)
        return nullptr;
    BoxedValue* box = ::new (memory) BoxedValue();
    // The BoxedValue constructor covers only the header, so the value bytes behind it are
    // constructed here, before EndObjectConstruction completes the object.
    klass->GetValueOps()->copyConstruct(box->GetValue(), value);
    return Ref<Object>::Adopt(detail::EndObjectConstruction(klass, memory, box));
}

void* UnboxValue(Object* object)
{
    if (object == nullptr || !object->GetClass()->IsValueType())
    {
        LogError("Cannot unbox an object that holds no value");
        return nullptr;
    }
    return static_cast<BoxedValue*>(object)->GetValue();
}

} // namespace ostrac
