// The argument block's storage and its bound.
#include "Runtime/Mono/ScriptingArguments.h"

#include <utility>

#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
// Lists the kinds that go through AddValue. A new by-value kind has to be added here, or a copied
// block would keep pointing into the block it was copied from.
bool IsStoredKind(int32_t kind)
{
    return kind == ScriptingArguments::kBoolean || kind == ScriptingArguments::kInt ||
           kind == ScriptingArguments::kFloat || kind == ScriptingArguments::kInt64;
}
}  // namespace

// The assignment first releases this block's strings; that works on a new object because the
// default member initializers have already set m_StringSlots to 0.
ScriptingArguments::ScriptingArguments(const ScriptingArguments& other) { *this = other; }

ScriptingArguments& ScriptingArguments::operator=(const ScriptingArguments& other)
{
    // Without this test, self-assignment would release the strings and then have none left to
    // copy.
    if (this == &other)
        return *this;
    ReleaseStrings();
    for (int i = 0; i < other.m_Count; ++i)
    {
        m_Values[i] = other.m_Values[i];
        m_Pointers[i] = other.m_Pointers[i];
        m_Kinds[i] = other.m_Kinds[i];
    }
    for (int i = 0; i < other.m_StringSlots; ++i)
    {
        m_Strings[i] = other.m_Strings[i];
        // Both blocks now point at the same string, each with a reference of its own, so either
        // may be destroyed first.
        if (m_Strings[i] != nullptr)
            ostrac::RetainObject(m_Strings[i]);
    }
    m_StringSlots = other.m_StringSlots;
    m_Count = other.m_Count;
    // Needs the new m_Count and the copied kinds, so it comes last. String, object and address
    // arguments keep the copied pointers.
    PointValuesAtThisBlock();
    return *this;
}

void ScriptingArguments::HoldString(int index, ostrac::Ref<ostrac::String> text)
{
    // The array starts uninitialized, so skipped slots are set to null before ReleaseStrings can
    // read them. If the first string is argument 2, slots 0 and 1 become null and m_StringSlots
    // ends at 3.
    while (m_StringSlots <= index)
        m_Strings[m_StringSlots++] = nullptr;
    // Detach hands over the reference without another retain. A previous string can be here after
    // LimitCount lowered the count and its index is used again.
    if (ostrac::String* previous = std::exchange(m_Strings[index], text.Detach()))
        ostrac::ReleaseObject(previous);
}

void ScriptingArguments::ReleaseStrings() noexcept
{
    for (int i = 0; i < m_StringSlots; ++i)
    {
        if (m_Strings[i] != nullptr)
            ostrac::ReleaseObject(m_Strings[i]);
    }
    // Makes a second call harmless, as the destructor may follow an assignment.
    m_StringSlots = 0;
}

void ScriptingArguments::PointValuesAtThisBlock()
{
    for (int i = 0; i < m_Count; ++i)
    {
        if (IsStoredKind(m_Kinds[i]))
            m_Pointers[i] = &m_Values[i];
    }
}

bool ScriptingArguments::HasRoom() const
{
    if (m_Count < kMaxArguments)
        return true;
    // The call then fails its argument check instead of writing past the block.
    LogError("A script invocation takes at most 10 arguments; the argument was not added");
    return false;
}

void ScriptingArguments::AddValue(ArgumentKind kind, Value value)
{
    if (!HasRoom())
        return;
    m_Values[m_Count] = value;
    m_Pointers[m_Count] = &m_Values[m_Count];
    m_Kinds[m_Count] = kind;
    ++m_Count;
}

void ScriptingArguments::AddPointer(ArgumentKind kind, void* pointer)
{
    if (!HasRoom())
        return;
    m_Pointers[m_Count] = pointer;
    m_Kinds[m_Count] = kind;
    ++m_Count;
}

void ScriptingArguments::AddBoolean(bool value)
{
    Value stored{};
    stored.int32 = value ? 1 : 0;
    AddValue(kBoolean, stored);
}

void ScriptingArguments::AddInt(int32_t value)
{
    Value stored{};
    stored.int32 = value;
    AddValue(kInt, stored);
}

void ScriptingArguments::AddFloat(float value)
{
    Value stored{};
    stored.single = value;
    AddValue(kFloat, stored);
}

void ScriptingArguments::AddInt64(int64_t value)
{
    Value stored{};
    stored.int64 = value;
    AddValue(kInt64, stored);
}

void ScriptingArguments::AddString(const char* text)
{
    // Checked before HoldString, which would otherwise write m_Strings[10], one past the end; the
    // check in AddPointer comes too late for that.
    if (!HasRoom())
        return;
    HoldString(m_Count, CreateScriptingString(text));
    AddPointer(kString, m_Strings[m_Count]);
}

void ScriptingArguments::AddString(const std::string& text)
{
    if (!HasRoom())
        return;
    // The length is passed along, so the text does not depend on a terminator.
    HoldString(m_Count, CreateScriptingStringWithLength(text.data(), text.size()));
    AddPointer(kString, m_Strings[m_Count]);
}

// No reference is taken, unlike for strings: the caller keeps the object alive.
void ScriptingArguments::AddObject(ScriptingObjectPtr object) { AddPointer(kObject, object); }

void ScriptingArguments::AddValuePointer(void* address) { AddPointer(kValuePointer, address); }

void ScriptingArguments::AddStruct(void* address) { AddPointer(kStruct, address); }

int32_t ScriptingArguments::GetKind(int index) const
{
    return index >= 0 && index < m_Count ? m_Kinds[index] : -1;
}

// Strings of dropped arguments stay held until their slot is reused or the block is assigned to or
// destroyed.
void ScriptingArguments::LimitCount(int count)
{
    if (count >= 0 && count < m_Count)
        m_Count = count;
}
