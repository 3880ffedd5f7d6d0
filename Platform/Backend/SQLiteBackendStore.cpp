/*
 * Keeps backend objects, their keys and tracked events in one SQLite file, reached through a
 * single connection that the store owns. An object is one row in objects plus one row per key in
 * object_keys, so a read fetches the object rows first and then fills in the keys through
 * ReadKeys. A save writes the object row, then its keys, then reads them all back, inside a
 * transaction that SaveStored sets up. Open must succeed in creating the tables before a store is
 * handed out, as the other methods rely on them.
 */
#include "Platform/Backend/SQLiteBackendStore.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "Platform/Database/SQLiteStatement.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

// With the write-ahead log, readers and the one writer of a file shared by
// several clients do not wait for each other; writers wait their turn up
// to the busy timeout.
const char* const SQLiteBackendStore::kSchema =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS objects(object_id TEXT PRIMARY KEY, class TEXT NOT NULL, network TEXT, uid TEXT, "
    "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL);"
    "CREATE UNIQUE INDEX IF NOT EXISTS objects_per_player ON objects(class, network, uid);"
    "CREATE TABLE IF NOT EXISTS object_keys(object_id TEXT NOT NULL, key TEXT NOT NULL, int_value INTEGER, "
    "text_value TEXT, PRIMARY KEY(object_id, key));"
    "CREATE TABLE IF NOT EXISTS events(event_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
    "dimensions TEXT NOT NULL, created_at INTEGER NOT NULL);";

namespace
{
constexpr char kOwner[] = "Backend";

// The equality filters and the membership list travel as JSON arrays bound
// to one parameter each, so the statement text never changes.
constexpr char kFindStatement[] =
    "SELECT o.object_id, o.created_at, o.updated_at FROM objects o "
    "LEFT JOIN object_keys ok ON ok.object_id = o.object_id AND ok.key = ?5 WHERE o.class = ?1 "
    "AND NOT EXISTS (SELECT 1 FROM json_each(?2) f WHERE NOT EXISTS (SELECT 1 FROM object_keys k "
    "WHERE k.object_id = o.object_id AND k.key = json_extract(f.value, '$[0]') "
    "AND k.text_value = json_extract(f.value, '$[1]'))) "
    "AND (?3 IS NULL OR EXISTS (SELECT 1 FROM object_keys k WHERE k.object_id = o.object_id AND k.key = ?3 "
    "AND k.text_value IN (SELECT value FROM json_each(?4)))) "
    "ORDER BY ok.int_value DESC NULLS LAST, o.rowid LIMIT ?6";
constexpr char kGetStatement[] =
    "SELECT object_id, created_at, updated_at FROM objects WHERE class = ?1 AND object_id = ?2";
constexpr char kKeysStatement[] =
    "SELECT key, int_value, text_value FROM object_keys WHERE object_id = ?1 ORDER BY key";
// A new object of a class kept once per player takes over the stored one.
constexpr char kInsertObjectStatement[] =
    "INSERT INTO objects(object_id, class, network, uid, created_at, updated_at) VALUES(?1, ?2, ?3, ?4, ?5, ?5) "
    "ON CONFLICT(class, network, uid) DO UPDATE SET updated_at = excluded.updated_at RETURNING object_id, created_at";
// Yields no row when the id is unknown or belongs to another class, which is how a save learns
// that there is nothing to update.
constexpr char kTouchObjectStatement[] =
    "UPDATE objects SET updated_at = ?3 WHERE class = ?1 AND object_id = ?2 RETURNING created_at";
// ?5 is 1 for the key whose stored value only a greater one replaces, in
// this statement, so two racing saves cannot lower it.
constexpr char kSaveKeyStatement[] =
    "INSERT INTO object_keys(object_id, key, int_value, text_value) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(object_id, key) DO UPDATE SET int_value = CASE WHEN ?5 = 1 AND object_keys.int_value IS NOT NULL "
    "AND object_keys.int_value >= excluded.int_value THEN object_keys.int_value ELSE excluded.int_value END, "
    "text_value = excluded.text_value";
constexpr char kEventStatement[] = "INSERT INTO events(name, dimensions, created_at) VALUES(?1, ?2, ?3)";

}  // namespace

std::unique_ptr<SQLiteBackendStore> SQLiteBackendStore::Open(const std::string& path)
{
    sqlite3* database = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK)
    {
        // The message is read before the close because sqlite3_errmsg needs the handle; without a
        // handle only the result code can be turned into text.
        LogError(FormatString("Backend: cannot open the database %s: %s", path.c_str(),
                              database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(opened))
                     .c_str());
        // A failed open usually still leaves a handle that has to be closed, and closing null does
        // nothing.
        sqlite3_close(database);
        return nullptr;
    }
    // Set before the schema runs, since that also needs locks another client of the same file may
    // be holding.
    sqlite3_busy_timeout(database, kBusyTimeoutMilliseconds);
    // From here the store owns the handle, so the early return below closes it through the
    // destructor.
    std::unique_ptr<SQLiteBackendStore> store(new SQLiteBackendStore(database));
    std::string error;
    if (!store->Run(kSchema, error))
    {
        LogError(
            FormatString("Backend: the database %s cannot hold the backend's tables: %s", path.c_str(), error.c_str())
                .c_str());
        return nullptr;
    }
    return store;
}

// sqlite3_close refuses to close while a prepared statement is unfinalized, so no statement may
// outlive the method that made it.
SQLiteBackendStore::~SQLiteBackendStore() { sqlite3_close(m_Database); }

// Takes several statements in one string, as kSchema has, and stops at the first that fails; those
// before it stay in effect unless a transaction encloses them.
bool SQLiteBackendStore::Run(const char* sql, std::string& error)
{
    char* message = nullptr;
    if (sqlite3_exec(m_Database, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    error = message != nullptr ? message : sqlite3_errmsg(m_Database);
    // The message is allocated by SQLite and must be released with its own function, after the
    // copy into error; null is accepted.
    sqlite3_free(message);
    return false;
}

bool SQLiteBackendStore::FindStored(const BackendQuery& query, std::vector<BackendObject>& found, std::string& error)
{
    // Each filter becomes a pair, so region equal to eu is sent as [["region","eu"]]. The
    // statement drops an object when some pair has no matching key row, so an empty array lets
    // every object of the class through. Only text_value is compared, so a key stored as an
    // integer never matches.
    nlohmann::json equalTo = nlohmann::json::array();
    for (const auto& [key, value] : query.equalTo)
        equalTo.push_back({key, value});
    SQLiteStatement statement(m_Database, kFindStatement, kOwner);
    statement.Bind(1, query.className).Bind(2, BackendJsonText(equalTo));
    if (query.containedIn)
        statement.Bind(3, query.containedIn->first).Bind(4, BackendJsonText(query.containedIn->second));
    else
        statement.BindNull(3).BindNull(4);
    // With a null ?5 the join finds no key, every int_value is null and the order falls to rowid
    // alone. Objects lacking the ordering key, or holding text in it, come after those with an
    // integer.
    if (query.orderByDescending.empty())
        statement.BindNull(5);
    else
        statement.Bind(5, query.orderByDescending);
    statement.Bind(6, static_cast<int64_t>(query.limit));
    found.clear();
    while (statement.Step())
    {
        BackendObject object;
        object.className = query.className;
        object.objectId = statement.Text(0);
        object.createdAt = statement.Integer(1);
        object.updatedAt = statement.Integer(2);
        found.push_back(std::move(object));
    }
    // Step returns false both at the end of the rows and on a failure, so only the error text
    // tells a complete result from a cut-off one.
    if (!statement.Error().empty())
    {
        error = statement.Error();
        return false;
    }
    // Keys take one more statement per object, so a result of 20 objects costs 21. When one of
    // them fails, found is left with objects whose keys are missing and must not be used.
    for (BackendObject& object : found)
    {
        if (!ReadKeys(object, error))
            return false;
    }
    return true;
}

bool SQLiteBackendStore::GetStored(const std::string& className, const std::string& objectId,
                                   std::optional<BackendObject>& found, std::string& error)
{
    SQLiteStatement statement(m_Database, kGetStatement, kOwner);
    statement.Bind(1, className).Bind(2, objectId);
    found.reset();
    if (statement.Step())
    {
        BackendObject object;
        object.className = className;
        object.objectId = statement.Text(0);
        object.createdAt = statement.Integer(1);
        object.updatedAt = statement.Integer(2);
        found = std::move(object);
    }
    if (!statement.Error().empty())
    {
        error = statement.Error();
        return false;
    }
    // A missing object is a success with found left empty; false means that the database failed.
    return !found || ReadKeys(*found, error);
}

// Replaces whatever keys the object held with the stored ones. A row with a null int_value is read
// as text, matching the way a save fills exactly one of the two value columns.
bool SQLiteBackendStore::ReadKeys(BackendObject& object, std::string& error)
{
    SQLiteStatement statement(m_Database, kKeysStatement, kOwner);
    statement.Bind(1, object.objectId);
    object.keys.clear();
    while (statement.Step())
    {
        object.keys[statement.Text(0)] =
            statement.IsNull(1) ? BackendValue::Text(statement.Text(2)) : BackendValue::Integer(statement.Integer(1));
    }
    error = statement.Error();
    return error.empty();
}

bool SQLiteBackendStore::SaveStored(BackendObject& object, std::string& error)
{
    // BEGIN IMMEDIATE takes the write lock up front, so waiting for another writer happens before
    // any of the save's work.
    return SaveInBackendTransaction(
        "BEGIN IMMEDIATE", object, error, [this](const char* sql, std::string& failure) { return Run(sql, failure); },
        [this](BackendObject& saved, std::string& failure) { return SaveInTransaction(saved, failure); });
}

// Writes several rows one after the other, so it must run inside the transaction: a failure at a
// later key would otherwise leave a half-saved object.
bool SQLiteBackendStore::SaveInTransaction(BackendObject& object, std::string& error)
{
    const int64_t now = BackendNow();
    if (object.objectId.empty())
    {
        // Classes not kept once per player store null for network and uid. SQLite's unique index
        // treats nulls as distinct, so those rows never conflict and each save without an id adds
        // an object.
        const bool once = IsKeptOncePerPlayer(object.className);
        SQLiteStatement insert(m_Database, kInsertObjectStatement, kOwner);
        insert.Bind(1, NewBackendObjectId()).Bind(2, object.className);
        if (once)
            insert.Bind(3, BackendKeyText(object, "network")).Bind(4, BackendKeyText(object, "uid"));
        else
            insert.BindNull(3).BindNull(4);
        insert.Bind(5, now);
        if (!insert.Step())
        {
            error = insert.Error().empty() ? "the object was not stored" : insert.Error();
            return false;
        }
        // The returned id may differ from the one just generated. If the player already has object
        // A and the new id is B, the conflict keeps A with its first creation time, B is dropped,
        // and the keys below go to A.
        object.objectId = insert.Text(0);
        object.createdAt = insert.Integer(1);
        insert.Execute();
    }
    else
    {
        SQLiteStatement touch(m_Database, kTouchObjectStatement, kOwner);
        touch.Bind(1, object.className).Bind(2, object.objectId).Bind(3, now);
        // An object that comes with an id is never created here; an id that matches no row of its
        // class fails the save.
        if (!touch.Step())
        {
            error = touch.Error().empty() ? "no object " + object.objectId + " of class " + object.className
                                          : touch.Error();
            return false;
        }
        object.createdAt = touch.Integer(0);
        touch.Execute();
    }
    object.updatedAt = now;
    const bool keepsGreaterScore = object.className == "Score";
    // Only the keys present in the object are written; stored keys it does not mention stay as
    // they are.
    for (const auto& [key, value] : object.keys)
    {
        SQLiteStatement save(m_Database, kSaveKeyStatement, kOwner);
        save.Bind(1, object.objectId).Bind(2, key);
        if (value.isInteger)
            save.Bind(3, value.integer).BindNull(4);
        else
            save.BindNull(3).Bind(4, value.text);
        // With 900 stored, saving a score of 700 leaves 900, while 1200 replaces it. The same key
        // in any other class is simply overwritten.
        save.Bind(5, static_cast<int64_t>(keepsGreaterScore && key == "score" ? 1 : 0));
        if (!save.Execute())
        {
            error = save.Error();
            return false;
        }
    }
    // The caller gets the stored state back, not what it passed in: the 900 that beat its 700, and
    // keys from earlier saves too.
    return ReadKeys(object, error);
}

bool SQLiteBackendStore::TrackEventStored(const std::string& name, const std::map<std::string, std::string>& dimensions,
                                          std::string& error)
{
    // A single insert is atomic by itself in SQLite, so no explicit transaction is needed. The
    // dimensions are kept as one JSON text, not as rows of their own.
    SQLiteStatement statement(m_Database, kEventStatement, kOwner);
    statement.Bind(1, name).Bind(2, BackendJsonText(dimensions)).Bind(3, BackendNow());
    if (statement.Execute())
        return true;
    error = statement.Error();
    return false;
}
