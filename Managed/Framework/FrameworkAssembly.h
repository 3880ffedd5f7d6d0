// The service framework's assembly file name and namespace, shared by its
// classes.
#pragma once

#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/ScriptScope.h"

namespace Tollfen
{
inline constexpr const char kFrameworkAssemblyFileName[] = "Tollfen.dll";
inline constexpr const char kFrameworkNamespace[] = "Tollfen";
inline constexpr ostrac::ScriptScope kFrameworkScope{kFrameworkAssemblyFileName, kFrameworkNamespace};
// The game object the bootstrap gives the backend component, where the
// framework's services find it.
inline constexpr char kServiceObjectName[] = "TollfenObject";
}  // namespace Tollfen

// Classes of the Tollfen namespace.
#define TOLLFEN_CLASS(Type, Parent, ...)                                                                               \
    OSTRAC_CLASS_IN(::Tollfen::kFrameworkScope, Type, Parent __VA_OPT__(, ) __VA_ARGS__)
