// The registration list: every binding group of the engine classes, and its
// installation into the script runtime's start-up, which registers every
// internal call before the root domain exists. The program's start-up calls
// InstallBindings once before the runtime starts.
#pragma once

#include <span>

struct BindingGroup
{
    const char* name;
    void (*registerInternalCalls)();
};

// Adding a group is one row in BindingRegistration.cpp.
std::span<const BindingGroup> GetBindingGroups();
void RegisterAllBindings();
void InstallBindings();
