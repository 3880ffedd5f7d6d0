// The internal-call table: names to functions, with the two-step lookup.
#include "Platform/ScriptRuntime/InternalCall.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/StringFormat.h"

namespace ostrac
{
namespace
{
struct Entry
{
    detail::AnyFunction function;
    detail::SignatureId signature;
};

struct NameHash
{
    // Hashing goes through a string_view of the characters, so it does not depend on a std::hash
    // for the table's own string type.
    size_t operator()(const MetadataString& name) const { return std::hash<std::string_view>()(name); }
};

using Table = std::unordered_map<MetadataString, Entry, NameHash, std::equal_to<MetadataString>,
                                 stl_allocator<std::pair<const MetadataString, Entry>, kMemScriptingNativeRuntimeId>>;

struct InternalCallTable
{
    Mutex mutex;
    Table entries;
};

InternalCallTable& GetInternalCallTable()
{
    // Built on first use, so a registration made during static initialisation already finds a
    // constructed table.
    static InternalCallTable table;
    return table;
}

// The caller holds the table's mutex and uses the returned pointer only while holding it, since a
// later registration can overwrite the entry and a clean-up destroys it.
const Entry* Find(const Table& entries, std::string_view name)
{
    auto found = entries.find(MetadataString(name));
    return found != entries.end() ? &found->second : nullptr;
}

// The full name, then the text before "(".
const Entry* FindEitherForm(const Table& entries, std::string_view fullName)
{
    const Entry* entry = Find(entries, fullName);
    if (entry != nullptr)
        return entry;
    // An overload registered with its parameter list wins over the bare name: "A::B(C)" is tried
    // whole, then as "A::B". A name without "(" has no second form.
    size_t parameters = fullName.find('(');
    return parameters != std::string_view::npos ? Find(entries, fullName.substr(0, parameters)) : nullptr;
}
} // namespace

void detail::RegisterInternalCall(std::string_view name, AnyFunction function, SignatureId signature)
{
    if (name.empty() || function == nullptr)
    {
        LogError("An internal call needs a name and a function");
        return;
    }
    InternalCallTable& table = GetInternalCallTable();
    Mutex::AutoLock lock(table.mutex);
    // Replacing an entry affects later lookups only; a call site that has already resolved the
    // name keeps the function it cached.
    table.entries[MetadataString(name)] = Entry{function, signature};
}

detail::AnyFunction detail::ResolveInternalCall(const char* name, SignatureId signature)
{
    std::string_view fullName(name);
    InternalCallTable& table = GetInternalCallTable();
    Mutex::AutoLock lock(table.mutex);
    const Entry* entry = FindEitherForm(table.entries, fullName);
    if (entry == nullptr)
        return nullptr;
    // The function is stored with its type erased, and calling it through another type is
    // undefined behaviour, so a mismatch counts as not found. The form found first decides: a
    // full-name entry of the wrong signature does not fall back to the bare name.
    if (entry->signature != signature)
    {
        LogError(
            FormatString("The internal call %s is registered with another C++ signature than its call site uses", name)
                .c_str());
        return nullptr;
    }
    return entry->function;
}

void detail::RaiseMissingInternalCall(const char* name)
{
    LogError(FormatString("The internal call %s is not registered", name).c_str());
    Raise<MissingMethodException>(FormatString("Internal call not found: %s", name).c_str());
}

bool IsInternalCallRegistered(const char* name)
{
    if (name == nullptr)
        return false;
    InternalCallTable& table = GetInternalCallTable();
    Mutex::AutoLock lock(table.mutex);
    return FindEitherForm(table.entries, name) != nullptr;
}

void ForEachInternalCall(void (*visit)(const char* name, void* context), void* context)
{
    InternalCallTable& table = GetInternalCallTable();
    // The lock is held while the visitor runs, so a visitor must not register or clear calls: that
    // could rehash or empty the map under this loop.
    Mutex::AutoLock lock(table.mutex);
    for (const auto& [name, entry] : table.entries)
        visit(name.c_str(), context);
}

namespace
{
// Constant-initialised, so declarations may link themselves in during any
// translation unit's dynamic initialisation.
constinit const DeclaredCallBase* g_FirstDeclaredCall = nullptr;
} // namespace

// Each declaration puts itself at the head of the list, taking the old head as its next. No lock
// guards this and nothing unlinks a declaration, so declarations belong at namespace scope, where
// they outlive the walks.
DeclaredCallBase::DeclaredCallBase(const char* fullName, detail::SignatureId signature)
    : m_FullName(fullName), m_Signature(signature), m_Next(g_FirstDeclaredCall)
{
    g_FirstDeclaredCall = this;
}

std::string_view DeclaredCallBase::BareName() const
{
    std::string_view name(m_FullName);
    // Without a "(" find returns npos, and substr then keeps the whole name.
    return name.substr(0, name.find('('));
}

bool DeclaredCallBase::FindsBinding() const
{
    InternalCallTable& table = GetInternalCallTable();
    Mutex::AutoLock lock(table.mutex);
    const Entry* entry = FindEitherForm(table.entries, m_FullName);
    return entry != nullptr && entry->signature == m_Signature;
}

void DeclaredCallBase::ForEach(void (*visit)(const DeclaredCallBase& call, void* context), void* context)
{
    for (const DeclaredCallBase* call = g_FirstDeclaredCall; call != nullptr; call = call->m_Next)
        visit(*call, context);
}

void ClearInternalCalls()
{
    InternalCallTable& table = GetInternalCallTable();
    Mutex::AutoLock lock(table.mutex);
    // Swapping with an empty table also gives back the bucket storage, which clear() may keep.
    // Functions already cached in call sites are untouched.
    Table().swap(table.entries);
}

} // namespace ostrac
