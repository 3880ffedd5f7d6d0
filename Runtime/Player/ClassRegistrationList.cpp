// Entering every module's classes into the class registry and its internal
// calls into the script runtime, and the shipped modules' interface
// installation.
#include "Runtime/Player/ClassRegistrationList.h"

#include <vector>

#include "Runtime/Objects/ObjectModelStartup.h"

namespace
{
const std::vector<const ModuleDescriptor*>& ProgramModules()
{
    static const std::vector<const ModuleDescriptor*> modules = [] {
        std::vector<const ModuleDescriptor*> all{&MOXEL_MODULE_DESCRIPTOR(moxel_player)};
        int count = 0;
        const ModuleDescriptor* const* shipped = GetShippedModules(count);
        all.insert(all.end(), shipped, shipped + count);
        return all;
    }();
    return modules;
}
}  // namespace

void RegisterAllClasses()
{
    RegisterObjectModelClasses();
    const std::vector<const ModuleDescriptor*>& modules = ProgramModules();
    int hookCount = 0;
    const ClassHook* hooks = GetPlayerClassHooks(hookCount);
    UseModules(modules.data(), static_cast<int>(modules.size()), hooks, hookCount);
    RegisterModuleClasses();
}

void InstallShippedModules()
{
    for (const ModuleDescriptor* module : ProgramModules())
    {
        if (module->installInterfaces != nullptr)
            module->installInterfaces();
    }
}

void RegisterModuleBindingsOfProgram()
{
    const std::vector<const ModuleDescriptor*>& modules = ProgramModules();
    RegisterModuleBindings(modules.data(), static_cast<int>(modules.size()));
}

const ModuleDescriptor* const* GetProgramModules(int& count)
{
    count = static_cast<int>(ProgramModules().size());
    return ProgramModules().data();
}

const ClassList* GetModuleClassLists(int& count)
{
    static const std::vector<ClassList> lists = [] {
        std::vector<ClassList> moduleLists;
        for (const ModuleDescriptor* module : ProgramModules())
            moduleLists.push_back(module->classes);
        return moduleLists;
    }();
    count = static_cast<int>(lists.size());
    return lists.data();
}
