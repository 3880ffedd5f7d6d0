// The binding groups, in registration order.
#include "Runtime/Bindings/BindingRegistration.h"

#include "Runtime/Bindings/ComponentBindings.h"
#include "Runtime/Bindings/GameObjectBindings.h"
#include "Runtime/Bindings/MaterialBindings.h"
#include "Runtime/Bindings/MathBindings.h"
#include "Runtime/Bindings/MonoBehaviourBindings.h"
#include "Runtime/Bindings/ObjectBindings.h"
#include "Runtime/Bindings/ResourcesBindings.h"
#include "Runtime/Bindings/SpriteBindings.h"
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
    {"Resources, TextAsset and AsyncOperation", &RegisterResourcesBindings},
    {"Shader and Material", &RegisterMaterialBindings},
    {"Sprite and DataUtility", &RegisterSpriteBindings},
};
}  // namespace

std::span<const BindingGroup> GetBindingGroups() { return kBindingGroups; }

void RegisterAllBindings()
{
    for (const BindingGroup& group : kBindingGroups)
        group.registerInternalCalls();
}

void InstallBindings() { SetBindingsRegistration(&RegisterAllBindings); }
