// Dictionary<K, V>: System.Collections.Generic.Dictionary`2, values under keys
// enumerated in the order the keys were first added, string keys equal by
// their text and other keys by value or identity.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Platform/ScriptRuntime/ClassDescription.h"
#include "Platform/ScriptRuntime/ClassRegistration.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/String.h"

namespace ostrac
{
namespace detail
{
// Used for every key type except Ref<String>: for those keys overload resolution prefers the
// non-template function below to an equally good template.
template <class K>
bool DictionaryKeysEqual(const K& a, const K& b)
{
    return a == b;
}

inline bool DictionaryKeysEqual(const Ref<String>& a, const Ref<String>& b)
{
    // Two null references are equal, and a null one differs from any string. Past this point both
    // are non-null, which the length and character reads need.
    if (!a || !b)
        return a.Get() == b.Get();
    if (a->GetLength() != b->GetLength())
        return false;
    // Compares UTF-16 units one by one, so case matters. The equal lengths checked above keep the
    // index in range for both strings.
    for (int32_t i = 0; i < a->GetLength(); ++i)
        if (a->GetChars()[i] != b->GetChars()[i])
            return false;
    return true;
}
}  // namespace detail

// Entries live in one vector and are found by linear search, so the cost of a lookup grows with
// the count. A pointer from Find holds only until the vector next grows or is cleared.
template <class K, class V>
class Dictionary : public Object
{
public:
    using Entry = std::pair<K, V>;

    static Ref<Dictionary> Create() { return New<Dictionary>(); }

    int32_t get_Count() const { return static_cast<int32_t>(m_Entries.size()); }
    // Adds the key or replaces its value.
    void set_Item(K key, V value)
    {
        // Replacing keeps the entry's place and its first key object: setting a=1, b=2, a=3
        // enumerates a=3, then b=2.
        if (Entry* entry = Find(key))
            entry->second = std::move(value);
        else
            m_Entries.emplace_back(std::move(key), std::move(value));
    }
    bool ContainsKey(const K& key) const { return const_cast<Dictionary*>(this)->Find(key) != nullptr; }
    bool TryGetValue(const K& key, V& value) const
    {
        // The cast only lets a const method share Find; the entry is read, not changed. On a miss,
        // value keeps what the caller had in it.
        const Entry* entry = const_cast<Dictionary*>(this)->Find(key);
        if (entry != nullptr)
            value = entry->second;
        return entry != nullptr;
    }
    void Clear() { m_Entries.clear(); }
    // In the order the keys were first added.
    const std::vector<Entry>& Entries() const { return m_Entries; }

    static Class* BuildGenericClass()
    {
        // The order is K, then V, and the two arguments match the arity in the name Dictionary`2.
        Class* arguments[] = {ScriptSlot<K>::GetClass(), ScriptSlot<V>::GetClass()};
        return CreateGenericInstance(detail::MakeClassLayout<Dictionary, Object, ClassKind::kReference>(),
                                     "mscorlib.dll", "System.Collections.Generic", "Dictionary`2", arguments,
                                     &detail::DescribeThunk<Dictionary>);
    }

private:
    // The first match is the only one, because set_Item is the sole place that adds an entry and
    // it searches first.
    Entry* Find(const K& key)
    {
        for (Entry& entry : m_Entries)
            if (detail::DictionaryKeysEqual(entry.first, key))
                return &entry;
        return nullptr;
    }

    std::vector<Entry> m_Entries;
};

template <class K, class V>
struct ClassDescription<Dictionary<K, V>>
{
    static void Describe(ClassBuilder<Dictionary<K, V>>& klass)
    {
        // Only the count is registered by name; the other methods are reached as C++ calls.
        klass.Method("get_Count", &Dictionary<K, V>::get_Count);
    }
};

using StringDictionary = Dictionary<Ref<String>, Ref<String>>;
}  // namespace ostrac
