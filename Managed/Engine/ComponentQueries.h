// The typed forms of the component queries that Component and GameObject
// share: a query's result object taken as T, or as an array of T.
#pragma once

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine
{
template <class T>
using ComponentArray = ostrac::Array<ostrac::Ref<T>>;
template <class T>
using ComponentList = ostrac::List<ostrac::Ref<T>>;

// The engine makes the array with T's class as its element class.
template <class T>
ComponentArray<T> AsComponentArray(const ostrac::Ref<ostrac::ArrayBase>& found)
{
    if (!found)
        return nullptr;
    ComponentArray<T> typed = ComponentArray<T>::FromObject(found.Get());
    if (!typed)
        ostrac::Raise<ostrac::InvalidCastException>("Specified cast is not valid.");
    return typed;
}
}  // namespace MoxelEngine
