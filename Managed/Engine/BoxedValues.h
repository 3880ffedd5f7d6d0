// Reading boxed values by their exact class, for the code that prints
// script values (composite formatting, script literals).
#pragma once

#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/ClassOf.h"

namespace MoxelEngine
{
template <class T>
bool Holds(ostrac::Object* value)
{
    return value->GetClass() == ostrac::ClassOf<T>();
}

template <class T>
T Unboxed(ostrac::Object* value)
{
    return *static_cast<const T*>(ostrac::UnboxValue(value));
}
}  // namespace MoxelEngine
