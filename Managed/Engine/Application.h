// MoxelEngine.Application: the running application's facts and actions:
// scene loading, data folders, platform, reachability, opening URLs, calls
// to a hosting page (logged only here) and the hand-over of engine log
// messages to script handlers.
#pragma once

#include <cstdint>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
enum class LogType : int32_t
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

enum class NetworkReachability : int32_t
{
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// The platforms the player tells apart; this player is IPhonePlayer.
enum class RuntimePlatform : int32_t
{
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    OSXWebPlayer = 3,
    WindowsWebPlayer = 5,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    PS3 = 9,
    XBOX360 = 10,
    Android = 11,
};

class Application : public ostrac::Object
{
public:
    // A handler of engine log messages: condition, stack trace, type.
    class LogCallback : public Events::TypedDelegate<LogCallback, ostrac::String*, ostrac::String*, LogType>
    {
    };

    static int32_t loadedLevel();
    static ostrac::Ref<ostrac::String> loadedLevelName();
    // Replace the running scene before the next frame. A scene the build
    // does not hold logs the level message and the current scene stays.
    static void LoadLevel(int32_t index);
    static void LoadLevel(const ostrac::Ref<ostrac::String>& name);
    // Index -1 looks the scene up by name. Null for a scene that cannot be found.
    static ostrac::Ref<AsyncOperation> LoadLevelAsync(const ostrac::Ref<ostrac::String>& monoLevelName, int32_t index,
                                                      bool additive, bool mustCompleteNextFrame);

    static bool isPlaying();
    static bool isEditor();
    static bool isWebPlayer();
    static RuntimePlatform platform();
    // The bundle's "Data" folder.
    static ostrac::Ref<ostrac::String> dataPath();
    // The documents folder, for files that persist between runs.
    static ostrac::Ref<ostrac::String> persistentDataPath();
    static ostrac::Ref<ostrac::String> moxelVersion();
    // Only URLs of allow-listed schemes are handed to the system.
    static void OpenURL(const ostrac::Ref<ostrac::String>& url);
    static NetworkReachability internetReachability();
    // Ends the run normally once the current frame is over.
    static void Quit();
    // The outside address the bundle's settings name under the key, or the
    // environment variable's when that is set; empty when neither does.
    static ostrac::Ref<ostrac::String> GetConfiguredAddress(const ostrac::Ref<ostrac::String>& key,
                                                            const ostrac::Ref<ostrac::String>& environmentVariable);

    // There is no hosting page: the call's script text is logged.
    static void ExternalCall(const ostrac::Ref<ostrac::String>& functionName,
                             ostrac::Array<ostrac::Ref<ostrac::Object>> args);
    // "name(arg, arg);" with each argument as ObjectToJSString gives it; a
    // null argument array raises System.NullReferenceException.
    static ostrac::Ref<ostrac::String> BuildInvocationForArguments(const ostrac::Ref<ostrac::String>& functionName,
                                                                   ostrac::Array<ostrac::Ref<ostrac::Object>> args);
    // A value as a script literal: "null", an escaped quoted string, a
    // number, a quoted character, "new Array(...)" for arrays, else the
    // object's text quoted. Arrays nested deeper than kMaxScriptLiteralDepth
    // (one containing itself, for one) give "null" there.
    static ostrac::Ref<ostrac::String> ObjectToJSString(ostrac::Object* o);
    static constexpr int32_t kMaxScriptLiteralDepth = 32;

    // The engine's call for each log message, from whichever thread logged
    // it: the main-thread handler runs for messages of the main thread, the
    // threaded handler for every message. Each handler is held for its call,
    // runs on a thread attached to the script runtime, and an exception it
    // throws ends at this boundary.
    static void CallLogCallback(const ostrac::Ref<ostrac::String>& logString,
                                const ostrac::Ref<ostrac::String>& stackTrace, LogType type, bool invokedOnMainThread);
    // The two handlers; the engine's log forwarding installs them (scripts
    // cannot). Null removes one.
    static void SetLogCallbackHandler(ostrac::Ref<LogCallback> handler);
    static void SetLogCallbackHandlerThreaded(ostrac::Ref<LogCallback> handler);

private:
    static void Internal_ExternalCall(ostrac::String* script);
};
}  // namespace MoxelEngine
