// The non-generic collections and their enumerators.
#include "Platform/ScriptRuntime/Collections.h"

#include <cstring>

#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/String.h"

namespace ostrac
{
namespace
{
// Steps through a snapshot of a list's items.
class ArrayListEnumerator : public Object
{
public:
    // The index starts at -1, before the first item, so MoveNext must be called before the first
    // read. With three items it returns true at 0, 1 and 2, then false at 3, where get_Current
    // raises. An empty list gives false at once.
    bool MoveNext() { return ++m_Index < static_cast<int32_t>(m_Items.size()); }
    Ref<Object> get_Current() const
    {
        if (m_Index < 0 || m_Index >= static_cast<int32_t>(m_Items.size()))
            Raise<InvalidOperationException>("Enumeration has either not started or has already finished.");
        return m_Items[m_Index];
    }
    void Reset() { m_Index = -1; }

    // Public because GetEnumerator fills it after the object has been constructed without
    // arguments.
    std::vector<Ref<Object>> m_Items;
    int32_t m_Index = -1;
};

// Steps through a snapshot of a table's entries.
class HashtableEnumerator : public Object
{
public:
    bool MoveNext() { return ++m_Index < static_cast<int32_t>(m_Entries.size()); }
    Ref<Object> get_Key() const { return Entry().first; }
    Ref<Object> get_Value() const { return Entry().second; }
    Ref<Object> get_Current() const { return Entry().second; }
    void Reset() { m_Index = -1; }

    std::vector<std::pair<Ref<Object>, Ref<Object>>> m_Entries;
    int32_t m_Index = -1;

private:
    // The one bounds check behind all three getters. Raise must not return, as nothing else guards
    // the indexing below it.
    const std::pair<Ref<Object>, Ref<Object>>& Entry() const
    {
        if (m_Index < 0 || m_Index >= static_cast<int32_t>(m_Entries.size()))
            Raise<InvalidOperationException>("Enumeration has either not started or has already finished.");
        return m_Entries[m_Index];
    }
};

// Strings and boxed values compare by content, other objects by identity. The classes must match
// first: a boxed int32_t 5 equals another boxed int32_t 5, but not a boxed int64_t 5.
bool KeysEqual(Object* a, Object* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->GetClass() != b->GetClass())
        return false;
    if (a->GetClass() == ClassOf<String>())
    {
        const auto* left = static_cast<String*>(a);
        const auto* right = static_cast<String*>(b);
        // Lengths are compared first, so memcmp reads the same number of characters from both. The
        // match is on raw UTF-16 units and therefore case-sensitive.
        return left->GetLength() == right->GetLength() &&
               std::memcmp(left->GetChars(), right->GetChars(), sizeof(char16_t) * left->GetLength()) == 0;
    }
    if (a->GetClass()->IsValueType())
    {
        // The instance size of a value type includes the object header (see MakeClassLayout);
        // taking it off leaves the bare value, 4 bytes for an int32_t.
        const size_t size = static_cast<size_t>(a->GetClass()->GetInstanceSize()) - sizeof(Object);
        return std::memcmp(UnboxValue(a), UnboxValue(b), size) == 0;
    }
    return false;
}
} // namespace

Ref<ArrayList> ArrayList::Create() { return New<ArrayList>(); }

// Returns the index of the new item: 0 for the first Add, 2 for the third.
int32_t ArrayList::Add(Ref<Object> value)
{
    m_Items.push_back(std::move(value));
    return get_Count() - 1;
}

Ref<Object> ArrayList::get_Item(int32_t index) const
{
    if (index < 0 || index >= get_Count())
        Raise<ArgumentOutOfRangeException>(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    return m_Items[index];
}

// The enumerator gets its own copy of the items and holds references to them, so adding to or
// clearing the list during a walk does not affect it. The cost is one copy of the list per call.
// Returns null if the enumerator could not be created.
Ref<Object> ArrayList::GetEnumerator()
{
    Ref<ArrayListEnumerator> enumerator = New<ArrayListEnumerator>();
    if (enumerator)
        enumerator->m_Items = m_Items;
    return enumerator;
}

Ref<Hashtable> Hashtable::Create() { return New<Hashtable>(); }

// Entries sit in a plain sequence in the order they were added, and each Add compares the key with
// all of them, so filling a table takes quadratic time. A null or duplicate key raises before
// anything is stored.
void Hashtable::Add(Ref<Object> key, Ref<Object> value)
{
    if (!key)
        Raise<ArgumentNullException>("Key cannot be null.");
    for (const auto& entry : m_Entries)
        if (KeysEqual(entry.first.Get(), key.Get()))
            Raise<ArgumentException>("Item has already been added.");
    m_Entries.emplace_back(std::move(key), std::move(value));
}

// A missing key gives null rather than an exception, so the result alone cannot tell it from a key
// stored with a null value.
Ref<Object> Hashtable::get_Item(Object* key) const
{
    if (key == nullptr)
        Raise<ArgumentNullException>("Key cannot be null.");
    for (const auto& entry : m_Entries)
        if (KeysEqual(entry.first.Get(), key))
            return entry.second;
    return nullptr;
}

Ref<Object> Hashtable::GetEnumerator()
{
    Ref<HashtableEnumerator> enumerator = New<HashtableEnumerator>();
    if (enumerator)
        enumerator->m_Entries = m_Entries;
    return enumerator;
}
} // namespace ostrac

namespace
{
// What both collections offer by name.
template <class Collection>
void DescribeCollectionMethods(ostrac::ClassBuilder<Collection>& klass)
{
    // The member pointers are taken from the Collection argument, so one list serves both classes
    // although their Add and get_Item have different parameters. A type passed here must have all
    // five methods.
    klass.Method("Add", &Collection::Add);
    klass.Method("get_Count", &Collection::get_Count);
    klass.Method("get_Item", &Collection::get_Item);
    klass.Method("Clear", &Collection::Clear);
    klass.Method("GetEnumerator", &Collection::GetEnumerator);
}
} // namespace

#define OSTRAC_CORE "mscorlib.dll"

// These interfaces describe no methods of their own; they are registered so that the classes below
// can name them in Implements.
OSTRAC_INTERFACE(ostrac::IList, OSTRAC_CORE, "System.Collections", "IList") {}
OSTRAC_INTERFACE(ostrac::IDictionary, OSTRAC_CORE, "System.Collections", "IDictionary") {}
OSTRAC_INTERFACE(ostrac::IDictionaryEnumerator, OSTRAC_CORE, "System.Collections", "IDictionaryEnumerator") {}
OSTRAC_CLASS(ostrac::ArrayList, ostrac::Object, OSTRAC_CORE, "System.Collections", "ArrayList")
{
    klass.Implements<ostrac::IList>();
    DescribeCollectionMethods(klass);
}
OSTRAC_CLASS(ostrac::Hashtable, ostrac::Object, OSTRAC_CORE, "System.Collections", "Hashtable")
{
    klass.Implements<ostrac::IDictionary>();
    DescribeCollectionMethods(klass);
}
// The name contains the enclosing class and a slash, and lookups by name compare the whole text,
// so it must be given in this form.
OSTRAC_CLASS(ostrac::ArrayListEnumerator, ostrac::Object, OSTRAC_CORE, "System.Collections", "ArrayList/ArrayListEnumerator")
{
    klass.Implements<ostrac::IEnumerator>();
    OSTRAC_METHOD(MoveNext);
    OSTRAC_METHOD(get_Current);
    OSTRAC_METHOD(Reset);
}
OSTRAC_CLASS(ostrac::HashtableEnumerator, ostrac::Object, OSTRAC_CORE, "System.Collections", "Hashtable/HashtableEnumerator")
{
    klass.Implements<ostrac::IDictionaryEnumerator>().Implements<ostrac::IEnumerator>();
    OSTRAC_METHOD(MoveNext);
    OSTRAC_METHOD(get_Key);
    OSTRAC_METHOD(get_Value);
    OSTRAC_METHOD(get_Current);
    OSTRAC_METHOD(Reset);
}
