// System.Action`1: the class library's delegate of one argument without a
// result, for the engine API members whose handlers take that type.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"

namespace MoxelEngine
{
template <class T>
class SystemAction : public Events::TypedDelegate<SystemAction<T>, T>
{
public:
    static ostrac::Class* BuildGenericClass()
    {
        ostrac::Class* arguments[] = {ostrac::ScriptSlot<std::remove_cvref_t<T>>::GetClass()};
        return Events::detail::BuildGenericClass<SystemAction, ostrac::MulticastDelegate>("mscorlib.dll", "System",
                                                                                           "Action`1", arguments);
    }
};
}  // namespace MoxelEngine

template <class T>
struct ostrac::ClassDescription<MoxelEngine::SystemAction<T>>
{
    static void Describe(ClassBuilder<MoxelEngine::SystemAction<T>>& klass)
    {
        MoxelEngine::Events::DelegateBase::DescribeFields(klass);
    }
};
