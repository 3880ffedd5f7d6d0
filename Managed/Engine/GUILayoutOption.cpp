// GUILayoutOption's storage and the checked reads of its boxed value.
#include "Managed/Engine/GUILayoutOption.h"

#include "Managed/Engine/BoxedValues.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
// An unboxing cast: only the exact boxed type is accepted.
template <class T>
T UnboxExactly(ostrac::Object* value)
{
    // Checked before the type test, so a missing value and a wrong type raise different
    // exceptions.
    if (value == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    // Nothing is converted: an integer 200 read through FloatValue fails instead of giving 200.0.
    if (!Holds<T>(value))
        ostrac::Raise<ostrac::InvalidCastException>("Specified cast is not valid.");
    return Unboxed<T>(value);
}
}  // namespace

ostrac::Ref<GUILayoutOption> GUILayoutOption::Create(Type type, ostrac::Ref<ostrac::Object> value)
{
    ostrac::Ref<GUILayoutOption> option = ostrac::New<GUILayoutOption>();
    // Kind and value are not checked against each other here; a mismatch shows only when the value
    // is read.
    option->type = type;
    option->value = std::move(value);
    return option;
}

float GUILayoutOption::FloatValue() const { return UnboxExactly<float>(value.Get()); }

int32_t GUILayoutOption::IntValue() const { return UnboxExactly<int32_t>(value.Get()); }

GUILayoutOptions LayoutOptions(std::initializer_list<ostrac::Ref<GUILayoutOption>> options)
{
    // Sized exactly to the list, so the index below stays in range. An empty list gives an array
    // of length 0, not a null one, and callers testing for null still see options.
    GUILayoutOptions list = GUILayoutOptions::Create(static_cast<int32_t>(options.size()));
    int32_t index = 0;
    for (const ostrac::Ref<GUILayoutOption>& option : options)
        list[index++] = option;
    return list;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_ENUM(MoxelEngine::GUILayoutOption::Type, "GUILayoutOption/Type");
MOXEL_ENGINE_CLASS(MoxelEngine::GUILayoutOption, ostrac::Object) { OSTRAC_FIELDS(type, value); }
