// The internal calls of MoxelEngine.iOS.LocalNotification: the notification
// behind m_Ptr and its fields.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Works on a notification through its script wrapper, which is the first argument of the calls
// that set or read its fields. Each field has a call of its own, so a notification is filled in
// piece by piece. Text crosses as String*, the badge number as an integer and the user info as a
// script object.
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::LocalNotification
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<void(Object*)> InitWrapper{"MoxelEngine.iOS.LocalNotification::InitWrapper()"};
inline const DeclaredCall<void(Object*)> Destroy{"MoxelEngine.iOS.LocalNotification::Destroy()"};
// Seconds since the reference date, 2001-01-01 UTC.
inline const DeclaredCall<void(Object*, double)> SetFireDate{
    "MoxelEngine.iOS.LocalNotification::SetFireDate(System.Double)"};

// A null text removes the field.
using TextSetter = DeclaredCall<void(Object*, String*)>;
inline const TextSetter set_alertBody{"MoxelEngine.iOS.LocalNotification::set_alertBody(System.String)"};
inline const TextSetter set_alertAction{"MoxelEngine.iOS.LocalNotification::set_alertAction(System.String)"};
inline const TextSetter set_soundName{"MoxelEngine.iOS.LocalNotification::set_soundName(System.String)"};

inline const DeclaredCall<void(Object*, int32_t)> set_applicationIconBadgeNumber{
    "MoxelEngine.iOS.LocalNotification::set_applicationIconBadgeNumber(System.Int32)"};
// Takes no object, unlike its neighbours: the name belongs to the type and can be read without a
// notification at hand.
inline const DeclaredCall<Ref<String>()> get_defaultSoundName{
    "MoxelEngine.iOS.LocalNotification::get_defaultSoundName()"};
inline const DeclaredCall<Ref<Object>(Object*)> get_userInfo{"MoxelEngine.iOS.LocalNotification::get_userInfo()"};
// The dictionary goes as a plain Object*; that it must be an IDictionary is stated just in the
// name.
inline const DeclaredCall<void(Object*, Object*)> set_userInfo{
    "MoxelEngine.iOS.LocalNotification::set_userInfo(System.Collections.IDictionary)"};
}  // namespace MoxelEngine::Calls::LocalNotification
