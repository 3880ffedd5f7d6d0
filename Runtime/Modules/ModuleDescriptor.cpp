// The modules in use, entering their classes into the class registry with
// the program's hooks, their internal calls into the script runtime, and
// the placeholders' registration by list entry.
#include "Runtime/Modules/ModuleDescriptor.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Modules/PlaceholderClass.h"

namespace
{
// Borrowed pointers, not copies: the arrays given to UseModules must outlive every later lookup
// and registration. Until that call the counts are 0, so the loops below find nothing.
const ModuleDescriptor* const* g_Modules = nullptr;
int g_ModuleCount = 0;
const ClassHook* g_Hooks = nullptr;
int g_HookCount = 0;

// A linear search in which the first hook wins if a class is hooked twice.
const ClassHook* FindHook(int classID)
{
    for (int i = 0; i < g_HookCount; ++i)
    {
        if (g_Hooks[i].classID == classID)
            return &g_Hooks[i];
    }
    return nullptr;
}
}  // namespace

void UseModules(const ModuleDescriptor* const* modules, int count, const ClassHook* hooks, int hookCount)
{
    // A null array is accepted only together with a count of 0.
    MOXEL_ASSERT(count >= 0 && (modules != nullptr || count == 0));
    MOXEL_ASSERT(hookCount >= 0 && (hooks != nullptr || hookCount == 0));
    g_Modules = modules;
    g_ModuleCount = count;
    g_Hooks = hooks;
    g_HookCount = hookCount;
}

void RegisterModuleClasses()
{
    for (int module = 0; module < g_ModuleCount; ++module)
    {
        const ClassList& list = g_Modules[module]->classes;
        for (int i = 0; i < list.count; ++i)
        {
            const ClassListEntry& entry = list.entries[i];
            // A hook replaces initialize and cleanup as a pair, even where one of its members is
            // null: a hook with only initialize leaves the class without the entry's cleanup.
            // postInitialize is always the entry's own.
            const ClassHook* hook = FindHook(entry.classID);
            Object::RegisterClassCallbacks(entry.classID, entry.registration,
                                           hook != nullptr ? hook->initialize : entry.initialize, entry.postInitialize,
                                           hook != nullptr ? hook->cleanup : entry.cleanup);
        }
    }
}

// Works on the list it is given and not on the modules in use, so it does not depend on
// UseModules.
void RegisterModuleBindings(const ModuleDescriptor* const* modules, int count)
{
    MOXEL_ASSERT(count >= 0 && (modules != nullptr || count == 0));
    for (int module = 0; module < count; ++module)
    {
        if (modules[module]->registerBindings != nullptr)
            modules[module]->registerBindings();
    }
}

// Returns a pointer into the module's own array; with a duplicate ID the first module in list
// order wins.
const ClassListEntry* FindClassListEntry(int classID)
{
    for (int module = 0; module < g_ModuleCount; ++module)
    {
        const ClassList& list = g_Modules[module]->classes;
        for (int i = 0; i < list.count; ++i)
        {
            if (list.entries[i].classID == classID)
                return &list.entries[i];
        }
    }
    return nullptr;
}

void RegisterPlaceholderClassInfo(int classID, ObjectFactory factory, int size, bool isAbstract)
{
    const ClassListEntry* entry = FindClassListEntry(classID);
    // A listed class without a placeholder name is a built one and registers itself by another
    // route, so it is refused like an unlisted ID.
    if (entry == nullptr || entry->placeholderName == nullptr)
    {
        LogError(FormatString("Class %d is not a placeholder of the class list", classID).c_str());
        return;
    }
    // The base goes first. If it is a placeholder too, its registration comes back into this
    // function, so a chain of placeholders is entered from its topmost unregistered class
    // downwards.
    RegisterBaseFromClassList(entry->baseClassID);
    Object::RegisterClassInfo(classID, entry->baseClassID, entry->placeholderName, size, factory, isAbstract, false);
}

void RegisterBaseFromClassList(int baseClassID)
{
    // Ends the climb up the bases and keeps a base shared by several classes from being registered
    // again.
    if (Object::ClassIDToClassInfo(baseClassID) != nullptr)
        return;
    const ClassListEntry* base = FindClassListEntry(baseClassID);
    // A base that no module lists is passed over without a message.
    if (base != nullptr && base->registration != nullptr)
        base->registration();
}
