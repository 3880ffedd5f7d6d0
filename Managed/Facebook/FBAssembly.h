// The social network SDK's script assembly file name and namespace.
#pragma once

#include "Platform/ScriptRuntime/Registration.h"

namespace Facebook
{
inline constexpr const char kFacebookAssemblyFileName[] = "Facebook.Moxel.dll";
inline constexpr const char kFacebookNamespace[] = "Facebook";
}  // namespace Facebook

#define FACEBOOK_CLASS(Type, Parent, name)                                                                             \
    OSTRAC_CLASS(Type, Parent, ::Facebook::kFacebookAssemblyFileName, ::Facebook::kFacebookNamespace, name)
