// Boxing: a value-type value as an object of its class, the value 16 bytes
// into the object, right after the header.
#pragma once

#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class Class;

// The object that holds one boxed value; the value follows the header.
class BoxedValue : public Object
{
public:
    BoxedValue() = default;
    ~BoxedValue() override;

    void* GetValue() { return reinterpret_cast<char*>(this) + sizeof(Object); }
};

// A value-type class: a new box holding a copy of the value at the address.
// A reference class: the object whose reference is stored at the address.
Ref<Object> BoxValue(Class* klass, const void* value);
// The address of a boxed value; null (logged) when the object is no box.
void* UnboxValue(Object* object);

} // namespace ostrac
