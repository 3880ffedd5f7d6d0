// What the script field commands need of managed objects: fields read and
// stored, missing objects created, arrays and List`1 fields addressed as
// one array, engine references resolved, and the native values behind the
// engine's wrapper classes (AnimationCurve, Gradient, RectOffset, GUIStyle).
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Array.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"

// The object stored in a reference slot (uncounted).
inline ScriptingObjectPtr LoadScriptReference(const void* slot)
{
    return *static_cast<ScriptingObjectPtr const*>(slot);
}
void StoreScriptReference(void* slot, ScriptingObjectPtr value);

// A new instance whose default constructor has run (an exception is logged
// and the instance kept).
ScriptingObjectRef CreateConstructedScriptObject(ScriptingClassPtr klass);
// The object in the slot; when it is null a new constructed one, stored into
// the slot when store is set.
ScriptingObjectRef GetOrCreateFieldObject(void* slot, ScriptingClassPtr klass, bool store);

// The managed object of an instance ID for a script field of the class:
// null for 0, for no object and for an object of an unrelated class. A read
// on a loading thread also finds an object its load will read, producing it
// unread; other flags find only objects in memory or being loaded.
ScriptingObjectRef ResolveScriptReference(int32_t instanceID, uint32_t transferFlags, ScriptingClassPtr fieldClass);
// Whether an instance ID stands for an object that is stored elsewhere and
// never comes into memory here (the data builder's objects of other data
// files). Such a reference resolves to a wrapper of the field's class that
// no native object backs and that keeps the ID, so it is written back as
// the reference it is. Null (the default) for none.
using ScriptReferenceStandIns = bool (*)(int32_t instanceID);
void SetScriptReferenceStandIns(ScriptReferenceStandIns isStandIn);
// 0 for null.
int32_t GetScriptReferenceInstanceID(ScriptingObjectPtr object);

// The native value a wrapper object of the engine assembly owns (its
// "m_Ptr" field); null for null or a wrapper without one.
void* GetScriptWrapperNativeValue(ScriptingObjectPtr wrapper);
template <class Native>
Native* GetScriptWrapperNative(ScriptingObjectPtr wrapper)
{
    return static_cast<Native*>(GetScriptWrapperNativeValue(wrapper));
}

// Calls the style's "InternalOnAfterDeserialize" when its class has one.
void CallGUIStyleAfterDeserialize(ScriptingObjectPtr style);

// An array or List`1 field of one holder, addressed as one managed array.
class ScriptArrayFieldAccessor
{
public:
    ScriptArrayFieldAccessor(const ScriptFieldPayload& payload, const ScriptFieldTarget& target);

    // (none, -1) without a holder or array.
    ScriptArrayState GetArray() const;
    // Stores the array (and for a list its count and the list itself).
    void StoreArray(const ScriptArrayState& state);

private:
    void* m_FieldSlot;
    ScriptingFieldPtr m_ItemsField = nullptr;
    ScriptingFieldPtr m_SizeField = nullptr;
    // For a List`1 field: the list, made (not stored) when the field is null.
    ScriptingObjectRef m_List;
};

// Keeps the array when its length is the count, else puts a new array of
// the element class with count elements into the state.
void ResizeScriptingArray(ScriptArrayState& state, ScriptingClassPtr elementClass, int32_t count);
// The slot of element index of the state's array.
void* GetScriptArrayElementSlot(const ScriptArrayState& state, int32_t index);
