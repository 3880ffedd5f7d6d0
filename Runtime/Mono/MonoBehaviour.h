// MonoBehaviour: the script component. It refers to its script asset
// (MonoScript), shares the script class's MonoScriptCache and holds the
// managed instance of the class as its cached scripting object; its stored
// form ends with the instance's serialized fields. It turns the engine's
// object events into the script's messages in a fixed order: Awake once,
// OnEnable on every enable, Start once before the first update, the update
// lists, OnDisable on every disable and OnDestroy once.
#pragma once

#include <string>

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Support/CoreString.h"

class AudioCustomFilter;
class Coroutine;
class MonoBehaviour;
class MonoScript;
struct MessageData;
class ObjectGUIState;
struct MonoScriptCache;

using MonoBehaviourListNode = ListNode<MonoBehaviour>;

class MonoBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(MonoBehaviour, Behaviour, 114, false)
public:
    MonoBehaviour(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    ~MonoBehaviour() override;

    // Leaves every list, drops the audio filter, the managed instance and the cache.
    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int awakeMode) override;
    bool IsScriptInstance() const override { return true; }
    // The game object's name, or the behaviour's own without a game object.
    const char* GetName() const override;
    void SetName(const char* name) override;

    // Joins the lists the script's methods ask for, then Awake (once) and
    // OnEnable; the deferred Start is queued for the next delayed-call pass.
    void AddToManager() override;
    // Leaves every list, then OnDisable; a Start not yet run is cancelled
    // (and queued again on the next enable).
    void RemoveFromManager() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    // Refuses a second destruction while the first runs; else OnDestroy.
    void WillDestroyComponent() override;
    // Stops every coroutine, then leaves the managers.
    void Deactivate(int operation) override;

    // The render manager's call for its OnRenderObject list.
    void RenderObject();
    // The camera's image-filter call (source and destination render textures).
    void RenderImage(Object* source, Object* destination);
    // One OnGUI pass for the GUI manager; whether the current event was used.
    virtual bool DoGUI(int layoutType, int skinMode);
    // Runs Start (and Main) once: from the queued delayed call, or before the
    // first update, GUI or rendering call, whichever comes first.
    void CallDeferredStart();

    // A template receives no messages: a state-machine behaviour stored in
    // an asset and not shared between animators.
    bool IsStateMachineTemplate() const;
    bool IsScriptableObjectKind() const;
    bool GetDidAwake() const { return m_DidAwake; }
    bool GetDidStart() const { return m_DidStart; }
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    // Null until the first OnGUI call.
    ObjectGUIState* GetObjectGUIState() const { return m_GUIState; }
    // The audio module's filter for OnAudioFilterRead, made on first request
    // when the script has the method and the game object is active; null
    // without the method or without an audio module.
    AudioCustomFilter* GetOrCreateAudioCustomFilter();
    // The filter made so far, without making one.
    AudioCustomFilter* GetAudioCustomFilter() const { return m_AudioCustomFilter; }

    // The script asset (a MonoScript) by instance ID; 0 without a script.
    int32_t GetScriptInstanceID() const { return m_Script.GetInstanceID(); }
    // Only the reference: the loader names the script before the read binds it.
    void SetScriptInstanceID(int32_t instanceID) { m_Script.SetInstanceID(instanceID); }
    // The script asset: on the main thread loaded when needed; on another
    // thread only one in memory or being loaded.
    MonoScript* GetScript() const;

    // Gives the behaviour the script and rebuilds its managed instance from
    // the script's class: the given instance is bound, or a new one made and
    // its constructor run. The script the behaviour is already bound to only
    // reports a missing class.
    void SetScript(int32_t scriptInstanceID, ScriptingObjectPtr instance = nullptr);
    // Through the script the registry holds for the class, or, failing that,
    // the class directly. A null class only reports the missing class.
    void SetClass(ScriptingClassPtr klass, ScriptingObjectPtr instance = nullptr);
    // A clone's set-up: the other's script, or its class when the script
    // does not resolve.
    void CopyScriptFrom(const MonoBehaviour& other);

    // Null without a cache or class.
    ScriptingClassPtr GetClass() const;
    // -1 without a cache.
    int GetScriptType() const;
    MonoScriptCache* GetScriptCache() const { return m_Cache; }
    // The managed instance; null when the class could not be instantiated.
    ScriptingObjectPtr GetInstance() const;
    // The script's class name when the script is in memory; else the cache
    // class's name; else empty.
    std::string GetScriptClassName() const;
    // "Namespace.Class" (the class alone without a namespace), from the
    // script in memory, else from the cache's class; empty without either.
    std::string GetScriptFullClassName() const;

    // Installs the general handler that receives every script message, the
    // clone set-up, and the enabled flag's animation binding when the
    // animation module is present.
    static void InitializeClass();
    static void CleanupClass();

    // ---- Messages and coroutines (MonoBehaviourMessages.cpp, MonoBehaviourCoroutines.cpp) ----
    // The message system's test and forwarder for script components: the
    // engine message of that ID reaches the script's method for it.
    static bool CanHandleMessage(Object* behaviour, int messageID, MessageData& data);
    static void HandleNotifyMessage(Object* behaviour, int messageID, MessageData& data);
    // SendMessage's call of one script component: false when its class has
    // no method of the name.
    static bool CallMessageByName(MonoBehaviour& behaviour, const char* methodName, ScriptingObjectPtr argument);
    // The engine messages whose delivery the game object tests by mask.
    uint32_t GetSupportedMessages() override;

    // An instance method of the script class or its bases, any parameter
    // count; null without a managed instance.
    ScriptingMethodPtr FindMethodForMessage(const char* name) const;
    // Calls a method found by name with no argument or one, adapted to its
    // parameter; a mismatch in count is reported and nothing is called. The
    // exception goes to the caller, unlogged.
    ScriptingObjectRef CallMethodWithArgument(ScriptingMethodPtr method, ScriptingObjectPtr argument,
                                              ostrac::Ref<ostrac::Exception>* exception);
    // The call, then a returned enumerator started as a coroutine; an
    // exception is logged. The coroutine's record or null.
    Coroutine* CallMethodOrStartCoroutine(ScriptingMethodPtr method, ScriptingObjectPtr argument);
    // A coroutine when the method is declared to return IEnumerator.
    Coroutine* StartCoroutineIfEnumerator(ScriptingMethodPtr method, ScriptingObjectPtr returned);

    // The managed Coroutine handle, or null when the coroutine could not
    // start or ended at once.
    ScriptingObjectRef StartCoroutineManaged(ScriptingObjectPtr enumerator);
    ScriptingObjectRef StartCoroutineByName(const char* methodName, ScriptingObjectPtr argument);
    // Every queued coroutine of the method, and the first in start order of
    // those waiting on something else.
    void StopCoroutineByName(const char* methodName);
    void StopCoroutineByEnumerator(ScriptingObjectPtr enumerator);
    // A record of another behaviour is left alone.
    void StopCoroutineByRecord(Coroutine* coroutine);
    void StopAllCoroutines();
    List<Coroutine>& GetActiveCoroutines() { return m_ActiveCoroutines; }
    // ---- end of messages and coroutines ----

private:
    // A call of a parameterless message slot, exceptions logged; whether the
    // managed object still has its native object afterwards.
    bool CallMethod(int slot);
    // As CallMethod with argument checking; threw tells whether it threw.
    bool CallMethodGuarded(int slot, bool* threw = nullptr);
    bool InvokeSlot(int slot, bool checkArguments, bool* threw);
    // Awake, disabling the behaviour when it throws; whether alive after it.
    bool CallAwake();
    // OnDisable then OnDisableINTERNAL, when they exist; whether alive.
    bool CallDisableMessages();
    bool HasMethod(int slot) const;
    bool HasDeferredStart() const;
    // An update list's call: the deferred Start first, then the slot.
    void CallUpdateSlot(int slot);
    void UnlinkFromLists();
    void SetAudioFilterBypass(bool bypass);
    void DestroyAudioCustomFilter();

    friend bool UnloadScriptableObjectCallback(MonoBehaviour& behaviour);

    // Releases the old instance and cache, takes the cache of the script's
    // class (or the given class) and binds or makes the managed instance.
    void RebuildMonoInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance);
    void ReleaseMonoInstance();
    // Reports the missing class when the cache has none.
    void ReportMissingClass() const;
    // The script when it is in memory; names never load it.
    MonoScript* GetLoadedScript() const;

    PPtr<MonoScript> m_Script;
    CoreString m_Name;
    MonoScriptCache* m_Cache = nullptr;

    BehaviourListNode m_UpdateNode{this};
    BehaviourListNode m_FixedUpdateNode{this};
    BehaviourListNode m_LateUpdateNode{this};
    MonoBehaviourListNode m_GUINode{this};
    MonoBehaviourListNode m_RenderObjectNode{this};
    List<Coroutine> m_ActiveCoroutines;
    ObjectGUIState* m_GUIState = nullptr;
    AudioCustomFilter* m_AudioCustomFilter = nullptr;
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_UseGUILayout = true;
    bool m_IsDestroying = false;
};

// Reset, SmartReset, then the awake of an object created from code (mode 4).
void ResetAndAwakeFromCode(Object& object);
// Lets the GUI manager run the OnGUI passes of its behaviours.
void InstallGUIPassCallbacks();

// The managed object of the object with that ID; null for 0. From the
// loading thread only an object in memory or being loaded is found, never
// one read anew.
ScriptingObjectRef InstanceIDToScriptingObject(int32_t instanceID, bool fromLoadingThread);

// Whether the script instance still has its native object: false once a
// script destroyed its own behaviour inside a call.
bool IsScriptInstanceAlive(const ScriptingObjectRef& instance);

// Whether the behaviour is still alive; the unloading of unused assets asks
// before it unloads a scriptable-object kind behaviour, which gets OnDisable.
bool UnloadScriptableObjectCallback(MonoBehaviour& behaviour);

// Enters MonoBehaviour's callback record; the class registration list calls it.
void RegisterMonoBehaviourClass();
