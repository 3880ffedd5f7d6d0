// The service framework's assembly file name and namespace, shared by its
// classes.
#pragma once

#include "Platform/ScriptRuntime/Registration.h"

namespace Tollfen
{
inline constexpr const char kFrameworkAssemblyFileName[] = "Tollfen.dll";
inline constexpr const char kFrameworkNamespace[] = "Tollfen";
}  // namespace Tollfen

#define TOLLFEN_CLASS(Type, Parent, name)                                                                              \
    OSTRAC_CLASS(Type, Parent, ::Tollfen::kFrameworkAssemblyFileName, ::Tollfen::kFrameworkNamespace, name)
