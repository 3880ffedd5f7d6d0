// MonoManager: the global manager (class ID 116, manager context slot 5)
// that holds the build's script assets and managed assembly names, opens the
// assemblies when it wakes, and finds managed classes by namespace and name.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Serialize/Transfer.h"

class MonoManager : public ScriptingManager
{
    DECLARE_OBJECT_CLASS(MonoManager, GlobalGameManager, 116, false)
public:
    MonoManager(MemLabelIdentifier label, ObjectCreationMode mode);
    // Removes the log hook its awakening installed.
    ~MonoManager() override;

    // Opens the assemblies, fills the common class table, rebuilds the
    // class-ID table and installs the script stack-trace log hook.
    void AwakeFromLoad(int awakeMode) override;
    // The awakening's first steps: the assemblies, the common class table
    // and the class-ID table, without the log hook.
    void LoadAssembliesAndClassTables(MissingEntryReports reports);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The core library first; then, in index order, each opened assembly.
    // The assembly name is not used.
    ScriptingClassPtr GetScriptingClass(const char* assemblyName, const char* nameSpace, const char* className) const;
    // A class of namespace "MoxelEngine" in the first assembly; a missing one
    // is logged unless optional.
    ScriptingClassPtr GetBuiltinScriptingClass(const char* className, bool optional) const;
    // -1 when the image is not among the assemblies.
    int GetAssemblyIndex(ScriptingImagePtr image) const;
    // Null for an index out of range.
    ScriptingImagePtr GetAssemblyImage(int index) const;

private:
    void LoadAssemblies();

    std::vector<std::string, stl_allocator<std::string, kMemScriptManagerId>> m_AssemblyNames;
    std::vector<ScriptingImagePtr, stl_allocator<ScriptingImagePtr, kMemScriptManagerId>> m_AssemblyImages;
};

// Null before the global managers are loaded.
MonoManager* GetMonoManager();
Object* GetMonoManagerPtr();

// Asks the script manager; null while there is none.
ScriptingClassPtr GetScriptingClassByName(const char* assemblyName, const char* nameSpace, const char* className);
ScriptingClassPtr GetBuiltinScriptingClass(const char* className, bool optional);
// The class by name, then its method of that name with any parameter count.
ScriptingMethodPtr FindScriptingMethodByName(const char* assemblyName, const char* nameSpace, const char* className,
                                             const char* methodName);

// Enters MonoManager's class record; the class registration list calls it.
void RegisterMonoManagerClass();
