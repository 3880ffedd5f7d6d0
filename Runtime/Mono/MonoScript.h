// MonoScript: the script asset a script component refers to: its class name,
// namespace and assembly, its execution order, and the shared cache of the
// managed class it resolves to. A text asset that stores none of its text.
#pragma once

#include <string>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Support/Hash128.h"

struct MonoScriptCache;

// The awake mode of objects made by code at run time.
constexpr int kAwakeModeCreatedFromCode = 4;

class MonoScript : public TextAsset
{
    DECLARE_OBJECT_CLASS(MonoScript, TextAsset, 115, false)
public:
    MonoScript(MemLabelIdentifier label, ObjectCreationMode mode) : TextAsset(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The awake queue orders script components by their scripts from
    // initialisation to clean-up.
    static void InitializeClass();
    static void CleanupClass();

    // Releases the cache.
    void CleanupBeforeDestroy() override;
    // Rebuilds the cache, except after a load on the loading thread, which
    // already did.
    void AwakeFromLoad(int awakeMode) override;
    void AwakeFromLoadThreaded() override;
    bool ShouldIgnoreInDependencyTracking() const override { return true; }

    // Sets the text, the names and the editor flag, clears the properties
    // hash and enters the script in the script manager's registry.
    void Init(const ScriptString& text, const char* className, const char* nameSpace, const char* assemblyName,
              bool isEditorScript);
    // Init with no text and the class's names; the assembly is the class's
    // image name with ".dll".
    void InitFromClass(ScriptingClassPtr klass);
    // Resolves the class through the script manager and takes its cache in
    // place of the old one (a missing class gives the "ClassNotFound" cache).
    void Rebuild();

    // Null without a cache or class.
    ScriptingClassPtr GetClass() const;
    // -1 without a cache.
    int GetScriptType() const;
    const MonoScriptCache* GetScriptCache() const { return m_Cache; }

    const ScriptString& GetScriptClassName() const override { return m_ClassName; }
    // "Namespace.Class", or the class name alone without a namespace.
    std::string GetScriptFullClassName() const;
    void SetScriptClassName(const char* name) { m_ClassName = name; }
    const ScriptString& GetNameSpace() const { return m_Namespace; }
    void SetNameSpace(const char* name) { m_Namespace = name; }
    const ScriptString& GetAssemblyName() const { return m_AssemblyName; }
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    bool IsEditorScript() const { return m_IsEditorScript; }
    const Hash128& GetPropertiesHash() const { return m_PropertiesHash; }

private:
    void ReleaseCache();

    int32_t m_ExecutionOrder = 0;
    Hash128 m_PropertiesHash = {};
    MonoScriptCache* m_Cache = nullptr;
    ScriptString m_ClassName;
    ScriptString m_Namespace;
    ScriptString m_AssemblyName;
    bool m_IsEditorScript = false;
};

// Makes a script asset at run time for a class that has none (a component
// added by managed type), with a run-time instance ID, awake.
MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass);

// Enters MonoScript's callback record (and its bases').
void RegisterMonoScriptClass();
// The execution order of a script component's script: 0 for an ID that is
// no script component or has no script.
int GetScriptExecutionOrder(int32_t instanceID);
