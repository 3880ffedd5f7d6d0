// The binding groups of the classes whose modules bring no descriptor of
// their own yet, after the modules' own.
#include "Runtime/Bindings/BindingRegistration.h"

#include <iterator>
#include <vector>

#include "Runtime/Bindings/BindingGroups.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Player/ClassRegistrationList.h"

namespace
{
// Joins the bindings that modules carry in their descriptors with this table of core groups.
// GetBindingGroups lists both, RegisterAllBindings runs both, and InstallBindings hands that
// function to the script runtime. A row added here therefore reaches the list and the registration
// alike.
constexpr BindingGroup kBindingGroups[] = {
    {"GUITexture and GUILayer", &RegisterGUIElementBindings},
    {"Camera ray tests", &RegisterCameraRaycastBindings},
    {"GUI, GUIUtility, GUIStyle, Event and TouchScreenKeyboard", &RegisterIMGUIBindings},
};
}  // namespace

std::span<const BindingGroup> GetBindingGroups()
{
    // Built on the first call and kept until the program ends, so a returned span stays valid;
    // modules added after that call would not show up in it.
    static const std::vector<BindingGroup> groups = [] {
        std::vector<BindingGroup> all;
        int count = 0;
        const ModuleDescriptor* const* modules = GetProgramModules(count);
        for (int i = 0; i < count; ++i)
        {
            // A module may have no bindings; leaving it out means a listed module's function
            // pointer can be called without a null check.
            if (modules[i]->registerBindings != nullptr)
                all.push_back({modules[i]->name, modules[i]->registerBindings});
        }
        all.insert(all.end(), std::begin(kBindingGroups), std::end(kBindingGroups));
        return all;
    }();
    return groups;
}

void RegisterAllBindings()
{
    RegisterModuleBindingsOfProgram();
    for (const BindingGroup& group : kBindingGroups)
        group.registerInternalCalls();
}

void InstallBindings() { SetBindingsRegistration(&RegisterAllBindings); }
