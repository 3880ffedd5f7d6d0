// MonoBehaviour: the script component. It refers to its script asset
// (MonoScript), shares the script class's MonoScriptCache and holds the
// managed instance of the class as its cached scripting object; its stored
// form ends with the instance's serialized fields. Messages, update lists
// and coroutines come with the scripting bridge's behaviour lifecycle.
#pragma once

#include <string>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Support/CoreString.h"

class MonoScript;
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
    // The script's class name; else the cache class's name; else empty.
    std::string GetScriptClassName() const;
    // "Namespace.Class" (the class alone without a namespace), from the
    // script, else from the cache's class; empty without either.
    std::string GetScriptFullClassName() const;

    // Installs the general handler that receives every script message, and
    // the clone set-up.
    static void InitializeClass();
    static void CleanupClass();

private:
    // Releases the old instance and cache, takes the cache of the script's
    // class (or the given class) and binds or makes the managed instance.
    void RebuildMonoInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance);
    void ReleaseMonoInstance();
    // Reports the missing class when the cache has none.
    void ReportMissingClass() const;

    PPtr<MonoScript> m_Script;
    CoreString m_Name;
    MonoScriptCache* m_Cache = nullptr;
};

// Enters MonoBehaviour's callback record; the class registration list calls it.
void RegisterMonoBehaviourClass();
