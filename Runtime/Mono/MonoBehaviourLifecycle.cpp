// MonoBehaviour's lifecycle: Awake once, OnEnable, the deferred Start, the
// update lists, OnDisable, OnDestroy and the scriptable-object unload. A
// script may destroy its own behaviour inside any call, so after a call only
// the managed object (held by a counted reference) is asked whether its
// native object still exists, and nothing of the behaviour is touched when
// it does not.
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"

namespace
{
// The deferred Start may run at the start of the frame, after a fixed step
// or after Update, whichever pass comes first; due at once.
constexpr uint32_t kDeferredStartModes = kRunInFixedStep | kRunInFrame | kRunAtFrameStart;
constexpr float kDeferredStartDelay = -10.0f;
// The awake mode of an animation that applied properties to the object.
constexpr int kAwakeAfterAnimationApplied = 0x10;
constexpr char kDestroyImmediateRefusal[] =
    "DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour";

// The cast holds because AddToManager queues the call under the behaviour's own instance ID.
// RemoveFromManager cancels by this same function address, so both must name this function.
void DeferredStartCallback(Object* object, void*) { static_cast<MonoBehaviour*>(object)->CallDeferredStart(); }

void RenderImageCallback(Object* filter, Object* source, Object* destination)
{
    static_cast<MonoBehaviour*>(filter)->RenderImage(source, destination);
}

// Null for a behaviour without a game object, or when that object has no component of exactly the
// Camera class.
Camera* FindCamera(const MonoBehaviour& behaviour)
{
    Moxel::GameObject* gameObject = behaviour.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->QueryComponentExactClassID(Camera::kClassID))
                                 : nullptr;
}

// The member pointer picks which of the manager's common classes to look for. Without a manager,
// or when that class was not found, the method counts as not having the attribute.
bool MethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr CommonScriptingClasses::*attribute)
{
    const ScriptingManager* manager = GetScriptingManager();
    ScriptingClassPtr klass = manager != nullptr ? manager->GetCommonClasses().*attribute : nullptr;
    return klass != nullptr && ScriptingMethodHasAttribute(method, klass);
}

// Whether the call threw; the exception is logged against the behaviour.
template <class Invocation>
bool InvokeOn(ScriptingMethodPtr method, ScriptingObjectPtr target, int32_t instanceID, bool checkArguments)
{
    Invocation invocation(method);
    invocation.target = target;
    invocation.objectInstanceID = instanceID;
    ScriptingExceptionPtr exception = nullptr;
    if (checkArguments)
        invocation.InvokeIfChecked(&exception);
    else
        invocation.InvokeChecked(&exception);
    return exception != nullptr;
}

void JoinBehaviourManager(BaseBehaviourManager* manager, BehaviourListNode& node, int32_t executionOrder)
{
    if (manager != nullptr)
        manager->AddBehaviour(node, executionOrder);
}
}  // namespace

bool MonoBehaviour::IsStateMachineTemplate() const
{
    return m_Cache != nullptr && m_Cache->isStateMachineBehaviour && !m_Cache->sharedBetweenAnimators &&
           IsPersistent();
}

// For state-machine behaviours this is the exact opposite of IsStateMachineTemplate: one stored in
// an asset and not shared is a template, while a shared one or a runtime copy counts as a
// scriptable object. Other scripts go by their script type alone.
bool MonoBehaviour::IsScriptableObjectKind() const
{
    if (m_Cache == nullptr)
        return false;
    if (!m_Cache->isStateMachineBehaviour)
        return m_Cache->scriptType == kScriptTypeScriptableObject;
    return m_Cache->sharedBetweenAnimators || !IsPersistent();
}

bool MonoBehaviour::HasMethod(int slot) const { return m_Cache != nullptr && m_Cache->GetMethod(slot) != nullptr; }

bool MonoBehaviour::HasDeferredStart() const
{
    return HasMethod(kSlotCoroutineStart) || HasMethod(kSlotCoroutineMain);
}

bool MonoBehaviour::CallMethod(int slot) { return InvokeSlot(slot, false, nullptr); }

bool MonoBehaviour::CallMethodGuarded(int slot, bool* threw) { return InvokeSlot(slot, true, threw); }

bool MonoBehaviour::InvokeSlot(int slot, bool checkArguments, bool* threw)
{
    // The counted reference keeps the managed object reachable through the call, since it is all
    // that may be asked once the script has destroyed this behaviour.
    ScriptingObjectRef instance(GetInstance());
    ScriptingMethodPtr method = m_Cache != nullptr ? m_Cache->GetMethod(slot) : nullptr;
    bool thrown = false;
    if (instance != nullptr && method != nullptr)
    {
        // The per-frame messages take the call without an argument block.
        if (checkArguments)
            thrown = InvokeOn<ScriptingInvocation>(method, instance.Get(), GetInstanceID(), true);
        else
            thrown = InvokeOn<ScriptingInvocationNoArgs>(method, instance.Get(), GetInstanceID(), false);
    }
    // This writes to the caller's variable, not to the behaviour, so it is allowed even when the
    // call destroyed the behaviour.
    if (threw != nullptr)
        *threw = thrown;
    // A missing method counts as alive, since nothing ran that could destroy the object; a missing
    // instance counts as not alive. So a script with OnDisableINTERNAL but no OnDisable still gets
    // the former from CallDisableMessages.
    return instance != nullptr && (method == nullptr || IsScriptInstanceAlive(instance));
}

bool MonoBehaviour::CallAwake()
{
    // Set before the call: a script that re-enables itself inside Awake must not be awoken again,
    // and after the call the behaviour may no longer exist to be written to.
    m_DidAwake = true;
    bool threw = false;
    if (!CallMethodGuarded(kSlotAwake, &threw))
        return false;
    // Reached only when the behaviour is alive. AddToManager then sees it disabled and sends no
    // OnEnable.
    if (threw)
        SetEnabled(false);
    return true;
}

bool MonoBehaviour::CallDisableMessages()
{
    // The second message is sent only if the behaviour survived the first.
    return CallMethodGuarded(kSlotOnDisable) && CallMethodGuarded(kSlotOnDisableInternal);
}

void MonoBehaviour::CallDeferredStart()
{
    if (m_DidStart)
        return;
    // Set before any script code, so whichever of the queued call and the first update comes
    // later, or a nested call from within Start, returns at the test above.
    m_DidStart = true;
    ScriptingObjectRef instance(GetInstance());
    if (instance == nullptr)
        return;
    if (ScriptingMethodPtr main = m_Cache->GetMethod(kSlotCoroutineMain))
    {
        CallMethodOrStartCoroutine(main, nullptr);
        // Main runs before Start and may destroy the behaviour, and with it the m_Cache pointer
        // read next. After Start nothing more is touched, so callers that go on must ask for
        // themselves, as CallUpdateSlot does.
        if (!IsScriptInstanceAlive(instance))
            return;
    }
    if (ScriptingMethodPtr start = m_Cache->GetMethod(kSlotCoroutineStart))
        CallMethodOrStartCoroutine(start, nullptr);
}

void MonoBehaviour::AwakeFromLoad(int awakeMode)
{
    if (Moxel::GameObject* gameObject = GetGameObjectPtr())
        gameObject->UpdateSupportedMessages();
    if (GetInstance() != nullptr)
    {
        const bool isTemplate = IsStateMachineTemplate();
        if ((awakeMode & kAwakeAfterAnimationApplied) != 0 && IsActive() && !isTemplate &&
            !CallMethod(kSlotDidApplyAnimationProperties))
            return;
        // An enabled behaviour in an active game object is awoken as it joins the managers.
        const bool managersAwake = !isTemplate && GetEnabled() && IsActive();
        // Awake is sent here only when joining the managers will not send it. An enabled component
        // in an active game object is left to AddToManager; a disabled one in an active game
        // object gets Awake here without OnEnable; a scriptable object gets both here.
        const bool activeAwake = !m_DidAwake && !isTemplate && IsActive();
        const bool scriptableAwake = !m_DidAwake && IsScriptableObjectKind();
        if (!managersAwake && (activeAwake || scriptableAwake))
        {
            // When the script destroyed the behaviour, the base class must not be called on it
            // either.
            if (!CallAwake())
                return;
            if (scriptableAwake && !CallMethodGuarded(kSlotOnEnable))
                return;
        }
    }
    Super::AwakeFromLoad(awakeMode);
}

void MonoBehaviour::AddToManager()
{
    // From here on the instance exists, and m_Cache is relied on without a test further down.
    if (GetInstance() == nullptr || IsStateMachineTemplate())
        return;
    // Queued on every enable, even after Start has run; CallDeferredStart then returns at its
    // flag.
    if (HasDeferredStart())
        ::CallDelayed(&DeferredStartCallback, GetInstanceID(), nullptr, nullptr, kDeferredStartModes,
                      kDeferredStartDelay, 0.0f);

    MonoScript* script = GetScript();
    const int32_t executionOrder = script != nullptr ? script->GetExecutionOrder() : 0;
    // The lists are joined before any script code runs. If Awake or OnEnable disables the
    // behaviour, RemoveFromManager finds the nodes to unlink and nothing below links them again.
    if (HasMethod(kSlotUpdate))
        JoinBehaviourManager(GetBehaviourManager(), m_UpdateNode, executionOrder);
    if (HasMethod(kSlotFixedUpdate))
        JoinBehaviourManager(GetFixedBehaviourManager(), m_FixedUpdateNode, executionOrder);
    if (HasMethod(kSlotLateUpdate))
        JoinBehaviourManager(GetLateBehaviourManager(), m_LateUpdateNode, executionOrder);
    if (HasMethod(kSlotRenderObject))
        GetRenderManager().AddOnRenderObject(m_RenderObjectNode);
    if (HasMethod(kSlotGUI))
        if (GUIManager* gui = GetGUIManagerPtr())
            gui->AddGUIBehaviour(m_GUINode);

    // The order of the tests matters: GetEnabled is read only if the behaviour survived Awake. One
    // that Awake disabled gets no OnEnable, and its image filter is not added.
    if (!m_DidAwake && (!CallAwake() || !GetEnabled()))
        return;
    // Awake may have deactivated the game object, so activity is asked again. A script without
    // OnEnable goes on to the steps below.
    if (HasMethod(kSlotOnEnable) && IsActive() && (!CallMethod(kSlotOnEnable) || !GetEnabled()))
        return;

    if (ScriptingMethodPtr renderImage = m_Cache->GetMethod(kSlotRenderImage))
    {
        if (Camera* camera = FindCamera(*this))
        {
            ImageFilter filter;
            // The behaviour and the callback together identify the entry; RemoveFromManager passes
            // the same pair to remove it.
            filter.filter = this;
            filter.callback = &RenderImageCallback;
            filter.transformsToLDR =
                MethodHasAttribute(renderImage, &CommonScriptingClasses::imageEffectTransformsToLDR);
            filter.opaque = MethodHasAttribute(renderImage, &CommonScriptingClasses::imageEffectOpaque);
            camera->GetImageFilters().Add(filter);
        }
    }
    // Does nothing until an audio filter has been made; a filter kept from an earlier enable is
    // switched back in here.
    SetAudioFilterBypass(false);
}

void MonoBehaviour::RemoveFromManager()
{
    // Unlinking comes before the instance test, so a behaviour without an instance leaves its
    // lists too, and before OnDisable, after which the nodes may be gone.
    UnlinkFromLists();
    if (GetInstance() != nullptr && HasMethod(kSlotRenderImage))
        if (Camera* camera = FindCamera(*this))
            camera->GetImageFilters().Remove(this, &RenderImageCallback);
    if (GetInstance() == nullptr || IsStateMachineTemplate())
        return;
    // A behaviour that was never awoken gets no OnDisable.
    if (m_DidAwake && !CallDisableMessages())
        return;
    // A disable before the first frame leaves Start to the next enable.
    if (HasDeferredStart())
        if (DelayedCallManager* delayed = GetDelayedCallManager())
            delayed->CancelCallDelayed(GetInstanceID(), &DeferredStartCallback, nullptr, nullptr);
    // The filter itself is kept and only bypassed, ready for the next enable.
    SetAudioFilterBypass(true);
}

// Called whichever lists were joined, so it depends on RemoveFromList accepting a node that is in
// no list.
void MonoBehaviour::UnlinkFromLists()
{
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
}

void MonoBehaviour::CallUpdateSlot(int slot)
{
    if (GetInstance() == nullptr || IsStateMachineTemplate())
        return;
    // An update can come before the queued Start, for instance when the behaviour joined its list
    // during the frame. Start then runs here, and the queued call later finds m_DidStart set.
    if (!m_DidStart)
    {
        ScriptingObjectRef instance(GetInstance());
        CallDeferredStart();
        if (!IsScriptInstanceAlive(instance))
            return;
    }
    // Asked after Start, which may have deactivated the game object; in that case this update is
    // dropped.
    if (HasMethod(slot) && IsActive())
        CallMethod(slot);
}

void MonoBehaviour::Update() { CallUpdateSlot(kSlotUpdate); }

void MonoBehaviour::FixedUpdate() { CallUpdateSlot(kSlotFixedUpdate); }

void MonoBehaviour::LateUpdate() { CallUpdateSlot(kSlotLateUpdate); }

void MonoBehaviour::WillDestroyComponent()
{
    if (m_IsDestroying)
    {
        LogMessage(kDestroyImmediateRefusal, 0, "", 0, kLogModeError, GetInstanceID());
        return;
    }
    // Set before the messages below, so a script that destroys its own component from OnDisable or
    // OnDestroy is refused by the test above instead of being sent the messages again.
    m_IsDestroying = true;
    // OnDestroy is the counterpart of Awake: a behaviour that never got Awake is destroyed without
    // it.
    if (GetInstance() == nullptr || !m_DidAwake)
        return;
    // Scriptable objects are in no manager, so nothing else disables them.
    if (GetScriptType() == kScriptTypeScriptableObject && !CallDisableMessages())
        return;
    // The result is not needed, because nothing of the behaviour is used after this call.
    CallMethodGuarded(kSlotOnDestroy);
}

void MonoBehaviour::Deactivate(int operation)
{
    // RemoveFromManager stops no coroutines; they are ended here, on deactivation.
    StopAllCoroutines();
    Super::Deactivate(operation);
}

AudioCustomFilter* MonoBehaviour::GetOrCreateAudioCustomFilter()
{
    // A failed attempt is not remembered: while the object is inactive or there is no audio module
    // the result is null, and the next request tries again.
    if (m_AudioCustomFilter == nullptr && HasMethod(kSlotAudioFilterRead) && IsActive())
        if (IAudio* audio = GetIAudio())
            m_AudioCustomFilter = audio->CreateAudioCustomFilter(this);
    return m_AudioCustomFilter;
}

void MonoBehaviour::SetAudioFilterBypass(bool bypass)
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr || m_AudioCustomFilter == nullptr)
        return;
    if (FMOD::DSP* dsp = audio->GetDSP(m_AudioCustomFilter))
        audio->SetDSPBypass(dsp, bypass);
}

void MonoBehaviour::DestroyAudioCustomFilter()
{
    if (IAudio* audio = GetIAudio())
        audio->DestroyAudioCustomFilter(m_AudioCustomFilter);
    // Cleared so that a later request makes a new filter instead of returning the destroyed one.
    m_AudioCustomFilter = nullptr;
}

bool UnloadScriptableObjectCallback(MonoBehaviour& behaviour)
{
    ScriptingObjectRef instance(behaviour.GetInstance());
    // Without an instance or a script there is nothing to send OnDisable to, and the answer is
    // that the behaviour is alive.
    if (instance == nullptr || behaviour.GetScript() == nullptr)
        return true;
    if (behaviour.IsScriptableObjectKind())
        behaviour.CallDisableMessages();
    // Asked of the managed object, since OnDisable may have destroyed the behaviour the reference
    // parameter names.
    return IsScriptInstanceAlive(instance);
}
