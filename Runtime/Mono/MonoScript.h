// MonoScript: the script asset a script component refers to. Until the
// scripting bridge binds it to a managed class it carries what loading and
// waking need: its class name and namespace, its execution order and the
// editor-script flag.
#pragma once

#include <string>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/EditorExtension.h"

class MonoScript : public EditorExtension
{
    DECLARE_OBJECT_CLASS(MonoScript, EditorExtension, 115, false)
public:
    using ScriptString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemStringId>>;

    MonoScript(MemLabelIdentifier label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override { m_Name = name; }
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    const ScriptString& GetScriptClassName() const { return m_ClassName; }
    void SetScriptClassName(const char* name) { m_ClassName = name; }
    const ScriptString& GetNameSpace() const { return m_Namespace; }
    void SetNameSpace(const char* name) { m_Namespace = name; }
    bool IsEditorScript() const { return m_IsEditorScript; }

private:
    ScriptString m_Name;
    int32_t m_ExecutionOrder = 0;
    ScriptString m_ClassName;
    ScriptString m_Namespace;
    bool m_IsEditorScript = false;
};

template <class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder");
    transfer.Transfer(m_ClassName, "m_ClassName");
    transfer.Transfer(m_Namespace, "m_Namespace");
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript");
    transfer.Align();
}

// Enters MonoScript's callback record; its initialise hook gives the awake
// queue the scripts' execution order.
void RegisterMonoScriptClass();
// The execution order of a script component's script: 0 for an ID that is
// no script component or has no script.
int GetScriptExecutionOrder(int32_t instanceID);
