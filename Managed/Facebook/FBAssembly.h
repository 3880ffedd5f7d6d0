// The social network SDK's script assembly file name and namespace.
#pragma once

#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/ScriptScope.h"

namespace Facebook
{
inline constexpr const char kFacebookAssemblyFileName[] = "Facebook.Moxel.dll";
inline constexpr const char kFacebookNamespace[] = "Facebook";
inline constexpr ostrac::ScriptScope kFacebookScope{kFacebookAssemblyFileName, kFacebookNamespace};
}  // namespace Facebook

// Classes of the Facebook namespace.
#define FACEBOOK_CLASS(Type, Parent, ...)                                                                              \
    OSTRAC_CLASS_IN(::Facebook::kFacebookScope, Type, Parent __VA_OPT__(, ) __VA_ARGS__)
