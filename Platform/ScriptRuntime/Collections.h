// The class library's non-generic collections: ArrayList, a growable list
// of objects, and Hashtable, objects under keys in the order they were
// added. Both enumerate through the enumerator interfaces the engine asks
// for by name (MoveNext, get_Current; get_Key, get_Value for a dictionary).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// System.Collections.IList, IDictionary and IDictionaryEnumerator.
struct IList
{
};
struct IDictionary
{
};
struct IDictionaryEnumerator
{
};

class ArrayList : public Object
{
public:
    static Ref<ArrayList> Create();

    int32_t Add(Ref<Object> value);
    int32_t get_Count() const { return static_cast<int32_t>(m_Items.size()); }
    // Outside 0 .. Count - 1 raises System.ArgumentOutOfRangeException.
    Ref<Object> get_Item(int32_t index) const;
    void Clear() { m_Items.clear(); }
    Ref<Object> GetEnumerator();

private:
    std::vector<Ref<Object>> m_Items;
};

class Hashtable : public Object
{
public:
    static Ref<Hashtable> Create();

    // A null key raises System.ArgumentNullException, a key already present
    // System.ArgumentException. Strings are equal by their text, boxed
    // values by class and bytes, other objects by identity.
    void Add(Ref<Object> key, Ref<Object> value);
    int32_t get_Count() const { return static_cast<int32_t>(m_Entries.size()); }
    // Null for a key that is absent.
    Ref<Object> get_Item(Object* key) const;
    void Clear() { m_Entries.clear(); }
    Ref<Object> GetEnumerator();

    const std::vector<std::pair<Ref<Object>, Ref<Object>>>& GetEntries() const { return m_Entries; }

private:
    std::vector<std::pair<Ref<Object>, Ref<Object>>> m_Entries;
};

} // namespace ostrac
