// The binding groups, in registration order.
#include "Runtime/Bindings/BindingRegistration.h"

#include "Runtime/Bindings/ObjectBindings.h"
#include "Runtime/Bindings/TransformBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"

namespace
{
constexpr BindingGroup kBindingGroups[] = {
    {"Objects and scene graph", &RegisterObjectBindings},
    {"Objects and scene graph: transforms", &RegisterTransformBindings},
};
}  // namespace

std::span<const BindingGroup> GetBindingGroups() { return kBindingGroups; }

void RegisterAllBindings()
{
    for (const BindingGroup& group : kBindingGroups)
        group.registerInternalCalls();
}

void InstallBindings() { SetBindingsRegistration(&RegisterAllBindings); }
