// Running the initialise-on-load methods. The tables come from stored data,
// so every index is checked and only a static method without parameters
// that its class registered for calls by name is ever invoked.
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManagerTransfer.h"

namespace
{
// Resolves stored indices to script methods and calls them, the engine's list before the game's.
// Each index leads through the method table to a class entry, and from there to the assembly and
// namespace names needed to find the class. An entry that cannot be resolved, or a method that
// throws, ends only its own call, and the walk goes on.
constexpr int kRuntimeInitializeOnLoadManagerSlot = 17;

// Null for an index outside the list: with three entries, 0 to 2 give a pointer, -1 and 3 give
// null. The pointer leads into the list itself and is good only while the list is unchanged.
template <class List>
const typename List::value_type* At(const List& list, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

RuntimeInitializeOnLoadManager::RuntimeInitializeOnLoadManager(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

void RuntimeInitializeOnLoadManager::ExecuteInitializeOnLoad()
{
    // Walked as a copy, because the methods run arbitrary script code and a change to the member
    // list would invalidate the loop. The game's list is copied only after the engine's methods
    // have run.
    const IndexList engineMethods = m_MoxelMethodExecutionOrders;
    ExecuteMethods(engineMethods);
    const IndexList gameMethods = m_MethodExecutionOrders;
    ExecuteMethods(gameMethods);
}

void RuntimeInitializeOnLoadManager::ExecuteMethods(const IndexList& methodIndices)
{
    for (int32_t methodIndex : methodIndices)
        ExecuteMethod(methodIndex);
}

void RuntimeInitializeOnLoadManager::ExecuteMethod(int32_t methodIndex)
{
    const ClassMethodInfo* method = At(m_ClassMethodInfos, methodIndex);
    const ClassInfo* klass = method != nullptr ? At(m_ClassInfos, method->m_ClassIndex) : nullptr;
    const CoreString* assembly = klass != nullptr ? At(m_AssemblyNames, klass->m_AssemblyNameIndex) : nullptr;
    const CoreString* nameSpace = klass != nullptr ? At(m_NamespaceNames, klass->m_NamespaceIndex) : nullptr;
    // A missing method or class entry leaves both names null, so this one test covers all four
    // lookups, and method and klass are valid below.
    if (assembly == nullptr || nameSpace == nullptr)
    {
        LogError(FormatString("Initialize-on-load method %d refers to an entry that does not exist; skipped",
                              static_cast<int>(methodIndex))
                     .c_str());
        return;
    }

    ScriptingClassPtr scriptingClass =
        GetScriptingClassByName(assembly->c_str(), nameSpace->c_str(), klass->m_ClassName.c_str());
    // A class that is not found is passed over without a log line, unlike the other failures.
    if (scriptingClass == nullptr)
        return;
    ScriptingMethodPtr callable = FindScriptingMethod(scriptingClass, method->m_MethodName.c_str(), 0,
                                                      kScriptingMethodStaticOnly | kScriptingMethodNoParameters);
    if (callable == nullptr)
    {
        LogError(FormatString("Initialize-on-load method %s of class %s is not a static method without parameters; "
                              "skipped",
                              method->m_MethodName.c_str(), klass->m_ClassName.c_str())
                     .c_str());
        return;
    }
    ostrac::Ref<ostrac::Exception> exception;
    // The exception lands in the local reference instead of leaving this call, so it is logged and
    // the next method still runs.
    ScriptingInvokeMethod(callable, nullptr, ScriptingArguments(), &exception);
    if (exception)
        LogScriptingException(exception.Get(), "", 0);
}

RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager()
{
    // A slot holding an object of another class gives null, which PlayerLoadApplication checks
    // for.
    return DynamicObjectCast<RuntimeInitializeOnLoadManager>(GetManagerFromContext(kRuntimeInitializeOnLoadManagerSlot));
}

IMPLEMENT_OBJECT_TRANSFERS(RuntimeInitializeOnLoadManager)
