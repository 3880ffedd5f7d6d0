// Reading managed contents and the live-structure registries.
#include "Runtime/Bindings/GUIContentConversion.h"

#include <unordered_set>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/Mono/ScriptingMembers.h"

namespace
{
// The object reference stored in a field of the managed object.
ostrac::Object* ReadReferenceField(ScriptingObjectPtr object, const char* name)
{
    // Found by name on the object's class. A name that is not there reads as a null reference, so
    // renaming a managed field empties that part of the content without an error.
    const ostrac::Field* field = object->GetClass()->FindField(name);
    if (field == nullptr)
        return nullptr;
    ostrac::Object* value = nullptr;
    // The field's offset is counted from the start of the object. The copy takes exactly one
    // pointer, so the named field must hold an object reference.
    std::memcpy(&value, reinterpret_cast<const char*>(object) + field->GetOffset(), sizeof(value));
    return value;
}

void AssignText(CoreString& target, ostrac::Object* text)
{
    // The UTF-8 text is a temporary that lasts until the end of this statement, so the target has
    // to take its own copy here.
    target = ICallString{static_cast<ScriptingStringPtr>(text)}.ToUTF8().c_str();
}

template <class T>
std::unordered_set<T*>& Live()
{
    // One set for each structure type: the address of a live event is not accepted as a style.
    static std::unordered_set<T*> s_Live;
    return s_Live;
}

template <class T>
T& RequireLive(void* address)
{
    // Until it is found in the set, the address is only compared and never read through, so a
    // released one can be tested.
    T* structure = static_cast<T*>(address);
    if (structure == nullptr || Live<T>().count(structure) == 0)
        RaiseNullExceptionWithMessage("%s", kReleasedStructureMessage);
    return *structure;
}
}  // namespace

GUIContent GUIContentFromManaged(ScriptingObjectPtr content)
{
    GUIContent native;
    if (content == nullptr)
    {
        LogWarning("GUIContent is null. Use GUIContent.none.");
        return native;
    }
    AssignText(native.text, ReadReferenceField(content, "m_Text"));
    AssignText(native.tooltip, ReadReferenceField(content, "m_Tooltip"));
    // The image is kept as an instance ID, not as a pointer.
    native.imageInstanceID = ScriptingObjectToInstanceID(ReadReferenceField(content, "m_Image"));
    return native;
}

// Registering an address twice leaves one entry, and erasing an absent one does nothing.
void RegisterLiveGUIStyle(GUIStyle* style) { Live<GUIStyle>().insert(style); }
void UnregisterLiveGUIStyle(GUIStyle* style) { Live<GUIStyle>().erase(style); }
GUIStyle& RequireLiveGUIStyle(void* address) { return RequireLive<GUIStyle>(address); }

void RegisterLiveGUIEvent(GUIEventData* event) { Live<GUIEventData>().insert(event); }
void UnregisterLiveGUIEvent(GUIEventData* event) { Live<GUIEventData>().erase(event); }
GUIEventData& RequireLiveGUIEvent(void* address) { return RequireLive<GUIEventData>(address); }

void SetScriptingOwnerStructure(ScriptingObjectPtr owner, void* structure)
{
    // The slot is the place inside the managed object where the pointer is kept. An object that
    // offers no slot raises before anything is written.
    void** slot = ScriptingObjectGetNativePointerSlot(owner);
    if (slot == nullptr)
        RaiseNullExceptionWithMessage("%s", kReleasedStructureMessage);
    *slot = structure;
}
