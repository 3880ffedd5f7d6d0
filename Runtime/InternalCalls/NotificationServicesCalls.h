// The internal calls of MoxelEngine.iOS.NotificationServices: scheduling and
// cancelling local notifications.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class ArrayBase;
}  // namespace ostrac

namespace MoxelEngine::Calls::NotificationServices
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

// The notification crosses as a plain script object.
inline const DeclaredCall<void(Object*)> ScheduleLocalNotification{
    "MoxelEngine.iOS.NotificationServices::ScheduleLocalNotification(MoxelEngine.iOS.LocalNotification)"};
inline const DeclaredCall<void(Object*)> CancelLocalNotification{
    "MoxelEngine.iOS.NotificationServices::CancelLocalNotification(MoxelEngine.iOS.LocalNotification)"};
inline const DeclaredCall<void()> CancelAllLocalNotifications{
    "MoxelEngine.iOS.NotificationServices::CancelAllLocalNotifications()"};
inline const DeclaredCall<Ref<ArrayBase>()> get_scheduledLocalNotifications{
    "MoxelEngine.iOS.NotificationServices::get_scheduledLocalNotifications()"};
}  // namespace MoxelEngine::Calls::NotificationServices
