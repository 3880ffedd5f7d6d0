// The registration list: the binding groups of the classes whose modules
// bring no descriptor of their own yet, after every module's internal calls from
// its descriptor, and their installation into the script runtime's start-up,
// which registers every internal call before the root domain exists. The
// program's start-up calls InstallBindings once before the runtime starts.
#pragma once

#include <span>

struct BindingGroup
{
    const char* name;
    void (*registerInternalCalls)();
};

// Every module's internal calls as a group named after the module, then the
// core groups. A module's calls come with its descriptor
// (Runtime/Modules/ModuleDescriptor.h); a core group is one row in
// BindingRegistration.cpp.
std::span<const BindingGroup> GetBindingGroups();
void RegisterAllBindings();
void InstallBindings();
