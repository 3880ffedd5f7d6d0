// The binding check of delegates and the registration of the argument-free action.
#include "Managed/Engine/Events/MoxelAction.h"

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/MethodThunk.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/Type.h"

namespace MoxelEngine::Events
{
namespace
{
constexpr char kBindingFailure[] =
    "Cannot bind to the target method because its signature or security transparency is not compatible with that of "
    "the delegate type.";

bool ParameterTakes(const ostrac::Type* parameter, ostrac::Class* argument)
{
    if (parameter == nullptr || parameter->byRef || argument == nullptr)
        return false;
    return parameter->klass == argument || (!argument->IsValueType() && argument->IsSubclassOf(parameter->klass));
}
} // namespace

void DelegateBase::CheckBinding(ostrac::Object* target, const ostrac::Method* method,
                                std::span<ostrac::Class* const> parameterClasses)
{
    if (method == nullptr)
        ostrac::RaiseArgumentNull("method");
    const ostrac::Type* result = method->GetReturnType();
    bool fits = method->GetThunk() != nullptr && !method->IsAbstract() && result != nullptr &&
                result->klass == ostrac::ClassOf<ostrac::Void>() &&
                method->GetParameterCount() == static_cast<int32_t>(parameterClasses.size());
    for (int32_t i = 0; fits && i < method->GetParameterCount(); ++i)
        fits = ParameterTakes(method->GetParameterType(i), parameterClasses[static_cast<size_t>(i)]);
    if (fits && method->IsInstance() && target != nullptr)
        fits = target->GetClass()->IsSubclassOf(method->GetClass());
    if (!fits)
        ostrac::Raise<ostrac::ArgumentException>(kBindingFailure);
}
} // namespace MoxelEngine::Events

OSTRAC_CLASS_IN(::MoxelEngine::kEventsScope, MoxelEngine::Events::MoxelAction<>, ostrac::MulticastDelegate,
                "MoxelAction")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
