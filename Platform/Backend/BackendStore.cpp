/*
 * Screens the texts of each call for NUL characters and then hands it to the store's own private
 * virtual method, so an implementation can bind class names, ids, keys and values as they come.
 * The remaining functions are pieces the stores share: ids, timestamps, JSON text and a
 * transaction wrapper that gives the caller the saved copy only after COMMIT. Rows read from JSON
 * become objects all together or not at all. Find and Get empty their output before the screening,
 * so a refused call leaves no earlier result behind.
 */
#include "Platform/Backend/BackendStore.h"

#include <chrono>
#include <initializer_list>
#include <random>

#include <nlohmann/json.hpp>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
constexpr int kObjectIdLength = 10;

bool HasNul(const std::string& text) { return text.find('\0') != std::string::npos; }

// False, with the refusal logged and given as the error, when a text the
// store binds holds a NUL; what names it says which text it was.
bool Storable(std::initializer_list<std::pair<const char*, const std::string*>> texts, std::string& error)
{
    for (const auto& [what, text] : texts)
    {
        if (!HasNul(*text))
            continue;
        error = BackendStore::kNulTextError;
        LogError(FormatString("Backend: %s (in %s)", error.c_str(), what).c_str());
        return false;
    }
    return true;
}

bool StorableKeys(const BackendObject& object, std::string& error)
{
    // An integer value goes through the same check on its text, which BackendValue::Integer leaves
    // empty.
    for (const auto& [key, value] : object.keys)
        if (!Storable({{"a key's name", &key}, {"a key's value", &value.text}}, error))
            return false;
    return true;
}

bool StorableQuery(const BackendQuery& query, std::string& error)
{
    if (!Storable({{"a class name", &query.className}, {"the order key", &query.orderByDescending}}, error))
        return false;
    for (const auto& [key, value] : query.equalTo)
        if (!Storable({{"a filter's key", &key}, {"a filter's value", &value}}, error))
            return false;
    // A membership filter with no values still has its key checked below.
    if (!query.containedIn)
        return true;
    if (!Storable({{"a filter's key", &query.containedIn->first}}, error))
        return false;
    for (const std::string& value : query.containedIn->second)
        if (!Storable({{"a filter's value", &value}}, error))
            return false;
    return true;
}
}  // namespace

bool BackendStore::Find(const BackendQuery& query, std::vector<BackendObject>& found, std::string& error)
{
    found.clear();
    return StorableQuery(query, error) && FindStored(query, found, error);
}

bool BackendStore::Get(const std::string& className, const std::string& objectId, std::optional<BackendObject>& found,
                       std::string& error)
{
    found.reset();
    return Storable({{"a class name", &className}, {"an object id", &objectId}}, error) &&
           GetStored(className, objectId, found, error);
}

bool BackendStore::Save(BackendObject& object, std::string& error)
{
    // The object is not cleared on a refusal: the caller keeps it as it was handed in.
    return Storable({{"a class name", &object.className}, {"an object id", &object.objectId}}, error) &&
           StorableKeys(object, error) && SaveStored(object, error);
}

// The dimensions travel as JSON text, which writes a NUL as an escape.
bool BackendStore::TrackEvent(const std::string& name, const std::map<std::string, std::string>& dimensions,
                              std::string& error)
{
    return Storable({{"an event's name", &name}}, error) && TrackEventStored(name, dimensions, error);
}

bool IsKeptOncePerPlayer(const std::string& className)
{
    // The match is exact and case-sensitive. In the PostgreSQL store a class named here also gets
    // its network and uid filled in, and its saves may be run twice.
    return className == "UserInfo" || className == "Score" || className == "Save";
}

int64_t BackendNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string NewBackendObjectId()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // One generator for each thread, seeded on that thread's first call, so drawing an id needs no
    // lock.
    thread_local std::mt19937_64 source{std::random_device{}()};
    // Both bounds are inclusive and sizeof counts the closing NUL: 62 letters give a size of 63
    // and a range of 0 to 61.
    std::uniform_int_distribution<size_t> pick(0, sizeof(kLetters) - 2);
    std::string id;
    for (int i = 0; i < kObjectIdLength; ++i)
        id += kLetters[pick(source)];
    return id;
}

std::string BackendKeyText(const BackendObject& object, const char* key)
{
    auto found = object.keys.find(key);
    return found != object.keys.end() && !found->second.isInteger ? found->second.text : std::string();
}

bool SaveInBackendTransaction(const char* begin, BackendObject& object, std::string& error,
                              const std::function<bool(const char* sql, std::string& error)>& run,
                              const std::function<bool(BackendObject& saved, std::string& error)>& save)
{
    if (!run(begin, error))
        return false;
    // The save fills in the id, times and keys as it goes. Working on a copy keeps a failure
    // halfway from leaving the caller with an id that was rolled back.
    BackendObject saved = object;
    if (save(saved, error) && run("COMMIT", error))
    {
        object = std::move(saved);
        return true;
    }
    // The rollback's own error goes here, so the caller still reads the failure that led to it.
    std::string ignored;
    run("ROLLBACK", ignored);
    return false;
}

std::string BackendJsonText(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool BackendObjectsFromJson(const std::string& text, std::vector<BackendObject>& objects, std::string& error)
{
    objects.clear();
    // With exceptions turned off, malformed text parses to a discarded value, which is no array
    // and so fails in the branch below.
    const nlohmann::json rows = nlohmann::json::parse(text, nullptr, false);
    if (!rows.is_array())
    {
        error = "the rows are no JSON array";
        return false;
    }
    for (size_t row = 0; row < rows.size(); ++row)
    {
        const nlohmann::json& entry = rows[row];
        // A row that is no object takes end() twice, which makes it invalid before either iterator
        // is dereferenced.
        const auto name = entry.is_object() ? entry.find("class") : entry.end();
        const auto keys = entry.is_object() ? entry.find("keys") : entry.end();
        bool valid = name != entry.end() && name->is_string() && !name->get<std::string>().empty() &&
                     keys != entry.end() && keys->is_object();
        BackendObject object;
        if (valid)
        {
            object.className = name->get<std::string>();
            for (auto key = keys->begin(); valid && key != keys->end(); ++key)
            {
                // A fraction, a boolean, a null or a nested value makes the whole row invalid.
                if (key->is_string())
                    object.keys[key.key()] = BackendValue::Text(key->get<std::string>());
                else if (key->is_number_integer())
                    object.keys[key.key()] = BackendValue::Integer(key->get<int64_t>());
                else
                    valid = false;
            }
        }
        if (!valid)
        {
            // Rows already read are dropped too, so a caller cannot go on with part of the list.
            // The row in the error counts from 0.
            objects.clear();
            error = FormatString("row %zu is no object of a class with text and integer keys", row);
            return false;
        }
        objects.push_back(std::move(object));
    }
    return true;
}
