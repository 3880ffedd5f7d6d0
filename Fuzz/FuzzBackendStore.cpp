// Fuzz target: the backend's SQLite store on the text a script hands it. The
// bytes are one text (any bytes: cut characters, NULs, quotes) used as key
// names, key values, the query's filters and order key, and an analytics
// event's name and dimensions; with the selector's bit 0 it is also the
// class name, else the class is "Score", kept once per player. Every call
// returns an answer; text with a NUL is refused by each call with the one
// error every store gives, and any other text saves, reads back as it was
// saved, is found and lands as an event.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/Backend/SQLiteBackendStore.h"

// A database in memory: a fresh store per input, with no file to write.
constexpr char kInMemory[] = ":memory:";

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    const std::string text(reinterpret_cast<const char*>(input.bytes), input.size);
    std::unique_ptr<SQLiteBackendStore> store = SQLiteBackendStore::Open(kInMemory);
    FuzzCheck(store != nullptr);
    std::string error;

    BackendObject object;
    object.className = (input.selector & 1) != 0 ? text : "Score";
    object.keys = {{"network", BackendValue::Text(text)},
                   {"uid", BackendValue::Text(text)},
                   {"score", BackendValue::Integer(input.selector)},
                   {text, BackendValue::Text(text)}};
    const std::map<std::string, BackendValue> keys = object.keys;
    const bool refused = text.find('\0') != std::string::npos;
    // Either the call succeeds, or it was refused for the NUL with that error.
    auto answered = [&](bool succeeded) {
        FuzzCheck(succeeded != refused && (succeeded || error == BackendStore::kNulTextError));
        error.clear();
    };
    answered(store->Save(object, error));

    std::optional<BackendObject> read;
    if (!refused)
    {
        FuzzCheck(store->Get(object.className, object.objectId, read, error));
        FuzzCheck(read && read->keys == keys);
    }

    BackendQuery query;
    query.className = object.className;
    query.equalTo = {{text, text}, {"uid", text}};
    query.containedIn = {{text, {text, "", text}}};
    query.orderByDescending = text;
    std::vector<BackendObject> found;
    answered(store->Find(query, found, error));

    answered(store->TrackEvent(text, {{text, text}, {"name", text}}, error));
}
