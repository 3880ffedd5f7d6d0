// The backend SDK's script assembly file name and namespace.
#pragma once

#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/ScriptScope.h"

namespace Parse
{
inline constexpr const char kParseAssemblyFileName[] = "Parse.Moxel.dll";
inline constexpr const char kParseNamespace[] = "Parse";
inline constexpr ostrac::ScriptScope kParseScope{kParseAssemblyFileName, kParseNamespace};
}  // namespace Parse

// Classes of the Parse namespace.
#define PARSE_CLASS(Type, Parent, ...) OSTRAC_CLASS_IN(::Parse::kParseScope, Type, Parent __VA_OPT__(, ) __VA_ARGS__)
