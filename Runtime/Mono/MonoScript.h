// MonoScript: the script asset a script component refers to. Until the
// scripting bridge binds it to a managed class it carries what loading and
// waking need: its name, class name and namespace, its execution order and
// the editor-script flag. In the class registry it stands on TextAsset (49),
// whose text fields it never stores; until text assets are built it derives
// from their base here.
#pragma once

#include <string>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/NamedObject.h"

class MonoScript : public NamedObject
{
    DECLARE_OBJECT_CLASS(MonoScript, NamedObject, 115, false)
public:
    using ScriptString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemStringId>>;

    // Its base in the class registry.
    static constexpr int kTextAssetClassID = 49;

    MonoScript(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The awake queue orders script components by their scripts from
    // initialisation to clean-up.
    static void InitializeClass();
    static void CleanupClass();

    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    const ScriptString& GetScriptClassName() const { return m_ClassName; }
    void SetScriptClassName(const char* name) { m_ClassName = name; }
    const ScriptString& GetNameSpace() const { return m_Namespace; }
    void SetNameSpace(const char* name) { m_Namespace = name; }
    bool IsEditorScript() const { return m_IsEditorScript; }

private:
    int32_t m_ExecutionOrder = 0;
    ScriptString m_ClassName;
    ScriptString m_Namespace;
    bool m_IsEditorScript = false;
};

template <class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder");
    transfer.Transfer(m_ClassName, "m_ClassName");
    transfer.Transfer(m_Namespace, "m_Namespace");
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript");
    transfer.Align();
}

// Enters MonoScript's callback record under its own base, for start-ups
// without the class registration list (which registers it over TextAsset).
void RegisterMonoScriptClass();
// The execution order of a script component's script: 0 for an ID that is
// no script component or has no script.
int GetScriptExecutionOrder(int32_t instanceID);
