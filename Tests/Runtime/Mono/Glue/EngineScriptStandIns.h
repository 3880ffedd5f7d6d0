// Stand-ins for the engine assembly ("MoxelEngine.dll") the glue tests need:
// engine object wrappers for some engine classes (none for Behaviour, so a
// behaviour's wrapper comes from Component), the engine exception, and a
// StackTraceUtility whose answers the tests set.
#pragma once

#include <string>

#include "Platform/ScriptRuntime/EngineWrapper.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/String.h"

namespace standins
{
class EngineObject : public ostrac::EngineWrapper
{
};
class Component : public EngineObject
{
};
class Transform : public Component
{
};

class MoxelException : public ostrac::Exception
{
};

// What the utility answers; a "throw" answer raises an ArgumentException.
struct StackTraceAnswers
{
    std::string stackTrace = "Game.Update ()";
    bool extractThrows = false;
    bool postprocessThrows = false;
    bool extractStringThrows = false;
    int setProjectFolderCalls = 0;
    int extractCalls = 0;
};
StackTraceAnswers& Answers();

class StackTraceUtility : public ostrac::Object
{
public:
    static ostrac::Ref<ostrac::String> ExtractStackTrace();
    static ostrac::Ref<ostrac::String> PostprocessStacktrace(ostrac::String* stackTrace, bool);
    static void ExtractStringFromExceptionInternal(ostrac::Exception* exception, ostrac::Ref<ostrac::String>& message,
                                                   ostrac::Ref<ostrac::String>& stackTrace);
    static void SetProjectFolder(ostrac::String* folder);
};
}  // namespace standins
