// The push service SDK's script assembly file name.
#pragma once

#include "Platform/ScriptRuntime/Registration.h"

namespace PushNotifications
{
inline constexpr const char kPushServiceAssemblyFileName[] = "PushService.dll";
}  // namespace PushNotifications

#define PUSH_SERVICE_CLASS(Type, Parent, name)                                                                         \
    OSTRAC_CLASS(Type, Parent, ::PushNotifications::kPushServiceAssemblyFileName, "PushNotifications", name)
