// Where the backend keeps its objects and analytics events. Class names,
// key names and values are always bound parameters of fixed statements.
// Objects of the classes kept once per player ("UserInfo", "Score", "Save")
// are one per network and uid: saving a new one for a pair that exists
// updates that object, and a "Score" save keeps the stored "score" unless
// the new one is greater. One thread uses a store at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/Backend/BackendTypes.h"

class BackendStore
{
public:
    virtual ~BackendStore() = default;

    // False with the error text when the store cannot answer. Text with a
    // NUL character in it is refused alike by every store (the server's text
    // type cannot hold one), with kNulTextError, before the store is asked.
    bool Find(const BackendQuery& query, std::vector<BackendObject>& found, std::string& error);
    bool Get(const std::string& className, const std::string& objectId, std::optional<BackendObject>& found,
             std::string& error);
    // Gives the object its id (the existing object's for a pair kept once)
    // and its stored keys.
    bool Save(BackendObject& object, std::string& error);
    bool TrackEvent(const std::string& name, const std::map<std::string, std::string>& dimensions, std::string& error);

    // Called from another thread when the store's thread is given up: a
    // store waiting on a server stops waiting and fails its call.
    virtual void Abandon() {}

    static constexpr char kNulTextError[] = "text with a NUL character cannot be stored";

private:
    virtual bool FindStored(const BackendQuery& query, std::vector<BackendObject>& found, std::string& error) = 0;
    virtual bool GetStored(const std::string& className, const std::string& objectId,
                           std::optional<BackendObject>& found, std::string& error) = 0;
    virtual bool SaveStored(BackendObject& object, std::string& error) = 0;
    virtual bool TrackEventStored(const std::string& name, const std::map<std::string, std::string>& dimensions,
                                  std::string& error) = 0;
};

// Whether objects of the class are kept once per network and uid.
bool IsKeptOncePerPlayer(const std::string& className);
// The stores' shared pieces: the time in seconds since 1970 the stores
// stamp objects with, a new object id, and a text key's value (empty when
// the key is missing or an integer).
int64_t BackendNow();
std::string NewBackendObjectId();
std::string BackendKeyText(const BackendObject& object, const char* key);
// The JSON text the stores bind for filters and event dimensions. Invalid
// UTF-8 in its strings (a script's text cut inside a character) is written
// as U+FFFD, where a plain dump() would throw.
std::string BackendJsonText(const nlohmann::json& value);
// The objects a JSON array of rows describes, each {"class": name, "keys":
// {key: text or integer}}; false with the error naming the first row that
// is not of that shape, and no objects.
bool BackendObjectsFromJson(const std::string& text, std::vector<BackendObject>& objects, std::string& error);
// A save inside a transaction opened with begin: run executes a statement,
// save does the work on a copy, and the object takes the copy only once
// the transaction has committed; any failure rolls it back.
bool SaveInBackendTransaction(const char* begin, BackendObject& object, std::string& error,
                              const std::function<bool(const char* sql, std::string& error)>& run,
                              const std::function<bool(BackendObject& saved, std::string& error)>& save);
