// IndexedSet: an ordered list of distinct objects with constant-time
// membership, position and removal (the last element moves into the gap).
// Callers walk it by index; it cannot be enumerated or inserted into.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"

namespace MoxelEngine::UI
{
inline constexpr const char kIndexedSetInsert[] =
    "Random Insertion is semantically invalid, since this structure does not guarantee ordering.";

template <class T> class IndexedSet : public ostrac::Object
{
public:
    IndexedSet() : m_List(ItemList::Create()) {}

    // Nothing changes when the item is already present.
    void Add(T* item)
    {
        if (m_Dictionary.contains(item))
            return;
        m_List->Add(ostrac::Ref<T>(item));
        m_Dictionary.emplace(item, m_List->Count() - 1);
    }
    bool Remove(T* item)
    {
        auto found = m_Dictionary.find(item);
        if (found == m_Dictionary.end())
            return false;
        RemoveAt(found->second);
        return true;
    }
    // The last element takes the removed one's place.
    void RemoveAt(int32_t index)
    {
        ostrac::Ref<T> item = (*m_List)[index];
        m_Dictionary.erase(item.Get());
        const int32_t last = m_List->Count() - 1;
        if (index != last)
        {
            (*m_List)[index] = (*m_List)[last];
            m_Dictionary[(*m_List)[index].Get()] = index;
        }
        m_List->RemoveAt(last);
    }
    bool Contains(T* item) const { return m_Dictionary.contains(item); }
    int32_t IndexOf(T* item) const
    {
        auto found = m_Dictionary.find(item);
        return found != m_Dictionary.end() ? found->second : -1;
    }
    T* Get(int32_t index) const { return (*m_List)[index].Get(); }
    // Replaces the element at the index; the old one leaves the set.
    void Set(int32_t index, T* item)
    {
        T* old = (*m_List)[index].Get();
        m_Dictionary.erase(old);
        (*m_List)[index] = ostrac::Ref<T>(item);
        m_Dictionary[item] = index;
    }
    int32_t Count() const { return m_List->Count(); }
    bool IsReadOnly() const { return false; }
    void Clear()
    {
        m_List->Clear();
        m_Dictionary.clear();
    }
    void CopyTo(const ostrac::Array<ostrac::Ref<T>>& array, int32_t arrayIndex) const
    {
        if (arrayIndex < 0 || arrayIndex > array.Length() - m_List->Count())
            ostrac::Raise<ostrac::ArgumentException>(
                "Destination array was not long enough. Check destIndex and length, and the array's lower bounds.");
        for (int32_t i = 0; i < m_List->Count(); ++i)
            array[arrayIndex + i] = (*m_List)[i];
    }
    // Removes every element the predicate matches; a removal moves the last
    // element into the position, which is then tested again.
    template <class Match> void RemoveAll(Match&& match)
    {
        int32_t i = 0;
        while (i < m_List->Count())
        {
            T* item = (*m_List)[i].Get();
            if (match(item))
                Remove(item);
            else
                ++i;
        }
    }
    // Sorts by the comparison (negative: first before second), then stores
    // every element's new position.
    template <class Comparison> void Sort(Comparison&& sortLayoutFunction)
    {
        // Sorted aside: a comparison that throws leaves the set as it was.
        ostrac::ScriptVector<ostrac::Ref<T>> order;
        order.reserve(static_cast<size_t>(m_List->Count()));
        for (int32_t i = 0; i < m_List->Count(); ++i)
            order.push_back((*m_List)[i]);
        std::sort(order.begin(), order.end(), [&](const ostrac::Ref<T>& a, const ostrac::Ref<T>& b) {
            return sortLayoutFunction(a.Get(), b.Get()) < 0;
        });
        for (int32_t i = 0; i < m_List->Count(); ++i)
        {
            m_Dictionary[order[static_cast<size_t>(i)].Get()] = i;
            (*m_List)[i] = std::move(order[static_cast<size_t>(i)]);
        }
    }
    // Sorts by a key computed once per element (lower first), then stores
    // every element's new position: for keys that cost more than a
    // comparison should.
    template <class KeyOf>
    void SortByKey(KeyOf&& keyOf)
    {
        using Key = decltype(keyOf(std::declval<T*>()));
        ostrac::ScriptVector<std::pair<Key, ostrac::Ref<T>>> order;
        order.reserve(static_cast<size_t>(m_List->Count()));
        for (int32_t i = 0; i < m_List->Count(); ++i)
            order.emplace_back(keyOf((*m_List)[i].Get()), (*m_List)[i]);
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (int32_t i = 0; i < m_List->Count(); ++i)
        {
            m_Dictionary[order[static_cast<size_t>(i)].second.Get()] = i;
            (*m_List)[i] = std::move(order[static_cast<size_t>(i)].second);
        }
    }
    [[noreturn]] void Insert(int32_t, T*) { ostrac::Raise<ostrac::NotSupportedException>(kIndexedSetInsert); }
    [[noreturn]] void GetEnumerator() { ostrac::Raise<ostrac::NotImplementedException>(); }

    static ostrac::Class* BuildGenericClass()
    {
        ostrac::Class* arguments[] = {ostrac::ClassOf<T>()};
        return Events::detail::BuildGenericClass<IndexedSet, ostrac::Object>(kUIAssemblyFileName, kCollectionsNamespace,
                                                                             "IndexedSet`1", arguments);
    }

private:
    OSTRAC_REGISTRATION_ACCESS;
    using ItemList = ostrac::List<ostrac::Ref<T>>;
    using Positions = ostrac::ScriptHashMap<const T*, int32_t>;

    ostrac::Ref<ItemList> m_List;
    Positions m_Dictionary;
};
} // namespace MoxelEngine::UI

template <class T> struct ostrac::ClassDescription<MoxelEngine::UI::IndexedSet<T>>
{
    static void Describe(ClassBuilder<MoxelEngine::UI::IndexedSet<T>>& klass)
    {
        klass.Field("m_List", &MoxelEngine::UI::IndexedSet<T>::m_List).Private().ReadOnly();
    }
};
