// Entering the main list and every module's into the class registry, and
// the shipped modules' interface installation.
#include "Runtime/Player/ClassRegistrationList.h"

#include <vector>

#include "Runtime/Objects/ObjectModelStartup.h"

namespace
{
void Append(std::vector<const ModuleDescriptor*>& modules, const ModuleDescriptor* const* more, int count)
{
    modules.insert(modules.end(), more, more + count);
}

// The main list first, then the shipped modules and the player's own lists.
const std::vector<const ModuleDescriptor*>& AllModules()
{
    static const ModuleDescriptor main{"main", GetMainClassList(), nullptr};
    static const std::vector<const ModuleDescriptor*> modules = [] {
        std::vector<const ModuleDescriptor*> all{&main};
        int count = 0;
        const ModuleDescriptor* const* shipped = GetShippedModules(count);
        Append(all, shipped, count);
        const ModuleDescriptor* const* kept = GetPlayerModuleLists(count);
        Append(all, kept, count);
        return all;
    }();
    return modules;
}
}  // namespace

void RegisterAllClasses()
{
    RegisterObjectModelClasses();
    const std::vector<const ModuleDescriptor*>& modules = AllModules();
    int hookCount = 0;
    const ClassHook* hooks = GetPlayerClassHooks(hookCount);
    UseModules(modules.data(), static_cast<int>(modules.size()), hooks, hookCount);
    RegisterModuleClasses();
}

void InstallShippedModules()
{
    int count = 0;
    const ModuleDescriptor* const* shipped = GetShippedModules(count);
    for (int i = 0; i < count; ++i)
    {
        if (shipped[i]->installInterfaces != nullptr)
            shipped[i]->installInterfaces();
    }
}

const ClassList* GetModuleClassLists(int& count)
{
    static const std::vector<ClassList> lists = [] {
        std::vector<ClassList> moduleLists;
        const std::vector<const ModuleDescriptor*>& modules = AllModules();
        for (size_t i = 1; i < modules.size(); ++i)
            moduleLists.push_back(modules[i]->classes);
        return moduleLists;
    }();
    count = static_cast<int>(lists.size());
    return lists.data();
}
