#include "Platform/Backend/PostgreSQLBackendStore.h"

#include <libpq-fe.h>

#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

const char* const PostgreSQLBackendStore::kSchema =
    "CREATE TABLE IF NOT EXISTS objects(object_id TEXT PRIMARY KEY, class TEXT NOT NULL, network TEXT, uid TEXT, "
    "created_at BIGINT NOT NULL, updated_at BIGINT NOT NULL, made BIGSERIAL);"
    "CREATE UNIQUE INDEX IF NOT EXISTS objects_per_player ON objects(class, network, uid);"
    "CREATE TABLE IF NOT EXISTS object_keys(object_id TEXT NOT NULL, key TEXT NOT NULL, int_value BIGINT, "
    "text_value TEXT, PRIMARY KEY(object_id, key));"
    // The filters and the order start from a key's values.
    "CREATE INDEX IF NOT EXISTS object_keys_by_text ON object_keys(key, text_value);"
    "CREATE INDEX IF NOT EXISTS object_keys_by_integer ON object_keys(key, int_value DESC NULLS LAST);"
    "CREATE TABLE IF NOT EXISTS events(event_id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL, "
    "dimensions TEXT NOT NULL, created_at BIGINT NOT NULL);";

namespace
{
// The statements, prepared once per connection under these names. The
// equality filters travel as two arrays (keys, values) and the membership
// list as one, each one bound parameter, so the statement text never
// changes; a negative limit is no limit.
struct Statement
{
    const char* name;
    const char* text;
};
constexpr Statement kFind{
    "find",
    "SELECT o.object_id, o.created_at, o.updated_at FROM objects o "
    "LEFT JOIN object_keys ok ON ok.object_id = o.object_id AND ok.key = $5::text WHERE o.class = $1::text "
    "AND NOT EXISTS (SELECT 1 FROM unnest($2::text[], $3::text[]) AS f(key, value) LEFT JOIN object_keys k "
    "ON k.object_id = o.object_id AND k.key = f.key AND k.text_value = f.value WHERE k.object_id IS NULL) "
    "AND ($4::text IS NULL OR EXISTS (SELECT 1 FROM object_keys k WHERE k.object_id = o.object_id AND k.key = $4 "
    "AND k.text_value = ANY($6::text[]))) "
    "ORDER BY ok.int_value DESC NULLS LAST, o.made "
    "LIMIT CASE WHEN $7::bigint < 0 THEN NULL ELSE $7::bigint END"};
constexpr Statement kGet{"get",
                         "SELECT object_id, created_at, updated_at FROM objects WHERE class = $1 AND object_id = $2"};
// The keys of every object found at once.
constexpr Statement kKeys{"keys", "SELECT object_id, key, int_value, text_value FROM object_keys "
                                  "WHERE object_id = ANY($1::text[]) ORDER BY object_id, key"};
// A new object of a class kept once per player takes over the stored one.
constexpr Statement kInsertObject{
    "insert_object",
    "INSERT INTO objects(object_id, class, network, uid, created_at, updated_at) VALUES($1, $2, $3, $4, $5, $5) "
    "ON CONFLICT(class, network, uid) DO UPDATE SET updated_at = excluded.updated_at RETURNING object_id, created_at"};
constexpr Statement kTouchObject{
    "touch_object", "UPDATE objects SET updated_at = $3 WHERE class = $1 AND object_id = $2 RETURNING created_at"};
// $5 is 1 for the key whose stored value only a greater one replaces, in
// this statement, so two racing saves cannot lower it.
constexpr Statement kSaveKey{
    "save_key",
    "INSERT INTO object_keys(object_id, key, int_value, text_value) VALUES($1, $2, $3::bigint, $4) "
    "ON CONFLICT(object_id, key) DO UPDATE SET int_value = CASE WHEN $5::integer = 1 AND object_keys.int_value IS "
    "NOT NULL AND object_keys.int_value >= excluded.int_value THEN object_keys.int_value ELSE excluded.int_value END, "
    "text_value = excluded.text_value"};
constexpr Statement kEvent{"event", "INSERT INTO events(name, dimensions, created_at) VALUES($1, $2, $3)"};
constexpr const Statement* kStatements[] = {&kFind, &kGet, &kKeys, &kInsertObject, &kTouchObject, &kSaveKey, &kEvent};

// The texts in the array input form: each quoted, with backslashes and
// quotes escaped.
std::string TextArray(const std::vector<std::string>& texts)
{
    std::string array = "{";
    for (const std::string& text : texts)
    {
        if (array.size() > 1)
            array += ',';
        array += '"';
        for (const char c : text)
        {
            if (c == '"' || c == '\\')
                array += '\\';
            array += c;
        }
        array += '"';
    }
    return array + "}";
}

// A statement's parameters in text form; none is SQL NULL.
class Parameters
{
public:
    Parameters& Add(std::string value)
    {
        m_Values.emplace_back(std::move(value));
        return *this;
    }
    Parameters& Add(int64_t value) { return Add(std::to_string(value)); }
    Parameters& AddNull()
    {
        m_Values.emplace_back(std::nullopt);
        return *this;
    }
    // Runs the prepared statement; the result is the caller's to clear.
    PGresult* Execute(PGconn* connection, const Statement& statement) const
    {
        std::vector<const char*> values;
        for (const std::optional<std::string>& value : m_Values)
            values.push_back(value ? value->c_str() : nullptr);
        return PQexecPrepared(connection, statement.name, static_cast<int>(values.size()), values.data(), nullptr,
                              nullptr, 0);
    }

private:
    std::vector<std::optional<std::string>> m_Values;
};

// The result, cleared when it goes.
class Result
{
public:
    explicit Result(PGresult* result) : m_Result(result) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result() { PQclear(m_Result); }

    // True for a completed command; the server's message otherwise.
    bool Succeeded(std::string& error) const
    {
        const ExecStatusType status = PQresultStatus(m_Result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return true;
        const char* message = PQresultErrorMessage(m_Result);
        error = message != nullptr && *message != '\0' ? message : "the server gave no answer";
        while (!error.empty() && error.back() == '\n')
            error.pop_back();
        return false;
    }
    int Rows() const { return PQntuples(m_Result); }
    bool IsNull(int row, int column) const { return PQgetisnull(m_Result, row, column) != 0; }
    std::string Text(int row, int column) const { return PQgetvalue(m_Result, row, column); }
    int64_t Integer(int row, int column) const { return std::stoll(PQgetvalue(m_Result, row, column)); }

private:
    PGresult* m_Result;
};

BackendObject ObjectOfRow(const Result& result, int row, const std::string& className)
{
    BackendObject object;
    object.className = className;
    object.objectId = result.Text(row, 0);
    object.createdAt = result.Integer(row, 1);
    object.updatedAt = result.Integer(row, 2);
    return object;
}
}  // namespace

std::unique_ptr<PostgreSQLBackendStore> PostgreSQLBackendStore::Open(const BackendServerAddress& address)
{
    const std::string timeout = std::to_string(kConnectTimeoutSeconds);
    const char* const keywords[] = {"host", "port", "dbname", "user", "connect_timeout", "application_name", nullptr};
    const char* const values[] = {address.host.c_str(),
                                  address.port.c_str(),
                                  address.database.c_str(),
                                  address.user.c_str(),
                                  timeout.c_str(),
                                  "pellmora",
                                  nullptr};
    PGconn* connection = PQconnectdbParams(keywords, values, 0);
    const std::string where = Describe(address);
    if (connection == nullptr || PQstatus(connection) != CONNECTION_OK)
    {
        std::string reason = connection != nullptr ? PQerrorMessage(connection) : "out of memory";
        while (!reason.empty() && reason.back() == '\n')
            reason.pop_back();
        LogError(FormatString("Backend: cannot reach the server %s: %s", where.c_str(), reason.c_str()).c_str());
        PQfinish(connection);
        return nullptr;
    }
    std::unique_ptr<PostgreSQLBackendStore> store(new PostgreSQLBackendStore(connection));
    std::string error;
    // The statements are short lookups: compiling their plans costs more than it saves.
    if (!store->Run("SET jit = off", error) || !store->Run(kSchema, error) || !store->Prepare(error))
    {
        LogError(
            FormatString("Backend: the database %s cannot hold the backend's tables: %s", where.c_str(), error.c_str())
                .c_str());
        return nullptr;
    }
    return store;
}

std::string PostgreSQLBackendStore::Describe(const BackendServerAddress& address)
{
    return FormatString("%s@%s:%s/%s", address.user.c_str(), address.host.c_str(), address.port.c_str(),
                        address.database.c_str());
}

PostgreSQLBackendStore::~PostgreSQLBackendStore() { PQfinish(m_Connection); }

bool PostgreSQLBackendStore::Run(const char* sql, std::string& error)
{
    return Result(PQexec(m_Connection, sql)).Succeeded(error);
}

bool PostgreSQLBackendStore::Prepare(std::string& error)
{
    for (const Statement* statement : kStatements)
        if (!Result(PQprepare(m_Connection, statement->name, statement->text, 0, nullptr)).Succeeded(error))
            return false;
    return true;
}

bool PostgreSQLBackendStore::Find(const BackendQuery& query, std::vector<BackendObject>& found, std::string& error)
{
    std::vector<std::string> keys, values;
    for (const auto& [key, value] : query.equalTo)
    {
        keys.push_back(key);
        values.push_back(value);
    }
    Parameters parameters;
    parameters.Add(query.className).Add(TextArray(keys)).Add(TextArray(values));
    if (query.containedIn)
        parameters.Add(query.containedIn->first);
    else
        parameters.AddNull();
    if (query.orderByDescending.empty())
        parameters.AddNull();
    else
        parameters.Add(query.orderByDescending);
    parameters.Add(TextArray(query.containedIn ? query.containedIn->second : std::vector<std::string>()));
    parameters.Add(static_cast<int64_t>(query.limit));
    const Result result(parameters.Execute(m_Connection, kFind));
    found.clear();
    if (!result.Succeeded(error))
        return false;
    for (int row = 0; row < result.Rows(); ++row)
        found.push_back(ObjectOfRow(result, row, query.className));
    return ReadKeys(found, error);
}

bool PostgreSQLBackendStore::Get(const std::string& className, const std::string& objectId,
                                 std::optional<BackendObject>& found, std::string& error)
{
    const Result result(Parameters().Add(className).Add(objectId).Execute(m_Connection, kGet));
    found.reset();
    if (!result.Succeeded(error))
        return false;
    if (result.Rows() == 0)
        return true;
    std::vector<BackendObject> objects{ObjectOfRow(result, 0, className)};
    if (!ReadKeys(objects, error))
        return false;
    found = std::move(objects.front());
    return true;
}

bool PostgreSQLBackendStore::ReadKeys(std::vector<BackendObject>& objects, std::string& error)
{
    if (objects.empty())
        return true;
    std::vector<std::string> ids;
    std::map<std::string, BackendObject*> byId;
    for (BackendObject& object : objects)
    {
        object.keys.clear();
        ids.push_back(object.objectId);
        byId[object.objectId] = &object;
    }
    const Result result(Parameters().Add(TextArray(ids)).Execute(m_Connection, kKeys));
    if (!result.Succeeded(error))
        return false;
    for (int row = 0; row < result.Rows(); ++row)
        byId.at(result.Text(row, 0))->keys[result.Text(row, 1)] = result.IsNull(row, 2)
                                                                      ? BackendValue::Text(result.Text(row, 3))
                                                                      : BackendValue::Integer(result.Integer(row, 2));
    return true;
}

bool PostgreSQLBackendStore::Save(BackendObject& object, std::string& error)
{
    return SaveInBackendTransaction(
        "BEGIN", object, error, [this](const char* sql, std::string& failure) { return Run(sql, failure); },
        [this](BackendObject& saved, std::string& failure) { return SaveInTransaction(saved, failure); });
}

bool PostgreSQLBackendStore::SaveInTransaction(BackendObject& object, std::string& error)
{
    const int64_t now = BackendNow();
    if (object.objectId.empty())
    {
        Parameters parameters;
        parameters.Add(NewBackendObjectId()).Add(object.className);
        if (IsKeptOncePerPlayer(object.className))
            parameters.Add(BackendKeyText(object, "network")).Add(BackendKeyText(object, "uid"));
        else
            parameters.AddNull().AddNull();
        const Result inserted(parameters.Add(now).Execute(m_Connection, kInsertObject));
        if (!inserted.Succeeded(error))
            return false;
        if (inserted.Rows() == 0)
        {
            error = "the object was not stored";
            return false;
        }
        object.objectId = inserted.Text(0, 0);
        object.createdAt = inserted.Integer(0, 1);
    }
    else
    {
        const Result touched(
            Parameters().Add(object.className).Add(object.objectId).Add(now).Execute(m_Connection, kTouchObject));
        if (!touched.Succeeded(error))
            return false;
        if (touched.Rows() == 0)
        {
            error = "no object " + object.objectId + " of class " + object.className;
            return false;
        }
        object.createdAt = touched.Integer(0, 0);
    }
    object.updatedAt = now;
    const bool keepsGreaterScore = object.className == "Score";
    for (const auto& [key, value] : object.keys)
    {
        Parameters parameters;
        parameters.Add(object.objectId).Add(key);
        if (value.isInteger)
            parameters.Add(value.integer).AddNull();
        else
            parameters.AddNull().Add(value.text);
        parameters.Add(static_cast<int64_t>(keepsGreaterScore && key == "score" ? 1 : 0));
        if (!Result(parameters.Execute(m_Connection, kSaveKey)).Succeeded(error))
            return false;
    }
    std::vector<BackendObject> objects{object};
    if (!ReadKeys(objects, error))
        return false;
    object = std::move(objects.front());
    return true;
}

bool PostgreSQLBackendStore::TrackEvent(const std::string& name, const std::map<std::string, std::string>& dimensions,
                                        std::string& error)
{
    return Result(
               Parameters().Add(name).Add(BackendJsonText(dimensions)).Add(BackendNow()).Execute(m_Connection, kEvent))
        .Succeeded(error);
}
