// The backend SDK's objects and queries. An object is of a class by name and
// holds text and integer keys; its object id is null until its first save.
// A query of a class combines equality filters and one membership filter
// (all must hold), orders by one integer key descending and caps the count;
// each way of running it answers a task.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Managed/Parse/ParseTask.h"
#include "Platform/ScriptRuntime/Object.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace Parse
{
class ParseQuery;

class ParseObject : public ostrac::Object
{
public:
    static ostrac::Ref<ParseObject> Create(const ostrac::Ref<ostrac::String>& className);
    static ParseQuery GetQuery(const ostrac::Ref<ostrac::String>& className);

    ostrac::Ref<ostrac::String> get_ClassName() const { return m_ClassName; }
    ostrac::Ref<ostrac::String> get_ObjectId() const { return m_ObjectId; }

    // The indexer's setter: a text or an integer key.
    void Set(const ostrac::Ref<ostrac::String>& key, const ostrac::Ref<ostrac::String>& text);
    void Set(const ostrac::Ref<ostrac::String>& key, int64_t integer);
    bool ContainsKey(const ostrac::Ref<ostrac::String>& key) const;
    // In key order.
    std::vector<ostrac::Ref<ostrac::String>> get_Keys() const;
    // Get<ostrac::Ref<ostrac::String>> reads a text key, Get<int64_t> and
    // Get<int32_t> an integer key; a missing key raises
    // KeyNotFoundException, a key of the other kind InvalidCastException.
    template <class T> T Get(const ostrac::Ref<ostrac::String>& key) const;
    // The key's value when the object has the key with a value of that kind.
    bool TryGetValue(const ostrac::Ref<ostrac::String>& key, ostrac::Ref<ostrac::String>& text) const;
    bool TryGetValue(const ostrac::Ref<ostrac::String>& key, int64_t& integer) const;

    // Stores the object; once the task completes the object has the stored
    // id and keys.
    Task SaveAsync();

    // Kit side: the object as the backend answered it.
    struct Value
    {
        std::optional<int64_t> integer;
        ostrac::Ref<ostrac::String> text;
    };
    void Fill(const ostrac::Ref<ostrac::String>& objectId, std::map<std::string, Value> keys);

private:
    const Value& Find(const ostrac::Ref<ostrac::String>& key) const;

    ostrac::Ref<ostrac::String> m_ClassName;
    ostrac::Ref<ostrac::String> m_ObjectId;
    std::map<std::string, Value> m_Keys;
};

template <> ostrac::Ref<ostrac::String> ParseObject::Get(const ostrac::Ref<ostrac::String>& key) const;
template <> int64_t ParseObject::Get(const ostrac::Ref<ostrac::String>& key) const;
template <> int32_t ParseObject::Get(const ostrac::Ref<ostrac::String>& key) const;

// A query is a value: each restriction answers a new query.
class ParseQuery
{
public:
    explicit ParseQuery(const ostrac::Ref<ostrac::String>& className) : m_ClassName(className) {}

    ParseQuery WhereEqualTo(const ostrac::Ref<ostrac::String>& key, const ostrac::Ref<ostrac::String>& value) const;
    ParseQuery WhereContainedIn(const ostrac::Ref<ostrac::String>& key,
                                const std::vector<ostrac::Ref<ostrac::String>>& values) const;
    ParseQuery OrderByDescending(const ostrac::Ref<ostrac::String>& key) const;
    ParseQuery Limit(int32_t count) const;

    // The first matching object; null when there is none.
    TaskOf<ostrac::Ref<ParseObject>> FirstAsync() const;
    // Every matching object, in order.
    TaskOf<std::vector<ostrac::Ref<ParseObject>>> FindAsync() const;
    // The object of the class with this id; null when there is none.
    TaskOf<ostrac::Ref<ParseObject>> GetAsync(const ostrac::Ref<ostrac::String>& objectId) const;

private:
    int32_t Run(bool firstOnly) const;

    ostrac::Ref<ostrac::String> m_ClassName;
    std::vector<std::pair<ostrac::Ref<ostrac::String>, ostrac::Ref<ostrac::String>>> m_EqualTo;
    ostrac::Ref<ostrac::String> m_ContainedKey;
    std::vector<ostrac::Ref<ostrac::String>> m_ContainedValues;
    ostrac::Ref<ostrac::String> m_OrderKey;
    int32_t m_Limit = -1;
};
}  // namespace Parse
