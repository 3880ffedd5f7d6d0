/*
 * Keeps an object's keys in a sorted map of text or integer values, and turns objects and queries
 * into the flat arrays the backend calls take. A save or a query run gets a handle back, which
 * Task::OfHandle wraps. When a save's task is first seen complete, its callback copies the stored
 * id and keys back into the object. Queries gather their restrictions in copies and reach the
 * backend only when run.
 */
#include "Managed/Parse/ParseObject.h"

#include "Managed/Parse/ParseAssembly.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/InternalCalls/ParseCalls.h"

namespace Parse
{
namespace
{
// Turns a script string into the map's key, raising on null. The query builders call it for that
// check alone.
std::string KeyText(const ostrac::Ref<ostrac::String>& key)
{
    if (!key)
        ostrac::RaiseArgumentNull("key");
    return ostrac::Utf8(key);
}

ostrac::Array<ostrac::Ref<ostrac::String>> TextArray(const std::vector<ostrac::Ref<ostrac::String>>& texts)
{
    auto array = ostrac::Array<ostrac::Ref<ostrac::String>>::Create(static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        array[static_cast<int32_t>(i)] = texts[i];
    return array;
}
}  // namespace

ostrac::Ref<ParseObject> ParseObject::Create(const ostrac::Ref<ostrac::String>& className)
{
    if (!className)
        ostrac::RaiseArgumentNull("className");
    ostrac::Ref<ParseObject> object = ostrac::New<ParseObject>();
    object->m_ClassName = className;
    return object;
}

ParseQuery ParseObject::GetQuery(const ostrac::Ref<ostrac::String>& className)
{
    if (!className)
        ostrac::RaiseArgumentNull("className");
    return ParseQuery(className);
}

void ParseObject::Set(const ostrac::Ref<ostrac::String>& key, const ostrac::Ref<ostrac::String>& text)
{
    // Replaces an earlier value of either kind. Null text is stored as an empty string, because a
    // null text next to a key stands for an integer in the arrays SaveAsync builds.
    m_Keys[KeyText(key)] = Value{std::nullopt, text ? text : ostrac::String::Create("")};
}

void ParseObject::Set(const ostrac::Ref<ostrac::String>& key, int64_t integer)
{
    m_Keys[KeyText(key)] = Value{integer, nullptr};
}

bool ParseObject::ContainsKey(const ostrac::Ref<ostrac::String>& key) const { return m_Keys.count(KeyText(key)) != 0; }

std::vector<ostrac::Ref<ostrac::String>> ParseObject::get_Keys() const
{
    std::vector<ostrac::Ref<ostrac::String>> keys;
    for (const auto& entry : m_Keys)
        keys.push_back(ostrac::String::Create(entry.first.c_str()));
    return keys;
}

// The shared lookup behind the Get forms. The reference points into m_Keys, so it must not be held
// across a Fill, which replaces the whole map.
const ParseObject::Value& ParseObject::Find(const ostrac::Ref<ostrac::String>& key) const
{
    auto found = m_Keys.find(KeyText(key));
    if (found == m_Keys.end())
        ostrac::Raise<ostrac::KeyNotFoundException>("The given key was not present in the dictionary.");
    return found->second;
}

template <> ostrac::Ref<ostrac::String> ParseObject::Get(const ostrac::Ref<ostrac::String>& key) const
{
    const Value& value = Find(key);
    // The kind is decided by whether integer is set, so a stored 0 still counts as an integer.
    if (value.integer)
        ostrac::Raise<ostrac::InvalidCastException>("Specified cast is not valid.");
    return value.text;
}

template <> int64_t ParseObject::Get(const ostrac::Ref<ostrac::String>& key) const
{
    const Value& value = Find(key);
    if (!value.integer)
        ostrac::Raise<ostrac::InvalidCastException>("Specified cast is not valid.");
    return *value.integer;
}

template <> int32_t ParseObject::Get(const ostrac::Ref<ostrac::String>& key) const
{
    // Goes through the 64-bit form, so a missing key or a text key raises the same exceptions.
    return static_cast<int32_t>(Get<int64_t>(key));
}

// Leaves text untouched when it answers false. A null key still raises, through KeyText.
bool ParseObject::TryGetValue(const ostrac::Ref<ostrac::String>& key, ostrac::Ref<ostrac::String>& text) const
{
    auto found = m_Keys.find(KeyText(key));
    if (found == m_Keys.end() || found->second.integer)
        return false;
    text = found->second.text;
    return true;
}

bool ParseObject::TryGetValue(const ostrac::Ref<ostrac::String>& key, int64_t& integer) const
{
    auto found = m_Keys.find(KeyText(key));
    if (found == m_Keys.end() || !found->second.integer)
        return false;
    integer = *found->second.integer;
    return true;
}

// Replaces the id and all keys together, so keys absent from the new map are gone afterwards. The
// class name stays.
void ParseObject::Fill(const ostrac::Ref<ostrac::String>& objectId, std::map<std::string, Value> keys)
{
    m_ObjectId = objectId;
    m_Keys = std::move(keys);
}

// Flattens the map into three arrays that share one index. Keys "count" = 12 and "title" = "A"
// become keys [count, title], texts [null, A] and integers [12, 0].
Task ParseObject::SaveAsync()
{
    const int32_t count = static_cast<int32_t>(m_Keys.size());
    auto keys = ostrac::Array<ostrac::Ref<ostrac::String>>::Create(count);
    auto texts = ostrac::Array<ostrac::Ref<ostrac::String>>::Create(count);
    auto integers = ostrac::Array<int64_t>::Create(count);
    int32_t index = 0;
    for (const auto& [key, value] : m_Keys)
    {
        keys[index] = ostrac::String::Create(key.c_str());
        // The null text marks this slot as an integer. Without it, the 0 that fills a text key's
        // integer slot could not be told from a real 0.
        texts[index] = value.integer ? nullptr : value.text;
        integers[index] = value.integer.value_or(0);
        ++index;
    }
    const int32_t handle =
        Calls::Save(m_ClassName.Get(), m_ObjectId.Get(), keys.GetObject(), texts.GetObject(), integers.GetObject());
    // The callback holds this reference, so the object outlives a caller that drops it before the
    // save completes.
    ostrac::Ref<ParseObject> self(this);
    return Task::OfHandle(handle, m_ClassName, [self](const Task& task) {
        // A failed, canceled or empty answer leaves the object's id and keys as they were.
        if (task.IsFaulted() || task.IsCanceled() || task.ResultObjects().empty())
            return;
        const ostrac::Ref<ParseObject>& stored = task.ResultObjects().front();
        // Copies the keys, since the task keeps its own result object for later ResultObjects
        // calls. Keys set on this object while the save was pending are replaced by the stored
        // ones.
        self->Fill(stored->m_ObjectId, stored->m_Keys);
    });
}

// Equality filters add up: each call appends one to a copy, and the query it was called on stays
// unchanged. A null value is compared as empty text, matching how Set stores it.
ParseQuery ParseQuery::WhereEqualTo(const ostrac::Ref<ostrac::String>& key,
                                    const ostrac::Ref<ostrac::String>& value) const
{
    KeyText(key);
    ParseQuery query = *this;
    query.m_EqualTo.emplace_back(key, value ? value : ostrac::String::Create(""));
    return query;
}

ParseQuery ParseQuery::WhereContainedIn(const ostrac::Ref<ostrac::String>& key,
                                        const std::vector<ostrac::Ref<ostrac::String>>& values) const
{
    KeyText(key);
    ParseQuery query = *this;
    // There is one membership filter, so a second call replaces the key and values of the first.
    query.m_ContainedKey = key;
    query.m_ContainedValues = values;
    return query;
}

ParseQuery ParseQuery::OrderByDescending(const ostrac::Ref<ostrac::String>& key) const
{
    KeyText(key);
    ParseQuery query = *this;
    // One order key is kept; the last call wins.
    query.m_OrderKey = key;
    return query;
}

ParseQuery ParseQuery::Limit(int32_t count) const
{
    ParseQuery query = *this;
    query.m_Limit = count;
    return query;
}

// Starts the backend query and returns its task handle. Equality pairs are split into parallel
// arrays, while a membership or order key that was never set goes over as null.
int32_t ParseQuery::Run(bool firstOnly) const
{
    std::vector<ostrac::Ref<ostrac::String>> keys, values;
    for (const auto& [key, value] : m_EqualTo)
    {
        keys.push_back(key);
        values.push_back(value);
    }
    // The temporary arrays live until the end of this full expression, so their raw object
    // pointers stay usable throughout the call.
    return Calls::Find(m_ClassName.Get(), TextArray(keys).GetObject(), TextArray(values).GetObject(),
                       m_ContainedKey.Get(), TextArray(m_ContainedValues).GetObject(), m_OrderKey.Get(), m_Limit,
                       firstOnly);
}

TaskOf<ostrac::Ref<ParseObject>> ParseQuery::FirstAsync() const
{
    return TaskOf<ostrac::Ref<ParseObject>>(Task::OfHandle(Run(true), m_ClassName));
}

TaskOf<std::vector<ostrac::Ref<ParseObject>>> ParseQuery::FindAsync() const
{
    return TaskOf<std::vector<ostrac::Ref<ParseObject>>>(Task::OfHandle(Run(false), m_ClassName));
}

// Goes straight to the backend by class and id, bypassing Run, so filters, order and limit set on
// this query have no effect.
TaskOf<ostrac::Ref<ParseObject>> ParseQuery::GetAsync(const ostrac::Ref<ostrac::String>& objectId) const
{
    if (!objectId)
        ostrac::RaiseArgumentNull("objectId");
    return TaskOf<ostrac::Ref<ParseObject>>(Task::OfHandle(Calls::Get(m_ClassName.Get(), objectId.Get()), m_ClassName));
}
}  // namespace Parse

PARSE_CLASS(Parse::ParseObject, ostrac::Object) {}
