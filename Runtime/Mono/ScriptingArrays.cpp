// Array operations of the glue over the runtime's arrays.
#include "Runtime/Mono/ScriptingArrays.h"

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Runtime/Core/LogMessage.h"

// Thin calls over the runtime's array and class objects. Only the array class lookup checks its
// arguments itself; the others use their pointers unchecked, so callers must pass a real array or
// class.
ostrac::Ref<ostrac::ArrayBase> CreateScriptingArray(ScriptingClassPtr elementClass, int length)
{
    return ostrac::ArrayBase::Create(elementClass, length);
}

ScriptingClassPtr ScriptingArrayClassFromElementClass(ScriptingClassPtr elementClass, int rank)
{
    // A null class and a wrong rank share one log text, so the message alone does not tell which
    // it was.
    if (elementClass == nullptr || rank != 1)
    {
        LogError("Script arrays have one dimension and an element class");
        return nullptr;
    }
    return elementClass->GetArrayClass();
}

ScriptingObjectPtr GetScriptingArrayElementPtr(ScriptingArrayPtr array, int32_t index)
{
    return array->GetReference(index);
}

void SetScriptingArrayElementPtr(ScriptingArrayPtr array, int32_t index, ScriptingObjectPtr value)
{
    array->SetReference(index, value);
}

int ScriptingArrayGetLength(ScriptingArrayPtr array) { return array->GetLength(); }

int ScriptingArrayClassGetElementSize(ScriptingClassPtr arrayClass)
{
    // The size is asked of the element class, not of the array class. ScriptingArrayElementAddress
    // needs this value: with size 4, index 3 lies at 32 + 4 * 3 = 44 bytes.
    return arrayClass->GetElementClass()->GetArrayElementSize();
}
