// Application's internal calls, the script texts of ExternalCall, the log
// handlers and registration.
#include "Managed/Engine/Application.h"

#include <atomic>
#include <memory>
#include <string>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ScriptLiteral.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/Thread.h"
#include "Runtime/InternalCalls/ApplicationCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ostrac::String;
using Arguments = ostrac::Array<Ref<ostrac::Object>>;

// Fills the index argument when the level is chosen by name.
constexpr int32_t kLevelByName = -1;

// A handler that any thread may read while the main thread replaces it: a
// reader's copy keeps the handler alive for its call.
class HandlerSlot
{
public:
    using Held = std::shared_ptr<const Ref<Application::LogCallback>>;

    void Set(Ref<Application::LogCallback> handler)
    {
        // A null handler is stored as an empty pointer, so clearing the slot and never setting it
        // look alike to readers. The release here pairs with the acquire in Get: a reader that
        // sees the new pointer also sees the finished handler behind it.
        m_Handler.store(handler ? std::make_shared<const Ref<Application::LogCallback>>(std::move(handler)) : nullptr,
                        std::memory_order_release);
    }
    Held Get() const { return m_Handler.load(std::memory_order_acquire); }

private:
    // The shared pointer is atomic as a whole, so a reader can't take the pointer while its count
    // is being replaced.
    std::atomic<Held> m_Handler;
};

// Never destroyed: a handler still set when the program ends is not
// released after the script runtime has gone.
HandlerSlot& s_LogCallbackHandler = *new HandlerSlot;
// This slot is called for messages from every thread, the one above only for those logged on the
// main thread.
HandlerSlot& s_LogCallbackHandlerThreaded = *new HandlerSlot;

// Runs the handler on a thread attached to the script runtime (attached for
// the call when it was not); what it throws is reported on the main thread
// and dropped on others, where the log cannot take it.
void InvokeHandler(const HandlerSlot::Held& handler, String* logString, String* stackTrace, LogType type,
                   bool onMainThread)
{
    // The first test catches an empty slot, the second a held reference that is null.
    if (!handler || !*handler)
        return;
    // Non-null only if this call did the attaching, so the detach at the end leaves alone a thread
    // that was attached before.
    ostrac::Thread* attached = ostrac::ThreadCurrent() == nullptr ? ostrac::ThreadAttach() : nullptr;
    Ref<ostrac::Exception> thrown;
    // CallScript puts what the handler throws into thrown, so control still reaches the detach
    // below.
    ostrac::CallScript(
        [&]
        {
            (*handler)->Invoke(logString, stackTrace, type);
            return 0;
        },
        &thrown);
    if (thrown && onMainThread)
        Debug::LogException(thrown.Get());
    if (attached != nullptr)
        ostrac::ThreadDetach(attached);
}

Ref<String> StringFrom(const std::u16string& text)
{
    // The length is in UTF-16 units, so a character outside the basic plane counts as two.
    return String::CreateUtf16(text.data(), static_cast<int32_t>(text.size()));
}
}  // namespace

int32_t Application::loadedLevel() { return Calls::Application::get_loadedLevel(); }

Ref<String> Application::loadedLevelName()
{
    return Calls::Application::get_loadedLevelName();
}

// With a null name the index picks the level. The load isn't additive, must complete by the next
// frame, and its operation is dropped.
void Application::LoadLevel(int32_t index) { LoadLevelAsync(nullptr, index, false, true); }

void Application::LoadLevel(const Ref<String>& name) { LoadLevelAsync(name, kLevelByName, false, true); }

Ref<AsyncOperation> Application::LoadLevelAsync(const Ref<String>& monoLevelName, int32_t index, bool additive,
                                                bool mustCompleteNextFrame)
{
    Ref<ostrac::Object> operation =
        Calls::Application::LoadLevelAsync(monoLevelName.Get(), index, additive, mustCompleteNextFrame);
    // This cast checks nothing: it relies on the internal call returning an AsyncOperation or
    // null, and null stays null.
    return Ref<AsyncOperation>(static_cast<AsyncOperation*>(operation.Get()));
}

bool Application::isPlaying() { return Calls::Application::get_isPlaying(); }
bool Application::isEditor() { return Calls::Application::get_isEditor(); }
bool Application::isWebPlayer() { return Calls::Application::get_isWebPlayer(); }

RuntimePlatform Application::platform()
{
    return static_cast<RuntimePlatform>(Calls::Application::get_platform());
}

Ref<String> Application::dataPath() { return Calls::Application::get_dataPath(); }

Ref<String> Application::persistentDataPath()
{
    return Calls::Application::get_persistentDataPath();
}

Ref<String> Application::moxelVersion()
{
    return Calls::Application::get_moxelVersion();
}

void Application::OpenURL(const Ref<String>& url)
{
    Calls::Application::OpenURL(url.Get());
}

NetworkReachability Application::internetReachability()
{
    return static_cast<NetworkReachability>(Calls::Application::get_internetReachability());
}

void Application::Quit() { Calls::Application::Quit(); }

Ref<String> Application::GetConfiguredAddress(const Ref<String>& key, const Ref<String>& environmentVariable)
{
    return Calls::Application::GetConfiguredAddress(key.Get(), environmentVariable.Get());
}

void Application::ExternalCall(const Ref<String>& functionName, Arguments args)
{
    // The built string is a temporary that lives until the end of this statement, so the raw
    // pointer is valid for the whole call.
    Internal_ExternalCall(BuildInvocationForArguments(functionName, std::move(args)).Get());
}

void Application::Internal_ExternalCall(String* script)
{
    Calls::Application::Internal_ExternalCall(script);
}

Ref<String> Application::BuildInvocationForArguments(const Ref<String>& functionName, Arguments args)
{
    // A null argument array raises, but a null function name only leaves the name out: with no
    // arguments the text is then "();".
    if (!args)
        ostrac::Raise<ostrac::NullReferenceException>();
    std::u16string text;
    if (functionName != nullptr)
        text.append(functionName->GetChars(), static_cast<size_t>(functionName->GetLength()));
    text.push_back(u'(');
    for (int32_t i = 0; i < args.Length(); ++i)
    {
        // The separator goes before each argument but the first: f with literals A and B gives
        // "f(A, B);", and without arguments "f();".
        if (i > 0)
            text.append(u", ");
        // Each argument starts with the same depth limit, however deep the one before it went.
        AppendScriptLiteral(text, args[i].Get(), kMaxScriptLiteralDepth);
    }
    text.append(u");");
    return StringFrom(text);
}

Ref<String> Application::ObjectToJSString(ostrac::Object* o)
{
    std::u16string text;
    // The same writer as for call arguments, so a value has the same text alone as inside a call.
    AppendScriptLiteral(text, o, kMaxScriptLiteralDepth);
    return StringFrom(text);
}

void Application::CallLogCallback(const Ref<String>& logString, const Ref<String>& stackTrace, LogType type,
                                  bool invokedOnMainThread)
{
    // A message from the main thread goes to both handlers, this one first; a message from another
    // thread reaches only the threaded one.
    if (invokedOnMainThread)
        InvokeHandler(s_LogCallbackHandler.Get(), logString.Get(), stackTrace.Get(), type, true);
    // The flag is passed on so that an exception from the threaded handler is still reported when
    // the message came from the main thread.
    InvokeHandler(s_LogCallbackHandlerThreaded.Get(), logString.Get(), stackTrace.Get(), type, invokedOnMainThread);
}

// A null handler clears the slot. A call already running keeps its copy and finishes with the old
// handler.
void Application::SetLogCallbackHandler(Ref<LogCallback> handler) { s_LogCallbackHandler.Set(std::move(handler)); }

void Application::SetLogCallbackHandlerThreaded(Ref<LogCallback> handler)
{
    s_LogCallbackHandlerThreaded.Set(std::move(handler));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_ENUM(MoxelEngine::LogType);
MOXEL_ENGINE_ENUM(MoxelEngine::NetworkReachability);
MOXEL_ENGINE_ENUM(MoxelEngine::RuntimePlatform);
MOXEL_ENGINE_CLASS(MoxelEngine::Application::LogCallback, ostrac::MulticastDelegate, "Application/LogCallback")
{
    // The callback adds no fields of its own; the shared delegate base describes them.
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
MOXEL_ENGINE_CLASS(MoxelEngine::Application, ostrac::Object)
{
    // Registered by name so that the log callback can be reached through the script runtime.
    klass.Method("CallLogCallback", &MoxelEngine::Application::CallLogCallback);
}
