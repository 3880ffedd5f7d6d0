// MonoManager's awakening, class lookups and registration.
#include "Runtime/Mono/MonoManager.h"

#include "Platform/ScriptRuntime/Domain.h"
#include "Platform/ScriptRuntime/Image.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/LogPreprocessHook.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/MonoManagerTransfer.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingLoopMethods.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"

namespace
{
// The place in the manager context where GetMonoManager looks; the manager has to be stored under
// the same index.
constexpr int kMonoManagerSlot = 5;

// Shared by the member and the free lookup, so both report a missing class alike. The error does
// not stop anything: null is returned either way, and an optional class is missing silently.
ScriptingClassPtr FindBuiltinClass(ScriptingImagePtr firstImage, const char* className, bool optional)
{
    ScriptingClassPtr klass = ScriptingClassFromName(firstImage, "MoxelEngine", className);
    if (klass == nullptr && !optional)
        LogError(
            FormatString("Mono Class %s couldn't be found! This might lead to random crashes later on!", className)
                .c_str());
    return klass;
}
}  // namespace

MonoManager::MonoManager(MemLabelIdentifier label, ObjectCreationMode mode) : ScriptingManager(label, mode) {}

// Takes back what loading installed. Both pointers live outside the manager and would otherwise
// still be used after it is gone.
MonoManager::~MonoManager()
{
    SetLogPreprocessHook(nullptr);
    GetScriptingLoopMethods().doSendMouseEvents = nullptr;
}

void MonoManager::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    LoadAssembliesAndClassTables(MissingEntryReports::kReport);
    // Installed last, so on the first awakening the messages logged while assemblies and classes
    // load do not pass through the hook.
    SetLogPreprocessHook(&ExtractStackTraceForLogMessage);
}

// The order is fixed: the common classes are looked up in the images just opened, and the
// mouse-message method is taken from the common classes.
void MonoManager::LoadAssembliesAndClassTables(MissingEntryReports reports)
{
    LoadAssemblies();
    FillCommonScriptingClasses(m_CommonClasses, *this, reports);
    // The player loop's mouse-message pass, once the engine library has it.
    GetScriptingLoopMethods().doSendMouseEvents = m_CommonClasses.sendMouseEventsDoSendMouseEvents;
    RebuildClassIDToScriptingClass();
}

void MonoManager::LoadAssemblies()
{
    // Images and names share their index. For the names "A", "" and "C", a first load fills places
    // 0 and 2 and leaves 1 null, so "C" keeps index 2.
    m_AssemblyImages.resize(m_AssemblyNames.size(), nullptr);
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (m_AssemblyNames[i].empty())
            continue;
        // Without a script domain nothing is opened and the place is set to null.
        m_AssemblyImages[i] = ostrac::GetDomain() != nullptr ? ostrac::OpenAssembly(m_AssemblyNames[i].c_str()) : nullptr;
    }
}

// The assembly name is ignored. The core library is searched first, then the images in list order,
// and the first match wins: a class present in images 1 and 2 is taken from 1.
ScriptingClassPtr MonoManager::GetScriptingClass(const char*, const char* nameSpace, const char* className) const
{
    ScriptingClassPtr klass = ScriptingClassFromName(ScriptingGetCorlibImage(), nameSpace, className);
    if (klass != nullptr || m_AssemblyImages.empty())
        return klass;
    for (ScriptingImagePtr image : m_AssemblyImages)
    {
        if (ScriptingClassPtr found = ScriptingClassFromName(image, nameSpace, className))
            return found;
    }
    return nullptr;
}

ScriptingClassPtr MonoManager::GetBuiltinScriptingClass(const char* className, bool optional) const
{
    // Only the first image is searched, so the engine library must lead the assembly list.
    return FindBuiltinClass(GetAssemblyImage(0), className, optional);
}

int MonoManager::GetAssemblyIndex(ScriptingImagePtr image) const
{
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i)
    {
        if (m_AssemblyImages[i] == image)
            return static_cast<int>(i);
    }
    return -1;
}

ScriptingImagePtr MonoManager::GetAssemblyImage(int index) const
{
    // Any index may be passed: with three images, both -1 and 3 give null.
    if (index < 0 || static_cast<size_t>(index) >= m_AssemblyImages.size())
        return nullptr;
    return m_AssemblyImages[static_cast<size_t>(index)];
}

// Null when the object in that slot is not a MonoManager, so callers test the result.
MonoManager* GetMonoManager() { return DynamicObjectCast<MonoManager>(GetManagerFromContext(kMonoManagerSlot)); }

Object* GetMonoManagerPtr() { return GetMonoManager(); }

ScriptingClassPtr GetScriptingClassByName(const char* assemblyName, const char* nameSpace, const char* className)
{
    const MonoManager* manager = GetMonoManager();
    return manager != nullptr ? manager->GetScriptingClass(assemblyName, nameSpace, className) : nullptr;
}

ScriptingClassPtr GetBuiltinScriptingClass(const char* className, bool optional)
{
    const MonoManager* manager = GetMonoManager();
    return FindBuiltinClass(manager != nullptr ? manager->GetAssemblyImage(0) : nullptr, className, optional);
}

// The assembly name does not narrow the search, because GetScriptingClass disregards it; a class
// of the same full name earlier in the search order is the one whose method is sought.
ScriptingMethodPtr FindScriptingMethodByName(const char* assemblyName, const char* nameSpace, const char* className,
                                             const char* methodName)
{
    return FindScriptingMethod(GetScriptingClassByName(assemblyName, nameSpace, className), methodName, -1, 0);
}

void RegisterMonoManagerClass() { RegisterClassCallbacksOf<MonoManager>(); }

IMPLEMENT_OBJECT_TRANSFERS(MonoManager)
