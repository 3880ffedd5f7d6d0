// The audio code's scripting hooks over the script runtime and the script
// components.
#include "Runtime/Player/AudioScriptingHooks.h"

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/GCHandle.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilterUnits.h"
#include "Runtime/Audio/AudioScriptingHooks.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingThreadAttachment.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
// The token of a thread that attached itself for a callback.
int g_AttachedToken = 0;

// The handle keeps the array alive after the local reference is gone. The element pointer leads
// into the array's own storage, so it may be used only until ReleaseFloatArray frees the handle. A
// failed allocation gives a default result.
AudioScriptArray CreateFloatArray(int32_t length)
{
    ostrac::Array<float> array = ostrac::Array<float>::Create(length);
    if (!array)
        return {};
    AudioScriptArray result;
    result.handle = ostrac::GCHandleNew(array.GetObject());
    result.elements = static_cast<float*>(array.GetObject()->GetElements());
    result.length = length;
    return result;
}

void ReleaseFloatArray(AudioScriptArray& array)
{
    ostrac::GCHandleFree(array.handle);
    // Cleared only after the handle is freed, as this overwrites the handle; it also leaves no
    // stale element pointer behind.
    array = {};
}

// Returns a token only when this call attached the thread. Null covers both the main thread, which
// must not be detached, and a failed attachment, so DetachThread can take the result unchecked.
// Only the token's address matters, so threads can share it.
void* AttachThread()
{
    if (CurrentThreadIsMainThread() || AttachCurrentThreadToScripting() == nullptr)
        return nullptr;
    return &g_AttachedToken;
}

// Call it on the thread that got the token, because it detaches whichever thread is current.
void DetachThread(void* token)
{
    if (token != nullptr)
        DetachCurrentThreadFromScripting();
}

// False when there is no object or method, or the call threw (logged).
bool Invoke(ScriptingInvocation& invocation, ScriptingObjectPtr target, int32_t instanceID)
{
    if (target == nullptr || invocation.method == nullptr)
        return false;
    // The caller has already added the arguments; only the target, the ID for the log and the
    // exception handling are filled in here.
    invocation.target = target;
    invocation.objectInstanceID = instanceID;
    invocation.logException = true;
    ScriptingExceptionPtr exception = nullptr;
    invocation.InvokeChecked(&exception);
    return exception == nullptr;
}

bool InvokeFilterRead(MonoBehaviour& behaviour, const AudioScriptArray& samples, int channels)
{
    MonoScriptCache* cache = behaviour.GetScriptCache();
    // This reference is held until the call returns, since the argument below is passed as a raw
    // pointer. A script without the filter method is caught in Invoke, which returns false for a
    // null method.
    const ostrac::Ref<ostrac::Object> array = ostrac::GCHandleGetTarget(samples.handle);
    if (cache == nullptr || !array)
        return false;
    ScriptingInvocation invocation(cache->GetMethod(kSlotAudioFilterRead));
    invocation.Arguments().AddObject(array.Get());
    invocation.Arguments().AddInt(channels);
    return Invoke(invocation, behaviour.GetInstance(), behaviour.GetInstanceID());
}

// Calls the clip's managed object, whose method is found by name, so the string must match the
// managed class. Without a wrapper or an array, nothing is called and the result is false.
bool InvokeClipReader(AudioClip& clip, const AudioScriptArray& samples)
{
    const ScriptingObjectRef wrapper = GetScriptingWrapper(&clip);
    const ostrac::Ref<ostrac::Object> array = ostrac::GCHandleGetTarget(samples.handle);
    if (!wrapper || !array)
        return false;
    ScriptingInvocation invocation(wrapper.Get(), "InvokePCMReaderCallback_Internal");
    invocation.Arguments().AddObject(array.Get());
    return Invoke(invocation, wrapper.Get(), clip.GetInstanceID());
}

// Follows the same route as the reader, with the new position as its only argument.
bool InvokeClipSetPosition(AudioClip& clip, int position)
{
    const ScriptingObjectRef wrapper = GetScriptingWrapper(&clip);
    if (!wrapper)
        return false;
    ScriptingInvocation invocation(wrapper.Get(), "InvokePCMSetPositionCallback_Internal");
    invocation.Arguments().AddInt(position);
    return Invoke(invocation, wrapper.Get(), clip.GetInstanceID());
}

// A script component's unit for the source or listener collecting its game
// object's units, through the audio module as the component reaches it. A
// unit made here for an enabled component plays at once, as the
// component's enable would have set it.
FMOD::DSP* ScriptUnit(Moxel::Component& component, bool create)
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    // The cast is unchecked, so callers must pass a script component.
    auto& behaviour = static_cast<MonoBehaviour&>(component);
    AudioCustomFilter* existing = behaviour.GetAudioCustomFilter();
    FMOD::DSP* existingUnit = existing != nullptr ? audio->GetDSP(existing) : nullptr;
    // A query that may not create ends here, with null if there is no unit yet. An existing unit
    // is returned with its bypass state untouched, even when creation is allowed.
    if (!create || existingUnit != nullptr)
        return existingUnit;
    AudioCustomFilter* filter = behaviour.GetOrCreateAudioCustomFilter();
    FMOD::DSP* unit = filter != nullptr ? audio->GetOrCreateDSP(filter) : nullptr;
    if (unit != nullptr && behaviour.GetEnabled())
        audio->SetDSPBypass(unit, false);
    return unit;
}

// Looks for an existing filter without creating one, so a script that has none is left alone.
void ReleaseScriptUnit(Moxel::Component& component)
{
    if (AudioCustomFilter* filter = static_cast<MonoBehaviour&>(component).GetAudioCustomFilter())
        filter->Cleanup();
}
}  // namespace

void InstallAudioScriptingHooks()
{
    AudioScriptingHooks hooks;
    hooks.createFloatArray = &CreateFloatArray;
    hooks.releaseFloatArray = &ReleaseFloatArray;
    hooks.attachThread = &AttachThread;
    hooks.detachThread = &DetachThread;
    hooks.isBehaviourEnabled = +[](MonoBehaviour& behaviour) {
        return behaviour.GetEnabled();
    };
    hooks.invokeFilterRead = &InvokeFilterRead;
    hooks.invokeClipReader = &InvokeClipReader;
    hooks.invokeClipSetPosition = &InvokeClipSetPosition;
    SetAudioScriptingHooks(hooks);
    // The queries are read, changed and written back because the structure may hold entries set
    // elsewhere; a fresh one would drop them. The scripting hooks above are replaced whole.
    AudioFilterUnitQueries queries = GetAudioFilterUnitQueries();
    queries.scriptUnit = &ScriptUnit;
    queries.releaseScript = &ReleaseScriptUnit;
    SetAudioFilterUnitQueries(queries);
}

void RemoveAudioScriptingHooks()
{
    // A default set of hooks replaces the installed one, while below only the two script queries
    // are cleared and the others stay.
    SetAudioScriptingHooks(AudioScriptingHooks());
    AudioFilterUnitQueries queries = GetAudioFilterUnitQueries();
    queries.scriptUnit = nullptr;
    queries.releaseScript = nullptr;
    SetAudioFilterUnitQueries(queries);
}
