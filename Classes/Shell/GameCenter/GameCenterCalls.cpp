// Calls into the scripts' Game Center platform, attached when off the main thread.
#include "Classes/Shell/GameCenter/GameCenterCalls.h"

#include "Platform/Host/ShellQueues.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingThreadAttachment.h"

const char* const kGameCenterAssemblyName = "MoxelEngine.dll";
const char* const kGameCenterNamespace = "MoxelEngine.SocialPlatforms.GameCenter";
const char* const kGameCenterPlatformClassName = "GameCenterPlatform";

namespace
{

// Attaches a thread other than the main thread for the scope.
class ScriptingThreadScope
{
public:
    ScriptingThreadScope()
    {
        if (!CurrentThreadIsMainThread())
            m_Attached = AttachCurrentThreadToScripting() != nullptr;
    }
    ~ScriptingThreadScope()
    {
        if (m_Attached)
            DetachCurrentThreadFromScripting();
    }
    ScriptingThreadScope(const ScriptingThreadScope&) = delete;
    ScriptingThreadScope& operator=(const ScriptingThreadScope&) = delete;

private:
    bool m_Attached = false;
};

void Invoke(ScriptingInvocation& invocation, const ScriptingArguments& arguments, const char* method)
{
    if (invocation.method == nullptr)
    {
        LogError(FormatString("Game Center: the script method %s was not found", method).c_str());
        return;
    }
    invocation.Arguments() = arguments;
    invocation.Invoke();
}

void InvokeQueued(const char* method, int32_t argument)
{
    if (argument == kGameCenterNoArgument)
        CallGameCenterPlatform(method);
    else
        CallGameCenterPlatform(method, argument);
}
}  // namespace

void CallGameCenterPlatform(const char* method, const ScriptingArguments& arguments)
{
    ScriptingThreadScope attached;
    ScriptingClassPtr klass = GetScriptingClassByName(kGameCenterAssemblyName, kGameCenterNamespace, kGameCenterPlatformClassName);
    if (klass == nullptr)
    {
        LogError("Game Center: the script class GameCenterPlatform was not found");
        return;
    }
    ScriptingInvocation invocation(klass, method);
    Invoke(invocation, arguments, method);
}

void CallGameCenterPlatform(const char* method, int32_t argument)
{
    ScriptingArguments arguments;
    arguments.AddInt(argument);
    CallGameCenterPlatform(method, arguments);
}

void CallGameCenterObject(ScriptingObjectPtr object, const char* method, const ScriptingArguments& arguments)
{
    if (object == nullptr)
        return;
    ScriptingThreadScope attached;
    ScriptingInvocation invocation(ScriptingObjectGetClass(object), method);
    invocation.target = object;
    Invoke(invocation, arguments, method);
}

void QueueGameCenterPlatform(const char* method, int32_t argument) { QueueGameCenterCallback(method, argument); }

void QueueGameCenterPlatform(const char* method) { QueueGameCenterCallback(method, kGameCenterNoArgument); }

void InstallGameCenterCallbackInvoker() { SetGameCenterCallbackInvoker(&InvokeQueued); }
