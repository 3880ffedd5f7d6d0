// LocalNotification and NotificationServices bindings. A script's m_Ptr is
// script data, so it is used only when it names a holder this file made and
// has not freed; anything else reads as a released notification.
#include "Runtime/Player/PlayerBindings.h"

#include <unordered_set>

#include "Platform/Host/LocalNotificationScheduler.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Runtime/InternalCalls/LocalNotificationCalls.h"
#include "Runtime/InternalCalls/NotificationServicesCalls.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Player/DictionaryConversion.h"

namespace
{
// Assembly, namespace and class name must together match the managed type, as
// get_scheduledLocalNotifications looks it up by these strings and raises when nothing is found.
constexpr char kEngineAssemblyName[] = "MoxelEngine.dll";
constexpr char kNotificationNamespace[] = "MoxelEngine.iOS";
constexpr char kNotificationClassName[] = "LocalNotification";

// One notification: a dictionary with the scheduler's keys.
struct LocalNotificationHolder
{
    // Starts as an empty dictionary rather than a null value, so the setters can add keys at once.
    DictionaryValue notification = DictionaryValue::Dictionary();
};

// The addresses of the holders that NewHolder made and DeleteHolder has not yet freed. Membership
// is what makes a script's pointer usable, so holders must be made and freed through those two
// functions only. The set is built on first use.
std::unordered_set<const LocalNotificationHolder*>& LiveHolders()
{
    static std::unordered_set<const LocalNotificationHolder*> s_Holders;
    return s_Holders;
}

// Takes the dictionary by value and moves it in: a caller passing a temporary pays for no copy,
// while one passing a stored entry, as get_scheduledLocalNotifications does, keeps its own. The
// caller must store the result in a slot, since the set records holders but does not free them.
LocalNotificationHolder* NewHolder(DictionaryValue notification)
{
    auto* holder = LabelNewObject<LocalNotificationHolder>(kMemDefaultId);
    holder->notification = std::move(notification);
    LiveHolders().insert(holder);
    return holder;
}

void DeleteHolder(LocalNotificationHolder* holder)
{
    // Erased before the memory is freed, so the set never lists a dead address. The label must be
    // the one NewHolder allocated with.
    LiveHolders().erase(holder);
    LabelDeleteObject(holder, kMemDefaultId);
}

LocalNotificationHolder* LiveHolderOf(ScriptingObjectPtr notification)
{
    // The cast pointer is only compared here, not followed, so a stale value does no harm. Null is
    // never in the set and therefore gives null as well.
    auto* holder = static_cast<LocalNotificationHolder*>(ScriptingOwnerToOptionalStructure(notification));
    return LiveHolders().contains(holder) ? holder : nullptr;
}

// The notification of a live script object; a released or forged one
// raises System.NullReferenceException "GetRef".
DictionaryValue& NotificationOf(ScriptingObjectPtr self)
{
    LocalNotificationHolder* holder = LiveHolderOf(self);
    if (holder == nullptr)
        RaiseNullExceptionWithMessage("%s", kReleasedStructureMessage);
    return holder->notification;
}

// Shared by the alert body, alert action and sound name setters. Null removes the key, while an
// empty string is stored as a value. The notification is resolved first, so a released object
// raises even when the value is null.
void SetText(ScriptingObjectPtr self, const char* key, ScriptingStringPtr value)
{
    DictionaryValue& notification = NotificationOf(self);
    if (value == nullptr)
        notification.Remove(key);
    else
        notification.Set(key, DictionaryValue::String(ICallString{value}.ToUTF8()));
}

void LocalNotification_InitWrapper(ScriptingObjectPtr self)
{
    void** slot = ScriptingObjectGetNativePointerSlot(RequireScriptingArgument(self));
    if (slot == nullptr)
        RaiseNullException();
    // Running the constructor again on the same object frees its earlier holder, which nothing
    // could reach once the slot is overwritten. A slot value that is not a live holder is simply
    // replaced.
    if (LocalNotificationHolder* previous = LiveHolderOf(self))
        DeleteHolder(previous);
    *slot = NewHolder(DictionaryValue::Dictionary());
}

// Unlike the setters, this is quiet about an object that is already released: a null slot returns
// at once, so it can run twice.
void LocalNotification_Destroy(ScriptingObjectPtr self)
{
    void** slot = ScriptingObjectGetNativePointerSlot(self);
    if (slot == nullptr || *slot == nullptr)
        return;
    // Only a live holder is freed; another value in the slot is dropped without being followed.
    // Either way the slot ends up null, and later setters raise.
    if (LocalNotificationHolder* holder = LiveHolderOf(self))
        DeleteHolder(holder);
    *slot = nullptr;
}

void LocalNotification_SetFireDate(ScriptingObjectPtr self, double secondsSinceReferenceDate)
{
    // Moves the script's seconds from the reference date to the Unix epoch by adding a fixed
    // offset. An input of 0 is stored as kReferenceDateUnixSeconds itself, and 60 as one minute
    // after it; negative inputs give earlier dates.
    NotificationOf(self).Set(kLocalNotificationFireDateKey,
                             DictionaryValue::Date(secondsSinceReferenceDate + kReferenceDateUnixSeconds));
}

void LocalNotification_set_alertBody(ScriptingObjectPtr self, ScriptingStringPtr value)
{
    SetText(self, kLocalNotificationAlertBodyKey, value);
}

void LocalNotification_set_alertAction(ScriptingObjectPtr self, ScriptingStringPtr value)
{
    SetText(self, kLocalNotificationAlertActionKey, value);
}

void LocalNotification_set_soundName(ScriptingObjectPtr self, ScriptingStringPtr value)
{
    SetText(self, kLocalNotificationSoundNameKey, value);
}

void LocalNotification_set_applicationIconBadgeNumber(ScriptingObjectPtr self, int32_t value)
{
    // Zero is stored like other numbers and does not remove the key, so a notification whose badge
    // was set to 0 differs from one whose badge was never set.
    NotificationOf(self).Set(kLocalNotificationBadgeNumberKey,
                             DictionaryValue::Integer(DictionaryValue::kNumberTypeInt32, value));
}

ScriptingStringRef LocalNotification_get_defaultSoundName()
{
    return CreateScriptingString(kLocalNotificationDefaultSoundName);
}

ScriptingObjectRef LocalNotification_get_userInfo(ScriptingObjectPtr self)
{
    // A notification without user info gives null. Otherwise the script gets a managed conversion
    // of the stored value, so edits to it reach the notification only through set_userInfo.
    const DictionaryValue* userInfo = NotificationOf(self).Find(kLocalNotificationUserInfoKey);
    return userInfo != nullptr ? DictionaryValueToManaged(*userInfo) : nullptr;
}

void LocalNotification_set_userInfo(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    // Resolved before the value is looked at, so a released notification raises first whatever was
    // passed.
    DictionaryValue& notification = NotificationOf(self);
    // The parameter is an IDictionary; script code typed more loosely may pass anything.
    if (value != nullptr && !value->GetClass()->IsSubclassOf(ostrac::ClassOf<ostrac::IDictionary>()))
        RaiseEngineException("%s", kInvalidKeyValueTypeMessage);
    // Converted whole before the notification changes, so a refused
    // dictionary leaves the previous user info in place.
    DictionaryValue userInfo = ManagedToDictionaryValue(value);
    // A conversion that yields null removes the key instead of storing a null entry, so
    // get_userInfo then reads null through its missing-key path.
    if (userInfo.IsNull())
        notification.Remove(kLocalNotificationUserInfoKey);
    else
        notification.Set(kLocalNotificationUserInfoKey, std::move(userInfo));
}

void NotificationServices_ScheduleLocalNotification(ScriptingObjectPtr notification)
{
    // Two checks apply in turn: a null argument is refused first, then an object whose holder is
    // no longer live.
    ScheduleLocalNotification(NotificationOf(RequireScriptingArgument(notification)));
}

void NotificationServices_CancelLocalNotification(ScriptingObjectPtr notification)
{
    // The scheduler receives the dictionary, not the script object, so what it cancels is decided
    // from the notification's contents.
    CancelLocalNotification(NotificationOf(RequireScriptingArgument(notification)));
}

// Touches no holder: notification objects that scripts still have stay usable and can be scheduled
// again.
void NotificationServices_CancelAllLocalNotifications() { CancelAllLocalNotifications(); }

// New script notifications made without their constructor, each holding a copy.
ScriptingArrayRef NotificationServices_get_scheduledLocalNotifications()
{
    ScriptingClassPtr klass =
        GetScriptingClassByName(kEngineAssemblyName, kNotificationNamespace, kNotificationClassName);
    if (klass == nullptr)
        RaiseEngineException("Internal error.");
    // Taken once, so the array's length and the loop agree on the same list. With nothing
    // scheduled the script gets an array of length 0, not null.
    const std::vector<DictionaryValue> scheduled = GetScheduledLocalNotifications();
    ScriptingArrayRef array = ostrac::ArrayBase::Create(klass, static_cast<int32_t>(scheduled.size()));
    if (!array)
        RaiseEngineException("Internal error.");
    for (size_t i = 0; i < scheduled.size(); ++i)
    {
        // Instantiate runs no constructor, so InitWrapper has not made a holder and the slot can
        // be filled directly without freeing one first.
        ScriptingObjectRef wrapper = klass->Instantiate();
        void** slot = ScriptingObjectGetNativePointerSlot(wrapper.Get());
        if (slot == nullptr)
            RaiseEngineException("Internal error.");
        *slot = NewHolder(scheduled[i]);
        // From here the array keeps the wrapper reachable after the local reference ends with this
        // pass.
        array->SetReference(static_cast<int32_t>(i), wrapper.Get());
    }
    return array;
}
}  // namespace

// Setters that share SetText are still registered one by one, because each script property needs
// its own entry point.
void RegisterLocalNotificationBindings()
{
    RegisterBinding(Calls::LocalNotification::InitWrapper, &LocalNotification_InitWrapper);
    RegisterBinding(Calls::LocalNotification::Destroy, &LocalNotification_Destroy);
    RegisterBinding(Calls::LocalNotification::SetFireDate, &LocalNotification_SetFireDate);
    RegisterBinding(Calls::LocalNotification::set_alertBody, &LocalNotification_set_alertBody);
    RegisterBinding(Calls::LocalNotification::set_alertAction, &LocalNotification_set_alertAction);
    RegisterBinding(Calls::LocalNotification::set_soundName, &LocalNotification_set_soundName);
    RegisterBinding(Calls::LocalNotification::set_applicationIconBadgeNumber,
                    &LocalNotification_set_applicationIconBadgeNumber);
    RegisterBinding(Calls::LocalNotification::get_defaultSoundName, &LocalNotification_get_defaultSoundName);
    RegisterBinding(Calls::LocalNotification::get_userInfo, &LocalNotification_get_userInfo);
    RegisterBinding(Calls::LocalNotification::set_userInfo, &LocalNotification_set_userInfo);
    RegisterBinding(Calls::NotificationServices::ScheduleLocalNotification,
                    &NotificationServices_ScheduleLocalNotification);
    RegisterBinding(Calls::NotificationServices::CancelLocalNotification,
                    &NotificationServices_CancelLocalNotification);
    RegisterBinding(Calls::NotificationServices::CancelAllLocalNotifications,
                    &NotificationServices_CancelAllLocalNotifications);
    RegisterBinding(Calls::NotificationServices::get_scheduledLocalNotifications,
                    &NotificationServices_get_scheduledLocalNotifications);
}
