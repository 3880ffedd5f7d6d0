// Runtime start-up and shutdown, and the root domain.
#include "Platform/ScriptRuntime/Domain.h"

#include <cstring>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassRegistry.h"
#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/CycleCollector.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/GCHandle.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/MemberOffset.h"
#include "Platform/ScriptRuntime/Thread.h"
#include "Platform/ScriptRuntime/ValueOps.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace ostrac
{
namespace
{
Domain* g_RootDomain = nullptr;

// Statics hold references for the life of the program; at shutdown they let go.
void ClearStaticFields()
{
    // Runs after the handles are freed and before the final collection: the collector treats
    // whatever a static field reaches as alive, so objects still held here would never be
    // reclaimed.
    for (Class* klass : ClassRegistry::Get()->GetClasses())
    {
        for (Field* field : klass->GetFields())
        {
            Class* type = field->GetType()->klass;
            if (!field->IsStatic() || (field->GetFlags() & kFieldLiteral) != 0)
                continue;
            void* address = field->GetAddress(nullptr);
            if (!type->IsValueType())
            {
                StoreReference(address, nullptr);
            }
            else if (const ValueOps* ops = type->GetValueOps(); ops->destroy != nullptr)
            {
                // A struct whose operations include destroy may own something. Assigning an
                // all-zero value over it releases that while leaving the field's storage valid for
                // later reads.
                void* zero = LabelAlloc(ops->size, 16, kMemTempAlloc);
                std::memset(zero, 0, ops->size);
                ops->copyAssign(address, zero);
                LabelFree(zero, kMemTempAlloc);
            }
        }
    }
}
} // namespace

Domain::Domain(const char* name) : m_Name(name != nullptr ? name : "") {}

void Domain::SetDirectories(const char* configDirectory, const char* dataDirectory)
{
    m_ConfigDirectory = configDirectory != nullptr ? configDirectory : "";
    m_DataDirectory = dataDirectory != nullptr ? dataDirectory : "";
}

void Domain::SetCommandLine(int argumentCount, const char* const* arguments)
{
    m_CommandLine.clear();
    // A null entry becomes an empty string, so later arguments keep their positions; a null array
    // gives an empty list.
    for (int i = 0; i < argumentCount && arguments != nullptr; ++i)
        m_CommandLine.emplace_back(arguments[i] != nullptr ? arguments[i] : "");
}

void InitializeRuntime(const char* rootDomainName)
{
    // A second call while the runtime is up does nothing. If the member offsets do not match,
    // nothing is created and GetDomain stays null.
    if (g_RootDomain != nullptr || !detail::CheckMemberOffsets())
        return;
    ClassRegistry::Create();
    CheckCoreLibrary();
    g_RootDomain = LabelNewObject<Domain>(kMemScriptingNativeRuntime, rootDomainName);
    ThreadAttach();
}

void CleanupRuntime()
{
    if (g_RootDomain == nullptr)
        return;
    if (Thread* thread = ThreadCurrent())
        ThreadDetach(thread);
    if (int32_t handles = FreeAllGCHandles(); handles > 0)
        LogWarning(FormatString("%d GC handle(s) were still held when the script runtime shut down", handles).c_str());
    ClearStaticFields();
    // Repeats until a pass finalizes and reclaims nothing, since finalizers and freed objects can
    // release further ones. The class registry has to outlive this loop, because the collector
    // asks each object's class about its finalizer.
    while (CollectGarbage() > 0)
    {
    }
    ClassRegistry::Destroy();
    ClearInternalCalls();
    LabelDeleteObject(g_RootDomain, kMemScriptingNativeRuntime);
    g_RootDomain = nullptr;
}

// Null before InitializeRuntime has succeeded and again after CleanupRuntime.
Domain* GetDomain() { return g_RootDomain; }

} // namespace ostrac
