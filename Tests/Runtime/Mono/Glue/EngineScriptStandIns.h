// Stand-ins for the engine assembly ("MoxelEngine.dll") the glue tests need:
// engine object wrappers for some engine classes (none for Behaviour, so a
// behaviour's wrapper comes from Component), the script bases and the
// classes of the message signatures, the engine exception, and a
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
class MonoBehaviour : public Component
{
};
class ScriptableObject : public EngineObject
{
};
class Animator : public Component
{
};
struct AnimatorStateInfo
{
    int32_t nameHash;
};
class StateMachineBehaviour : public ScriptableObject
{
public:
    void OnStateEnter(Animator*, AnimatorStateInfo, int32_t) {}
};
class Collision : public ostrac::Object
{
};
class BitStream : public ostrac::Object
{
};
struct NetworkMessageInfo
{
    double timestamp;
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
