// MonoBehaviour: binding to the script class, the managed instance, names,
// the clone set-up and the registration with its general message handler.
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoBehaviourTransfer.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectCloning.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/ScriptingWrapper.h"

namespace
{

// Gives a cloned behaviour the source's script or class. Pairs in which either object is not a
// MonoBehaviour are left alone.
void SetUpScriptClone(Object& clone, Object& source)
{
    auto* cloneBehaviour = DynamicObjectCast<MonoBehaviour>(&clone);
    auto* sourceBehaviour = DynamicObjectCast<MonoBehaviour>(&source);
    if (cloneBehaviour != nullptr && sourceBehaviour != nullptr)
        cloneBehaviour->CopyScriptFrom(*sourceBehaviour);
}

void CallRenderObject(MonoBehaviour& behaviour) { behaviour.RenderObject(); }

std::string FullName(const char* nameSpace, const char* name)
{
    // "Game" and "Player" give "Game.Player"; without a namespace the result is "Player", with no
    // leading dot. A null name counts as empty.
    if (nameSpace == nullptr || *nameSpace == '\0')
        return name != nullptr ? name : "";
    return std::string(nameSpace) + "." + (name != nullptr ? name : "");
}
}  // namespace

IMPLEMENT_OBJECT_TRANSFERS(MonoBehaviour)

void MonoBehaviour::InitializeClass()
{
    Moxel::GameObject::RegisterAllMessagesHandler(kClassID, &HandleNotifyMessage, &CanHandleMessage);
    // These hooks are function pointers held outside this class, and CleanupClass has to clear
    // them so that no call arrives after the class is shut down.
    SetScriptMessageInvoker(&CallMessageByName);
    SetScriptCloneSetUp(&SetUpScriptClone);
    RenderManager::SetRenderObjectCall(&CallRenderObject);
    InitializeMonoBehaviourAnimationBindingInterface();
}

void MonoBehaviour::CleanupClass()
{
    SetScriptMessageInvoker(nullptr);
    SetScriptCloneSetUp(nullptr);
    RenderManager::SetRenderObjectCall(nullptr);
    CleanupMonoBehaviourAnimationBindingInterface();
}

void RegisterMonoBehaviourClass()
{
    RegisterClassCallbacksOf<MonoBehaviour>(&MonoBehaviour::InitializeClass, nullptr, &MonoBehaviour::CleanupClass);
}

MonoBehaviour::~MonoBehaviour() { DeleteObjectGUIState(m_GUIState); }

void MonoBehaviour::CleanupBeforeDestroy()
{
    // The lists and the audio filter go first, while the instance and its cache still exist, so
    // neither can reach a behaviour that has lost them. The base class cleans up last.
    UnlinkFromLists();
    DestroyAudioCustomFilter();
    ReleaseMonoInstance();
    Super::CleanupBeforeDestroy();
}

void ResetAndAwakeFromCode(Object& object)
{
    // The default values have to be in place before the object awakes, since AwakeFromLoad works
    // with what it finds.
    object.Reset();
    object.SmartReset();
    object.AwakeFromLoad(kAwakeModeCreatedFromCode);
}

ScriptingObjectRef InstanceIDToScriptingObject(int32_t instanceID, bool fromLoadingThread)
{
    return ScriptingObjectFromInstanceID(instanceID, fromLoadingThread ? kTransferThreadSafeReferences : 0);
}

bool IsScriptInstanceAlive(const ScriptingObjectRef& instance)
{
    // A managed object can outlive its native one, so a reference that is not null is not enough:
    // its cached native pointer must be set too.
    return instance != nullptr && ScriptingObjectGetCachedPtr(ToEngineWrapper(instance.Get())) != nullptr;
}

const char* MonoBehaviour::GetName() const
{
    // On a game object the name is the base class's, and m_Name is neither read nor changed by
    // SetName. It serves behaviours that stand alone.
    return GetGameObjectPtr() != nullptr ? Super::GetName() : m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GetGameObjectPtr() != nullptr)
        Super::SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

MonoScript* MonoBehaviour::GetScript() const
{
    // The loaded script is tried first because that works on every thread. The fuller lookup by ID
    // is for the main thread alone, so elsewhere null can also mean that the script is not loaded
    // yet.
    if (MonoScript* loaded = GetLoadedScript())
        return loaded;
    const int32_t instanceID = m_Script.GetInstanceID();
    if (instanceID == 0 || !CurrentThreadIsMainThread())
        return nullptr;
    return DynamicObjectCast<MonoScript>(InstanceIDToObject(instanceID));
}

void MonoBehaviour::SetScript(int32_t scriptInstanceID, ScriptingObjectPtr instance)
{
    // The loader may have set the ID before the read: only a behaviour
    // already bound to that script keeps what it has.
    if (scriptInstanceID == m_Script.GetInstanceID() && (m_Cache != nullptr || scriptInstanceID == 0))
    {
        ReportMissingClass();
        return;
    }
    // The ID has to be stored before GetScript, which resolves m_Script, and RebuildMonoInstance
    // asks GetScript again.
    m_Script.SetInstanceID(scriptInstanceID);
    MonoScript* script = GetScript();
    // The behaviour leaves the manager while its instance is replaced, so it is not registered
    // with a half-built one. It returns only if it was there before.
    const bool wasAdded = IsAddedToManager();
    if (wasAdded)
        RemoveFromManager();
    RebuildMonoInstance(script != nullptr ? script->GetClass() : nullptr, instance);
    if (wasAdded)
        AddToManager();
}

void MonoBehaviour::SetClass(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    if (klass == nullptr)
    {
        ReportMissingClass();
        return;
    }
    ScriptingManager* manager = GetScriptingManager();
    // Going through the script, when one exists for the class, also records its ID in m_Script.
    // Binding the class directly further down leaves m_Script as it is.
    if (MonoScript* script = manager != nullptr ? manager->FindScriptForClass(klass) : nullptr)
    {
        if (IsValidScriptType(script->GetScriptType()))
        {
            SetScript(script->GetInstanceID(), instance);
            return;
        }
        LogMessage(FormatString("Instance of %s couldn't be created. The the script class needs to derive from "
                                "ScriptableObject.",
                                ScriptingClassGetName(klass))
                       .c_str(),
                   0, "", 0, kLogModeError, GetInstanceID());
    }
    // Reached when no script belongs to the class or its type was refused. RebuildMonoInstance
    // checks the type again before it makes an instance.
    const bool wasAdded = IsAddedToManager();
    if (wasAdded)
        RemoveFromManager();
    RebuildMonoInstance(klass, instance);
    if (wasAdded)
        AddToManager();
}

void MonoBehaviour::CopyScriptFrom(const MonoBehaviour& other)
{
    // The script's ID is preferred, and the bare class is the fallback. The source's managed
    // instance is not handed over, since each behaviour has its own.
    if (other.GetScript() != nullptr)
        SetScript(other.GetScriptInstanceID());
    else
        SetClass(other.GetClass());
}

void MonoBehaviour::RebuildMonoInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    ReleaseMonoInstance();
    MonoScript* script = GetScript();
    // The class of a script that can be resolved wins, and klass counts just when there is none.
    // For SetClass this means that a script already set in m_Script decides.
    m_Cache = AcquireMonoScriptCache(script != nullptr ? script->GetClass() : klass, this);
    if (m_Cache == nullptr)
        return;
    // The cache is kept even though no instance is made, so GetClass and GetScriptType still
    // answer for a script of the wrong type.
    if (!IsValidScriptType(m_Cache->scriptType))
    {
        if (IsWorldPlaying())
            LogMessage(FormatScriptTypeError(m_Cache->scriptType, GetScriptFullClassName().c_str()).c_str(), 0, "",
                       0, kLogModeWarning, GetInstanceID());
        return;
    }
    // An instance supplied by the caller is bound as it is; its constructor is not run here.
    if (instance != nullptr)
    {
        BindScriptingWrapper(instance, *this);
        return;
    }
    ScriptingObjectRef created = ScriptingInstantiateObject(m_Cache->klass);
    if (created == nullptr)
    {
        if (IsWorldPlaying())
            LogMessage(FormatString("The script behaviour '%s' could not be instantiated!",
                                    GetScriptFullClassName().c_str())
                           .c_str(),
                       0, "", 0, kLogModeWarning, GetInstanceID());
        return;
    }
    // Binding comes before the constructor so that script code in the constructor can already
    // reach the native object. If the constructor throws, the exception is logged and the instance
    // stays bound.
    BindScriptingWrapper(created.Get(), *this);
    ostrac::Ref<ostrac::Exception> exception;
    ScriptingRunDefaultConstructor(created.Get(), &exception);
    if (exception)
        LogScriptingException(exception.Get(), "", GetInstanceID());
}

void MonoBehaviour::ReleaseMonoInstance()
{
    // The managed object is let go before the cache that describes its class. With both cleared a
    // second call does nothing, which matters as both RebuildMonoInstance and CleanupBeforeDestroy
    // call this.
    if (GetCachedScriptingObject() != nullptr)
        SetCachedScriptingObject(nullptr);
    if (m_Cache != nullptr)
        m_Cache->Release();
    m_Cache = nullptr;
}

void MonoBehaviour::ReportMissingClass() const
{
    // Silent outside play, and also when a class is bound after all, since SetScript calls this
    // for an unchanged script as well.
    if (IsWorldPlaying() && GetClass() == nullptr)
    {
        const MonoScript* script = GetScript();
        const std::string name = script != nullptr ? script->GetScriptFullClassName() : "";
        LogMessage(FormatScriptTypeError(kScriptTypeClassNotFound, name.c_str()).c_str(), 0, "", 0, kLogModeWarning,
                   GetInstanceID());
    }
}

ScriptingClassPtr MonoBehaviour::GetClass() const { return m_Cache != nullptr ? m_Cache->klass : nullptr; }

int MonoBehaviour::GetScriptType() const { return m_Cache != nullptr ? m_Cache->scriptType : kScriptTypeNoCache; }

ScriptingObjectPtr MonoBehaviour::GetInstance() const
{
    // The cached object is in the engine's wrapper form and has to be converted for the script
    // runtime; null is kept out of the conversion.
    ScriptingObject* cached = GetCachedScriptingObject();
    return cached != nullptr ? FromEngineWrapper(cached) : nullptr;
}

MonoScript* MonoBehaviour::GetLoadedScript() const
{
    const int32_t instanceID = m_Script.GetInstanceID();
    if (instanceID == 0)
        return nullptr;
    // Other threads need their own lookup by ID. An object that is no MonoScript comes out as
    // null, the same as ID 0.
    return DynamicObjectCast<MonoScript>(CurrentThreadIsMainThread() ? Object::IDToPointer(instanceID)
                                                                     : Object::IDToPointerForThread(instanceID, 1));
}

std::string MonoBehaviour::GetScriptClassName() const
{
    // The script's own name is preferred over that of the bound class, so a name is available even
    // when the class could not be found. With neither, the result is empty.
    if (const MonoScript* script = GetLoadedScript())
        return std::string(script->GetScriptClassName().c_str(), script->GetScriptClassName().size());
    ScriptingClassPtr klass = GetClass();
    return klass != nullptr ? ScriptingClassGetName(klass) : "";
}

std::string MonoBehaviour::GetScriptFullClassName() const
{
    // Follows the same order as GetScriptClassName, with the namespace in front. The messages in
    // RebuildMonoInstance rely on it giving a string, if an empty one, in every case.
    if (const MonoScript* script = GetLoadedScript())
        return script->GetScriptFullClassName();
    ScriptingClassPtr klass = GetClass();
    return klass != nullptr ? FullName(ScriptingClassGetNamespace(klass), ScriptingClassGetName(klass)) : "";
}
