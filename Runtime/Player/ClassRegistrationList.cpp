// Entering the class lists into the class registry, and the placeholders'
// registration by list entry.
#include "Runtime/Player/ClassRegistrationList.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/ObjectModelClasses.h"
#include "Runtime/Player/PlaceholderClass.h"

namespace
{
void RegisterList(const ClassList& list)
{
    for (int i = 0; i < list.count; ++i)
    {
        const ClassListEntry& entry = list.entries[i];
        Object::RegisterClassCallbacks(entry.classID, entry.registration, entry.initialize, entry.postInitialize,
                                       entry.cleanup);
    }
}

const ClassListEntry* FindInList(const ClassList& list, int classID)
{
    for (int i = 0; i < list.count; ++i)
    {
        if (list.entries[i].classID == classID)
            return &list.entries[i];
    }
    return nullptr;
}
}  // namespace

void RegisterAllClasses()
{
    RegisterObjectModelClasses();
    RegisterList(GetMainClassList());
    RegisterAllModuleClasses();
}

void RegisterAllModuleClasses()
{
    int count = 0;
    const ClassList* lists = GetModuleClassLists(count);
    for (int i = 0; i < count; ++i)
        RegisterList(lists[i]);
}

const ClassListEntry* FindClassListEntry(int classID)
{
    if (const ClassListEntry* entry = FindInList(GetMainClassList(), classID))
        return entry;
    int count = 0;
    const ClassList* lists = GetModuleClassLists(count);
    for (int i = 0; i < count; ++i)
    {
        if (const ClassListEntry* entry = FindInList(lists[i], classID))
            return entry;
    }
    return nullptr;
}

void RegisterPlaceholderClassInfo(int classID, ObjectFactory factory, int size, bool isAbstract)
{
    const ClassListEntry* entry = FindClassListEntry(classID);
    if (entry == nullptr || entry->placeholderName == nullptr)
    {
        LogError(FormatString("Class %d is not a placeholder of the class list", classID).c_str());
        return;
    }
    RegisterBaseFromClassList(entry->baseClassID);
    Object::RegisterClassInfo(classID, entry->baseClassID, entry->placeholderName, size, factory, isAbstract, false);
}

void RegisterBaseFromClassList(int baseClassID)
{
    if (Object::ClassIDToClassInfo(baseClassID) != nullptr)
        return;
    const ClassListEntry* base = FindClassListEntry(baseClassID);
    if (base != nullptr && base->registration != nullptr)
        base->registration();
}
