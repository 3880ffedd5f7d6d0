// Handle holders, their managed objects and the registry of live holders.
#include "Runtime/Mono/ScriptingHandleHolder.h"

#include <cstring>
#include <set>

#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ScriptingWrapper.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/Mutex.h"

namespace
{
// Guards the set in LiveHolders: the destructor, the binding and the lookup below each take it
// before touching the set.
Mutex g_LiveMutex;

std::set<const ScriptingHandleHolder*>& LiveHolders()
{
    static std::set<const ScriptingHandleHolder*> live;
    return live;
}

// The offset of the first field the class declares (its bases' first).
int FirstFieldOffset(ScriptingClassPtr klass)
{
    // Stays -1 when no field is found. The walk keeps the lowest offset over the class and its
    // bases, so 24 in the class and 16 in a base gives 16.
    int offset = -1;
    for (ScriptingClassPtr current = klass; current != nullptr; current = ScriptingClassGetParent(current))
    {
        ScriptingFieldList fields;
        ScriptingClassGetFields(current, fields);
        for (ScriptingFieldPtr field : fields)
        {
            const int fieldOffset = ScriptingFieldGetOffset(field);
            if (fieldOffset >= 0 && (offset < 0 || fieldOffset < offset))
                offset = fieldOffset;
        }
    }
    return offset;
}
}  // namespace

ScriptingHandleHolder::~ScriptingHandleHolder()
{
    {
        // The address leaves the registry before the handle is freed; from then on a managed
        // object that still holds it resolves to null.
        Mutex::AutoLock lock(g_LiveMutex);
        LiveHolders().erase(this);
    }
    ScriptingGCHandleFree(m_Handle);
}

ScriptingObjectRef GetOrCreateCachedScriptingObject(ScriptingHandleHolder* holder, ScriptingClassPtr klass)
{
    if (holder == nullptr || klass == nullptr)
        return nullptr;
    if (holder->m_Handle != 0)
    {
        if (ScriptingObjectRef existing = ScriptingGCHandleGetTarget(holder->m_Handle))
            return existing;
        // The handle has lost its target. It is zeroed as well as freed, so that an early return
        // below cannot leave the destructor a handle that was already freed.
        ScriptingGCHandleFree(holder->m_Handle);
        holder->m_Handle = 0;
    }
    // Settled before instantiation, so a class that cannot hold the address gets no object.
    const int offset = FirstFieldOffset(klass);
    if (offset < 0)
    {
        LogError((std::string("The class ") + ScriptingClassGetName(klass) + " has no field for its native record")
                     .c_str());
        return nullptr;
    }
    ScriptingObjectRef object = ScriptingInstantiateObject(klass);
    if (object == nullptr)
        return nullptr;
    const ScriptingHandleHolder* address = holder;
    // GetScriptingHandleHolder reads the address back through the same FirstFieldOffset, so both
    // sides must agree on that offset.
    std::memcpy(reinterpret_cast<char*>(object.Get()) + offset, &address, sizeof(address));
    holder->m_Handle = ScriptingGCHandleNew(ToEngineWrapper(object.Get()));
    Mutex::AutoLock lock(g_LiveMutex);
    // A holder is registered only here, once it has an object; binding it again leaves one entry
    // in the set.
    LiveHolders().insert(holder);
    return object;
}

ScriptingHandleHolder* GetScriptingHandleHolder(ScriptingObjectPtr object, int kind)
{
    if (object == nullptr)
        return nullptr;
    const int offset = FirstFieldOffset(ScriptingObjectGetClass(object));
    if (offset < 0)
        return nullptr;
    ScriptingHandleHolder* address = nullptr;
    std::memcpy(&address, reinterpret_cast<const char*>(object) + offset, sizeof(address));
    Mutex::AutoLock lock(g_LiveMutex);
    // The order matters: the address is just bytes from the managed object and may name a
    // destroyed record, so GetKind dereferences it only after the registry knows it.
    if (address == nullptr || LiveHolders().count(address) == 0 || address->GetKind() != kind)
        return nullptr;
    return address;
}
