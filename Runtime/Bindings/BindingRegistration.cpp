// The binding groups, in registration order.
#include "Runtime/Bindings/BindingRegistration.h"

#include "Runtime/Bindings/ComponentBindings.h"
#include "Runtime/Bindings/DisplayBindings.h"
#include "Runtime/Bindings/GameObjectBindings.h"
#include "Runtime/Bindings/LocalNotificationBindings.h"
#include "Runtime/Bindings/MathBindings.h"
#include "Runtime/Bindings/MonoBehaviourBindings.h"
#include "Runtime/Bindings/ObjectBindings.h"
#include "Runtime/Bindings/PlayerPrefsBindings.h"
#include "Runtime/Bindings/ScreenBindings.h"
#include "Runtime/Bindings/TransformBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"

namespace
{
constexpr BindingGroup kBindingGroups[] = {
    {"Object and ScriptableObject", &RegisterObjectBindings},
    {"Component and Behaviour", &RegisterComponentBindings},
    {"GameObject", &RegisterGameObjectBindings},
    {"MonoBehaviour", &RegisterMonoBehaviourBindings},
    {"Transform and RectTransform", &RegisterTransformBindings},
    {"Math", &RegisterMathBindings},
    {"Screen", &RegisterScreenBindings},
    {"Display", &RegisterDisplayBindings},
    {"PlayerPrefs", &RegisterPlayerPrefsBindings},
    {"LocalNotification and NotificationServices", &RegisterLocalNotificationBindings},
};
}  // namespace

std::span<const BindingGroup> GetBindingGroups() { return kBindingGroups; }

void RegisterAllBindings()
{
    for (const BindingGroup& group : kBindingGroups)
        group.registerInternalCalls();
}

void InstallBindings() { SetBindingsRegistration(&RegisterAllBindings); }
