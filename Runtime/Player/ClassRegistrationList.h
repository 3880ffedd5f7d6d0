// The class registration list: every engine class with its class ID, base
// and callbacks, entered into the class registry once at engine start.
#pragma once
#include "Runtime/Objects/Object.h"

struct ClassListEntry
{
    int classID;
    int baseClassID;
    // Null for built classes, which register their own names.
    const char* placeholderName;
    ClassCallback registration;
    ClassCallback initialize;
    ClassCallback postInitialize;
    ClassCallback cleanup;
};

struct ClassList
{
    const ClassListEntry* entries;
    int count;
};

// The main list, then RegisterAllModuleClasses.
void RegisterAllClasses();
void RegisterAllModuleClasses();

ClassList GetMainClassList();
// The module lists in their order of registration.
const ClassList* GetModuleClassLists(int& count);
// Null when no list holds the class.
const ClassListEntry* FindClassListEntry(int classID);
