// The argument of an event message: a value type boxed as the receiving
// method's parameter expects it.
#pragma once

#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/ClassOf.h"

namespace toolkit
{
template <class T>
ostrac::Ref<ostrac::Object> EventArgument(T value)
{
    return ostrac::BoxValue(ostrac::ClassOf<T>(), &value);
}
}  // namespace toolkit
