// The binding groups of the engine's core classes, after the modules' own.
#include "Runtime/Bindings/BindingRegistration.h"

#include <iterator>
#include <vector>

#include "Runtime/Bindings/BindingGroups.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Player/ClassRegistrationList.h"

namespace
{
constexpr BindingGroup kBindingGroups[] = {
    {"Object and ScriptableObject", &RegisterObjectBindings},
    {"Component and Behaviour", &RegisterComponentBindings},
    {"GameObject", &RegisterGameObjectBindings},
    {"Transform and RectTransform", &RegisterTransformBindings},
    {"Math", &RegisterMathBindings},
    {"GUITexture and GUILayer", &RegisterGUIElementBindings},
    {"Application", &RegisterApplicationBindings},
    {"Camera ray tests", &RegisterCameraRaycastBindings},
    {"Screen", &RegisterScreenBindings},
    {"Display", &RegisterDisplayBindings},
    {"PlayerPrefs", &RegisterPlayerPrefsBindings},
    {"LocalNotification and NotificationServices", &RegisterLocalNotificationBindings},
    {"Resources, TextAsset and AsyncOperation", &RegisterResourcesBindings},
    {"WWW", &RegisterWWWBindings},
    {"AssetBundle and AssetBundleCreateRequest", &RegisterAssetBundleBindings},
    {"GUI, GUIUtility, GUIStyle, Event and TouchScreenKeyboard", &RegisterIMGUIBindings},
    {"GameCenterPlatform and GcLeaderboard", &RegisterGameCenterBindings},
    {"ParseClient and ParseAnalytics", &RegisterParseBindings},
    {"LocalServices", &RegisterLocalServicesBindings},
};
}  // namespace

std::span<const BindingGroup> GetBindingGroups()
{
    static const std::vector<BindingGroup> groups = [] {
        std::vector<BindingGroup> all;
        int count = 0;
        const ModuleDescriptor* const* modules = GetProgramModules(count);
        for (int i = 0; i < count; ++i)
        {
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
