// Script arrays as the engine makes and reads them: elements start 32 bytes
// into the array object.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

ostrac::Ref<ostrac::ArrayBase> CreateScriptingArray(ScriptingClassPtr elementClass, int length);
// One-dimensional arrays only: null (logged) for another rank.
ScriptingClassPtr ScriptingArrayClassFromElementClass(ScriptingClassPtr elementClass, int rank);

// The element's address; the index is not checked.
inline void* ScriptingArrayElementAddress(ScriptingArrayPtr array, int32_t index, int elementSize)
{
    return reinterpret_cast<char*>(array) + 32 + static_cast<intptr_t>(elementSize) * index;
}
// Reference elements, checked: an index out of range reads null and writes
// nothing (logged), as does a reference of another class.
ScriptingObjectPtr GetScriptingArrayElementPtr(ScriptingArrayPtr array, int32_t index);
void SetScriptingArrayElementPtr(ScriptingArrayPtr array, int32_t index, ScriptingObjectPtr value);

int ScriptingArrayGetLength(ScriptingArrayPtr array);
int ScriptingArrayClassGetElementSize(ScriptingClassPtr arrayClass);
