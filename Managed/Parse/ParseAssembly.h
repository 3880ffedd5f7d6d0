// The backend SDK's script assembly file name and namespace.
#pragma once

#include "Platform/ScriptRuntime/Registration.h"

namespace Parse
{
inline constexpr const char kParseAssemblyFileName[] = "Parse.Moxel.dll";
inline constexpr const char kParseNamespace[] = "Parse";
}  // namespace Parse

#define PARSE_CLASS(Type, Parent, name)                                                                                \
    OSTRAC_CLASS(Type, Parent, ::Parse::kParseAssemblyFileName, ::Parse::kParseNamespace, name)
