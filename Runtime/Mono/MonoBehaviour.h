// MonoBehaviour: the script component. It refers to its script asset
// (MonoScript), shares the script class's MonoScriptCache and holds the
// managed instance of the class as its cached scripting object; its stored
// form ends with the instance's serialized fields. Messages, update lists
// and coroutines come with the scripting bridge's behaviour lifecycle.
#pragma once

#include <string>

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Support/CoreString.h"

class MonoScript;
struct MessageData;
struct MonoScriptCache;

class MonoBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(MonoBehaviour, Behaviour, 114, false)
public:
    MonoBehaviour(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Drops the managed instance and the cache.
    void CleanupBeforeDestroy() override;
    bool IsScriptInstance() const override { return true; }
    // The game object's name, or the behaviour's own without a game object.
    const char* GetName() const override;
    void SetName(const char* name) override;

    // The managers to join follow from the script's methods, which the
    // behaviour lifecycle reads; until then a behaviour joins none.
    void AddToManager() override {}
    void RemoveFromManager() override {}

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

    // Installs the general handler that receives every script message, and
    // the clone set-up.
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
    // Stops every coroutine before the behaviour leaves its managers.
    void Deactivate(int operation) override;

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
    List<Coroutine> m_ActiveCoroutines;
};

// Enters MonoBehaviour's callback record; the class registration list calls it.
void RegisterMonoBehaviourClass();
