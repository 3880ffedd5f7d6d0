// A script component's coroutines: starting them from an enumerator or by
// method name, and stopping them by name, enumerator, record or all at once.
#include <cstring>

#include "Runtime/AssetBundles/DownloadCoroutineWaits.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/DelayedCallManager.h"

namespace
{
// A coroutine without a method name matches no name, so the null test also keeps strcmp from
// reading a null pointer.
bool HasMethodNamed(void* record, void* name)
{
    const char* methodName = static_cast<Coroutine*>(record)->GetMethodName();
    return methodName != nullptr && std::strcmp(methodName, static_cast<const char*>(name)) == 0;
}

bool HasEnumerator(void* record, void* enumerator)
{
    // Compares object identity: only the very enumerator the coroutine was started with matches,
    // not another one made by the same method.
    return static_cast<Coroutine*>(record)->enumerator.Get() == enumerator;
}

bool IsRecord(void* record, void* wanted) { return record == wanted; }

// Cancels the behaviour's queued resumes that match (their cleanups release
// the records), then stops the first listed record that matches.
void CancelAndStopFirst(MonoBehaviour& behaviour, DelayedCallMatch match, void* matchData)
{
    // The queue goes first, so the list walk below meets only coroutines that wait on something
    // else. With three coroutines of one name, two queued and one waiting on a download, the
    // cancel ends the two and the walk stops the third.
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelCallDelayed(behaviour.GetInstanceID(), &Coroutine::Continue, match, matchData);
    List<Coroutine>& coroutines = behaviour.GetActiveCoroutines();
    for (ListNode<Coroutine>* node = coroutines.begin(); node != coroutines.end(); node = node->GetNext())
    {
        if (match(node->GetOwner(), matchData))
        {
            // Stop takes the record off this list, so the node the loop stands on cannot be used
            // to go on; the walk ends here.
            Coroutine::Stop(node->GetOwner());
            return;
        }
    }
}
}  // namespace

ScriptingObjectRef MonoBehaviour::StartCoroutineManaged(ScriptingObjectPtr enumerator)
{
    // Tested before a record is made, so an inactive object gets an error in the log and a null
    // handle, and the enumerator is not stepped.
    if (!IsActive())
    {
        LogMessage(FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!",
                                GetName())
                       .c_str(),
                   0, "", 0, kLogModeError, GetInstanceID());
        return nullptr;
    }
    ScriptingManager* manager = GetScriptingManager();
    return CreateManagedCoroutine(CreateCoroutine(*this, enumerator, nullptr, manager), manager);
}

ScriptingObjectRef MonoBehaviour::StartCoroutineByName(const char* methodName, ScriptingObjectPtr argument)
{
    // This test comes before the method is looked up and called, because calling it could already
    // run script code on an inactive object.
    if (!IsActive())
    {
        LogMessage(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!",
                                methodName, GetName())
                       .c_str(),
                   0, "", 0, kLogModeError, GetInstanceID());
        return nullptr;
    }
    ScriptingMethodPtr method = FindMethodForMessage(methodName);
    if (method == nullptr)
    {
        LogMessage(FormatString("Coroutine '%s' couldn't be started!", methodName).c_str(), 0, "", 0, kLogModeError,
                   GetInstanceID());
        return nullptr;
    }
    // The method is called right here. If it returns no enumerator it has simply run once, and
    // there is no coroutine record to make a handle for.
    return CreateManagedCoroutine(CallMethodOrStartCoroutine(method, argument), GetScriptingManager());
}

void MonoBehaviour::StopCoroutineByName(const char* methodName)
{
    if (methodName != nullptr)
        CancelAndStopFirst(*this, &HasMethodNamed, const_cast<char*>(methodName));
}

void MonoBehaviour::StopCoroutineByEnumerator(ScriptingObjectPtr enumerator)
{
    // A null argument must not reach the match, where it would equal any record whose enumerator
    // reference is empty.
    if (enumerator != nullptr)
        CancelAndStopFirst(*this, &HasEnumerator, enumerator);
}

void MonoBehaviour::StopCoroutineByRecord(Coroutine* coroutine)
{
    // A record of another behaviour, or one that already ended, has no
    // resume queued here to cancel.
    if (coroutine != nullptr && coroutine->behaviour == this)
        CancelAndStopFirst(*this, &IsRecord, coroutine);
}

void MonoBehaviour::StopAllCoroutines()
{
    // Without listed coroutines the searches of the call queue and the download waits are skipped.
    if (m_ActiveCoroutines.empty())
        return;
    // No match function is given, so every queued resume of this behaviour is cancelled, whatever
    // record it carries.
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelCallDelayed(GetInstanceID(), &Coroutine::Continue, nullptr, nullptr);
    CancelDownloadWaitsOfBehaviour(GetInstanceID());
    // Each Stop unlinks its record, which is what ends this loop. The front is fetched anew each
    // time because no node may be kept across a Stop.
    while (!m_ActiveCoroutines.empty())
        Coroutine::Stop(m_ActiveCoroutines.front().GetOwner());
}
