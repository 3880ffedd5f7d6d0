// Registrations and bodies of the engine assembly stand-ins.
#include "EngineScriptStandIns.h"

#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Core/LogMessage.h"

namespace standins
{
// Gives the glue tests an engine assembly whose behaviour they can steer. Answers() returns one
// shared object: tests set its texts and throw flags, and the StackTraceUtility methods read them
// and count their calls in it. The registrations further down publish the classes under the
// engine's assembly, namespace and names, which is how a loaded script manager finds them.
StackTraceAnswers& Answers()
{
    // Created at the first call and kept until the program ends, so flags and counts carry over
    // from one test to the next unless a test resets them.
    static StackTraceAnswers answers;
    return answers;
}

ostrac::Ref<ostrac::String> StackTraceUtility::ExtractStackTrace()
{
    // Counted before the warning and before a possible throw, so failed calls are included and a
    // nested call would show up as a second count.
    ++Answers().extractCalls;
    // Script code that logs while the hook runs must not recurse into it.
    LogWarning("logged from inside ExtractStackTrace");
    if (Answers().extractThrows)
        ostrac::Raise<ostrac::ArgumentException>("no stack");
    return ostrac::String::Create(Answers().stackTrace.c_str());
}

ostrac::Ref<ostrac::String> StackTraceUtility::PostprocessStacktrace(ostrac::String* stackTrace, bool)
{
    if (Answers().postprocessThrows)
        ostrac::Raise<ostrac::ArgumentException>("no postprocess");
    // The prefix marks text that went through this step: "Game.Update ()" becomes
    // "post:Game.Update ()".
    return ostrac::String::Create(("post:" + std::string(ostrac::StringToUtf8(stackTrace).c_str())).c_str());
}

void StackTraceUtility::ExtractStringFromExceptionInternal(ostrac::Exception* exception,
                                                           ostrac::Ref<ostrac::String>& message,
                                                           ostrac::Ref<ostrac::String>& stackTrace)
{
    // Raised before either output is assigned, so both references keep their earlier values when
    // this fails.
    if (Answers().extractStringThrows)
        ostrac::Raise<ostrac::InvalidOperationException>("busy");
    message = exception->m_Message;
    // A fixed stack, whatever exception was passed in; only the message comes from the exception
    // itself.
    stackTrace = ostrac::String::Create("at Game.Fail ()");
}

// Ignores the folder and only counts the call, which lets a test see how often it is set.
void StackTraceUtility::SetProjectFolder(ostrac::String*) { ++Answers().setProjectFolderCalls; }
}  // namespace standins

#define ENGINE_DLL "MoxelEngine.dll"

OSTRAC_CLASS(standins::EngineObject, ostrac::Object, ENGINE_DLL, "MoxelEngine", "Object")
{
    // Both fields are inherited from ostrac::EngineWrapper, as EngineObject declares none itself.
    // The registration names ostrac::Object as the parent, so they are listed here as private
    // fields of the engine's Object.
    klass.Field("m_InstanceID", &standins::EngineObject::m_InstanceID).Private();
    klass.Field("m_CachedPtr", &standins::EngineObject::m_CachedPtr).Private();
}
OSTRAC_CLASS(standins::Component, standins::EngineObject, ENGINE_DLL, "MoxelEngine", "Component") {}
OSTRAC_CLASS(standins::Transform, standins::Component, ENGINE_DLL, "MoxelEngine", "Transform") {}
OSTRAC_CLASS(standins::MonoBehaviour, standins::Component, ENGINE_DLL, "MoxelEngine", "MonoBehaviour") {}
OSTRAC_CLASS(standins::ScriptableObject, standins::EngineObject, ENGINE_DLL, "MoxelEngine", "ScriptableObject") {}
OSTRAC_CLASS(standins::StateMachineBehaviour, standins::ScriptableObject, ENGINE_DLL, "MoxelEngine",
             "StateMachineBehaviour")
{
    // Registered on the base class so that a derived state script without its own OnStateEnter
    // still inherits one, a case the script cache tests rely on.
    OSTRAC_METHOD(OnStateEnter);
}
OSTRAC_CLASS(standins::Animator, standins::Component, ENGINE_DLL, "MoxelEngine", "Animator") {}
OSTRAC_STRUCT(standins::AnimatorStateInfo, ENGINE_DLL, "MoxelEngine", "AnimatorStateInfo") {}
OSTRAC_CLASS(standins::Collision, ostrac::Object, ENGINE_DLL, "MoxelEngine", "Collision") {}
OSTRAC_CLASS(standins::BitStream, ostrac::Object, ENGINE_DLL, "MoxelEngine", "BitStream") {}
OSTRAC_STRUCT(standins::NetworkMessageInfo, ENGINE_DLL, "MoxelEngine", "NetworkMessageInfo") {}
OSTRAC_CLASS(standins::MoxelException, ostrac::Exception, ENGINE_DLL, "MoxelEngine", "MoxelException") {}
OSTRAC_CLASS(standins::StackTraceUtility, ostrac::Object, ENGINE_DLL, "MoxelEngine", "StackTraceUtility")
{
    // These methods are looked up by their text names, so each string must stay exactly as the
    // script manager asks for it.
    klass.Method("ExtractStackTrace", &standins::StackTraceUtility::ExtractStackTrace);
    klass.Method("PostprocessStacktrace", &standins::StackTraceUtility::PostprocessStacktrace);
    klass.Method("ExtractStringFromExceptionInternal", &standins::StackTraceUtility::ExtractStringFromExceptionInternal);
    klass.Method("SetProjectFolder", &standins::StackTraceUtility::SetProjectFolder);
}
