// MoxelEngine.Debug: the scripts' log. Messages go to the engine log as
// script messages (log, warning, error), optionally against a context
// object that the log then points at; exceptions with their stack traces.
#pragma once

#include "Managed/Engine/Color.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
class Object;

class Debug : public ostrac::Object
{
public:
    // The message's text; a null message logs "Null".
    static void Log(ostrac::Object* message);
    static void Log(ostrac::Object* message, MoxelEngine::Object* context);
    // The message's text; a null message raises System.NullReferenceException.
    static void LogWarning(ostrac::Object* message);
    static void LogWarning(ostrac::Object* message, MoxelEngine::Object* context);
    // A null message logs "Null".
    static void LogError(ostrac::Object* message);
    // A null message raises System.NullReferenceException.
    static void LogError(ostrac::Object* message, MoxelEngine::Object* context);
    static void LogException(ostrac::Exception* exception, MoxelEngine::Object* context = nullptr);

    // C++ script code's texts, as a string message with the same rules.
    static void Log(const char* message);
    static void LogWarning(const char* message);
    static void LogError(const char* message);
    // C++ script code's texts with items that take the values in order, as
    // std::format writes them: Log("Walk target: {}", name).
    template <class... T>
    static void Log(OrderedFormat<std::type_identity_t<T>...> format, const T&... values)
    {
        Log(MoxelString::FormatInOrder(format, values...).Get());
    }

    // The player draws nothing.
    static void DrawLine(Vector3 start, Vector3 end, Color color);
    static bool isDebugBuild();

    // Levels 0 log, 1 warning, 2 error; any other is logged as an assertion.
    static void Internal_Log(int32_t level, const ostrac::Ref<ostrac::String>& msg, MoxelEngine::Object* obj);
    static void Internal_LogException(ostrac::Exception* exception, MoxelEngine::Object* obj);
};
}  // namespace MoxelEngine
