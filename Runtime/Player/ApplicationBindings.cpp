// The Application bindings over the scene record, scene loading, the
// standard folders and the host layer, and Object.DontDestroyOnLoad, which
// marks an object in the scene record to survive loads.
#include "Platform/Host/BundleInfo.h"
#include "Platform/Host/NetworkReachability.h"
#include "Platform/Host/URLOpener.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/StandardFolders.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/InternalCalls/ApplicationCalls.h"
#include "Runtime/InternalCalls/ObjectCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/LoadedSceneRecord.h"
#include "Runtime/Player/PlayerBindings.h"
#include "Runtime/Player/RuntimePlatform.h"
#include "Runtime/Player/SceneLoadRequests.h"

namespace
{
// The engine version scripts read.
constexpr char kMoxelVersion[] = "5.1.1f1";
constexpr char kExternalCallFormat[] = "External Call: %s";
constexpr int kOSXWebPlayer = 3;
constexpr int kWindowsWebPlayer = 5;

// A managed AsyncOperation (constructor not run) holding the operation in
// m_Ptr; its finalizer gives the reference back. Null, releasing the
// operation, when the class is not available.
ScriptingObjectRef WrapLoadOperation(LoadSceneOperation* operation)
{
    const ScriptingManager* manager = GetScriptingManager();
    ScriptingObjectRef wrapper =
        manager != nullptr ? ScriptingInstantiateObject(manager->GetCommonClasses().asyncOperation) : nullptr;
    void** slot = wrapper ? ScriptingObjectGetNativePointerSlot(wrapper.Get()) : nullptr;
    if (slot == nullptr)
    {
        LogError("The scene is loading, but scripts cannot follow it: the AsyncOperation class is missing");
        operation->Release();
        return nullptr;
    }
    *slot = operation;
    return wrapper;
}

// Null, with the level message logged, for a scene the build does not hold.
ScriptingObjectRef LoadLevelAsync(ScriptingStringPtr levelName, int32_t index, bool additive,
                                  bool mustCompleteNextFrame)
{
    const std::string name = ICallString{levelName}.ToUTF8();
    LoadSceneOperation* operation = LoadSceneAsync(name.c_str(), index, additive, mustCompleteNextFrame);
    if (operation == nullptr)
        return nullptr;
    return WrapLoadOperation(operation);
}

// The script's text is the argument of the message, never its format.
void Internal_ExternalCall(ScriptingStringPtr script)
{
    const std::string text = ICallString{script}.ToUTF8();
    LogMessage(FormatString(kExternalCallFormat, text.c_str()).c_str(), 0, "", 0, kLogModeLog);
}

ScriptingStringRef StringResult(const std::string& text) { return CreateScriptingString(text.c_str()); }

void RegisterSceneBindings()
{
    RegisterBinding(
        Calls::Application::get_loadedLevel, +[] { return GetLoadedSceneIndex(); });
    RegisterBinding(
        Calls::Application::get_loadedLevelName, +[] { return StringResult(GetLoadedSceneName()); });
    RegisterBinding(Calls::Application::LoadLevelAsync, &LoadLevelAsync);
    RegisterBinding(
        Calls::Object::DontDestroyOnLoad, +[](ScriptingObjectPtr target) {
            if (Object* object = ScriptingObjectToOptionalNative<Object>(target))
                DontDestroyOnLoad(*object);
        });
}

void RegisterPlayerFactBindings()
{
    RegisterBinding(
        Calls::Application::get_isPlaying, +[] { return IsWorldPlaying(); });
    RegisterBinding(
        Calls::Application::get_isEditor, +[] { return false; });
    RegisterBinding(
        Calls::Application::get_isWebPlayer, +[] {
            const int platform = GetRuntimePlatform();
            return platform == kOSXWebPlayer || platform == kWindowsWebPlayer;
        });
    RegisterBinding(
        Calls::Application::get_platform, +[] { return static_cast<int32_t>(GetRuntimePlatform()); });
    RegisterBinding(
        Calls::Application::get_moxelVersion, +[] { return CreateScriptingString(kMoxelVersion); });
}

void RegisterHostBindings()
{
    RegisterBinding(
        Calls::Application::get_dataPath, +[] { return StringResult(GetDataPath()); });
    RegisterBinding(
        Calls::Application::get_persistentDataPath, +[] { return StringResult(GetPersistentDataPath()); });
    RegisterBinding(Calls::Application::Internal_ExternalCall, &Internal_ExternalCall);
    // Only allow-listed schemes reach the opener, as one argument of a
    // program started without a shell.
    RegisterBinding(
        Calls::Application::OpenURL, +[](ScriptingStringPtr url) { MoxelOpenURL(ICallString{url}.ToUTF8().c_str()); });
    RegisterBinding(
        Calls::Application::get_internetReachability, +[] { return static_cast<int32_t>(GetInternetReachability()); });
    RegisterBinding(
        Calls::Application::GetConfiguredAddress, +[](ScriptingStringPtr key, ScriptingStringPtr environmentVariable) {
            return StringResult(GetConfiguredAddress(ICallString{key}.ToUTF8().c_str(),
                                                     ICallString{environmentVariable}.ToUTF8().c_str()));
        });
    // The shell ends the run after the frame that asked, as for any quit.
    RegisterBinding(
        Calls::Application::Quit, +[] { GetInputManager().SetShouldQuit(true); });
}
}  // namespace

void RegisterApplicationBindings()
{
    RegisterSceneBindings();
    RegisterPlayerFactBindings();
    RegisterHostBindings();
}
