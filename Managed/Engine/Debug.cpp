// Debug's message texts, internal calls and registration.
#include "Managed/Engine/Debug.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/Object.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/DebugCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ostrac::String;

enum Level : int32_t
{
    kLevelLog = 0,
    kLevelWarning = 1,
    kLevelError = 2,
};

// message.ToString(); null raises as calling it on null does.
Ref<String> TextOf(ostrac::Object* message)
{
    if (message == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    return MoxelString::Format("{0}", Ref<ostrac::Object>(message));
}

Ref<String> TextOrNull(ostrac::Object* message) { return message != nullptr ? TextOf(message) : String::Create("Null"); }

ostrac::Object* AsMessage(const Ref<String>& text) { return text.Get(); }
}  // namespace

void Debug::Log(ostrac::Object* message) { Internal_Log(kLevelLog, TextOrNull(message).Get(), nullptr); }
void Debug::Log(ostrac::Object* message, MoxelEngine::Object* context)
{
    Internal_Log(kLevelLog, TextOrNull(message).Get(), context);
}
void Debug::LogWarning(ostrac::Object* message) { Internal_Log(kLevelWarning, TextOf(message).Get(), nullptr); }
void Debug::LogWarning(ostrac::Object* message, MoxelEngine::Object* context)
{
    Internal_Log(kLevelWarning, TextOf(message).Get(), context);
}
void Debug::LogError(ostrac::Object* message) { Internal_Log(kLevelError, TextOrNull(message).Get(), nullptr); }
void Debug::LogError(ostrac::Object* message, MoxelEngine::Object* context)
{
    Internal_Log(kLevelError, TextOf(message).Get(), context);
}

void Debug::LogException(ostrac::Exception* exception, MoxelEngine::Object* context)
{
    Internal_LogException(exception, context);
}

void Debug::Log(const char* message) { Log(AsMessage(String::Create(message))); }
void Debug::LogWarning(const char* message) { LogWarning(AsMessage(String::Create(message))); }
void Debug::LogError(const char* message) { LogError(AsMessage(String::Create(message))); }

void Debug::DrawLine(Vector3 start, Vector3 end, Color color)
{
    Calls::Debug::INTERNAL_CALL_DrawLine(&start, &end, &color, 0.0f, true);
}

bool Debug::isDebugBuild() { return Calls::Debug::get_isDebugBuild(); }

void Debug::Internal_Log(int32_t level, const Ref<String>& msg, MoxelEngine::Object* obj)
{
    Calls::Debug::Internal_Log(level, msg.Get(), obj);
}

void Debug::Internal_LogException(ostrac::Exception* exception, MoxelEngine::Object* obj)
{
    Calls::Debug::Internal_LogException(exception, obj);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Debug, ostrac::Object) {}
