// The push service SDK's script assembly file name.
#pragma once

#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/ScriptScope.h"

namespace PushNotifications
{
inline constexpr const char kPushServiceAssemblyFileName[] = "PushService.dll";
inline constexpr ostrac::ScriptScope kPushServiceScope{kPushServiceAssemblyFileName, "PushNotifications"};
}  // namespace PushNotifications

// Classes of the PushNotifications namespace.
#define PUSH_SERVICE_CLASS(Type, Parent, ...)                                                                          \
    OSTRAC_CLASS_IN(::PushNotifications::kPushServiceScope, Type, Parent __VA_OPT__(, ) __VA_ARGS__)
