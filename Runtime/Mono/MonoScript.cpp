// MonoScript: its cache, set-up, registration and the script execution order
// of behaviours.
#include "Runtime/Mono/MonoScript.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/MonoScriptTransfer.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectTransfers.h"

namespace
{
// The mode after a load on the loading thread, whose threaded awakening
// already rebuilt the cache.
constexpr int kAwakeModeLoadedOnLoadingThread = 1 << 2;
}  // namespace

IMPLEMENT_OBJECT_TRANSFERS(MonoScript)

void ConvertAssemblyIdentifier(const TextAsset::ScriptString& identifier, TextAsset::ScriptString& assemblyName,
                               TextAsset::ScriptString& nameSpace)
{
    // The two special identifiers set both outputs. The last branch sets the assembly name alone,
    // so there nameSpace keeps whatever the caller passed in.
    if (identifier == "Moxel Engine Special")
    {
        assemblyName = "MoxelEngine.dll";
        nameSpace = "MoxelEngine";
    }
    else if (identifier == "Moxel Editor Special")
    {
        assemblyName = "MoxelEditor.dll";
        nameSpace = "MoxelEditor";
    }
    else
    {
        // "CSharp" becomes "Assembly - CSharp.dll".
        assemblyName = "Assembly - " + identifier + ".dll";
    }
}

void MonoScript::InitializeClass() { AwakeQueue::SetScriptExecutionOrderFunction(&GetScriptExecutionOrder); }

// Clearing the function keeps the awake queue from calling GetScriptExecutionOrder once the class
// has been cleaned up.
void MonoScript::CleanupClass() { AwakeQueue::SetScriptExecutionOrderFunction(nullptr); }

void MonoScript::CleanupBeforeDestroy()
{
    ReleaseCache();
    Super::CleanupBeforeDestroy();
}

void MonoScript::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The test is on one bit, so any mode containing 4 skips the rebuild, including
    // kAwakeModeCreatedFromCode, which has the same value.
    if ((awakeMode & kAwakeModeLoadedOnLoadingThread) == 0)
        Rebuild();
}

void MonoScript::AwakeFromLoadThreaded() { Rebuild(); }

void MonoScript::Init(const ScriptString& text, const char* className, const char* nameSpace,
                      const char* assemblyName, bool isEditorScript)
{
    SetTextAndRefresh(text);
    // Null names become empty strings, since a string cannot be assigned from a null pointer.
    m_ClassName = className != nullptr ? className : "";
    m_Namespace = nameSpace != nullptr ? nameSpace : "";
    m_AssemblyName = assemblyName != nullptr ? assemblyName : "";
    m_IsEditorScript = isEditorScript;
    m_PropertiesHash = Hash128();
    // Init does not touch the cache: GetClass keeps answering from the old one until Rebuild runs.
    // Without a manager the script is set up but not registered.
    if (ScriptingManager* manager = GetScriptingManager())
        manager->RegisterScript(*this);
}

void MonoScript::InitFromClass(ScriptingClassPtr klass)
{
    // A null class leaves every field as it was and registers nothing.
    if (klass == nullptr)
        return;
    // An image named "Game" gives the assembly name "Game.dll".
    const std::string assembly = std::string(ScriptingImageGetName(ScriptingClassGetImage(klass))) + ".dll";
    Init(ScriptString(), ScriptingClassGetName(klass), ScriptingClassGetNamespace(klass), assembly.c_str(), false);
}

void MonoScript::Rebuild()
{
    ScriptingClassPtr klass =
        GetScriptingClassByName(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str());
    // The new cache is acquired before the old one is released. When both are the same cache, its
    // count goes up and then down again, so it is not destroyed and rebuilt in between.
    MonoScriptCache* cache = AcquireMonoScriptCache(klass, this);
    ReleaseCache();
    m_Cache = cache;
}

void MonoScript::ReleaseCache()
{
    if (m_Cache != nullptr)
        m_Cache->Release();
    // Clearing the pointer makes a second call harmless, as when Rebuild or the clean-up follows
    // an earlier release.
    m_Cache = nullptr;
}

ScriptingClassPtr MonoScript::GetClass() const { return m_Cache != nullptr ? m_Cache->klass : nullptr; }

int MonoScript::GetScriptType() const { return m_Cache != nullptr ? m_Cache->scriptType : kScriptTypeNoCache; }

std::string MonoScript::GetScriptFullClassName() const
{
    // Namespace "Game" and class "Door" give "Game.Door"; an empty namespace gives "Door" without
    // a leading dot.
    if (m_Namespace.empty())
        return std::string(m_ClassName.c_str(), m_ClassName.size());
    return std::string(m_Namespace.c_str(), m_Namespace.size()) + "." + m_ClassName.c_str();
}

MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass)
{
    MonoScript* script = ProduceObject<MonoScript>();
    if (script == nullptr)
        return nullptr;
    script->Reset();
    // The names must be set before Rebuild below, which resolves the class from them.
    script->InitFromClass(klass);
    script->AwakeFromLoad(kAwakeModeCreatedFromCode);
    // The awakening skips the rebuild for mode 4, which also marks loads on
    // the loading thread; without a cache the script would never be found
    // for its class again.
    script->Rebuild();
    return script;
}

void RegisterMonoScriptClass()
{
    RegisterClassCallbacksOf<MonoScript>(&MonoScript::InitializeClass, nullptr, &MonoScript::CleanupClass);
}

int GetScriptExecutionOrder(int32_t instanceID)
{
    // The ID goes through two lookups, component and then script; a failure at either gives the
    // default order 0.
    MonoBehaviour* behaviour = DynamicObjectCast<MonoBehaviour>(InstanceIDToObject(instanceID));
    if (behaviour == nullptr)
        return 0;
    MonoScript* script = DynamicObjectCast<MonoScript>(InstanceIDToObject(behaviour->GetScriptInstanceID()));
    return script != nullptr ? script->GetExecutionOrder() : 0;
}
