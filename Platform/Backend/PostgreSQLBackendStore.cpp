/*
 * Keeps objects and analytics events in PostgreSQL over one libpq connection, which is put in
 * nonblocking mode once it is open. Open connects, creates the tables and prepares the statements;
 * after that each stored call runs inside Attempt, which remakes a lost connection and repeats the
 * work only where a second run does no harm. Answer does the waiting, in short slices, so that a
 * deadline or an abandon can end it. An object's row and its keys sit in separate tables, so
 * finds, gets and saves finish through ReadKeys. m_Broken marks a connection that must be remade
 * before its next use.
 */
#include "Platform/Backend/PostgreSQLBackendStore.h"

#include <libpq-fe.h>

#include <poll.h>

#include <algorithm>
#include <map>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

// This runs at each Open, so its statements must do no harm to tables that already exist. By
// default a unique index treats NULLs as distinct, so objects saved without network and uid do not
// collide, while a second object for the same class, network and uid does. The made serial keeps
// creation order where timestamps in whole seconds would tie.
const char* const PostgreSQLBackendStore::kSchema =
    "CREATE TABLE IF NOT EXISTS objects(object_id TEXT PRIMARY KEY, class TEXT NOT NULL, network TEXT, uid TEXT, "
    "created_at BIGINT NOT NULL, updated_at BIGINT NOT NULL, made BIGSERIAL);"
    "CREATE UNIQUE INDEX IF NOT EXISTS objects_per_player ON objects(class, network, uid);"
    "CREATE TABLE IF NOT EXISTS object_keys(object_id TEXT NOT NULL, key TEXT NOT NULL, int_value BIGINT, "
    "text_value TEXT, PRIMARY KEY(object_id, key));"
    // The filters reach a key through the primary key; an index on the text
    // values would refuse any value longer than an index entry can hold.
    "DROP INDEX IF EXISTS object_keys_by_text;"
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
// An object passes the equality filters when no (key, value) pair lacks a matching row, so an
// empty filter list lets it through. A NULL $4 switches the membership filter off. A NULL $5 joins
// no ordering row, which leaves made alone to order the result. Filters compare text_value only,
// so an integer key does not satisfy them.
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
// The class is part of the condition, so an id that belongs to another class is not found.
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
// A row comes back only when the update matched, which is how a save learns that its id exists in
// that class.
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
// Prepare walks this list on each new connection. A statement missing from it cannot be sent by
// name.
constexpr const Statement* kStatements[] = {&kFind, &kGet, &kKeys, &kInsertObject, &kTouchObject, &kSaveKey, &kEvent};

// The texts in the array input form: each quoted, with backslashes and
// quotes escaped.
std::string TextArray(const std::vector<std::string>& texts)
{
    // The texts a and b"c become {"a","b\"c"}, and no texts become {}. The quotes also keep an
    // empty text, or the word NULL, an ordinary element.
    std::string array = "{";
    for (const std::string& text : texts)
    {
        // A length of 1 means only the opening brace is there, so the first element gets no comma.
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
    // Parameters are numbered by the order of the calls: the first value added is $1.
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
    // Sends the prepared statement with each value's length, so no text
    // is taken as ending early; false when it could not be sent.
    bool Send(PGconn* connection, const Statement& statement) const
    {
        std::vector<const char*> values;
        std::vector<int> lengths;
        for (const std::optional<std::string>& value : m_Values)
        {
            // libpq takes a null pointer as SQL NULL. An empty text has a pointer to an empty
            // string and stays distinct from it. The pointers lead into m_Values, which must not
            // change before the send below.
            values.push_back(value ? value->c_str() : nullptr);
            lengths.push_back(value ? static_cast<int>(value->size()) : 0);
        }
        // No formats are given and the result format is 0, so parameters and results both travel
        // as text.
        return PQsendQueryPrepared(connection, statement.name, static_cast<int>(values.size()), values.data(),
                                   lengths.data(), nullptr, 0) == 1;
    }

private:
    std::vector<std::optional<std::string>> m_Values;
};

std::string WithoutTrailingNewlines(std::string text)
{
    // libpq ends its messages with a newline, which would split a log line.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// The connection's own account of its last failure.
std::string ConnectionError(PGconn* connection)
{
    const char* message = PQerrorMessage(connection);
    return WithoutTrailingNewlines(message != nullptr && *message != '\0' ? message : "the server gave no answer");
}

// A statement's answer, cleared when it goes. A statement that got none
// (null) fails with the reason its wait already put in the error.
class Result
{
public:
    // Takes ownership of the result. Copying is deleted because two copies would clear the same
    // result twice.
    explicit Result(PGresult* result) : m_Result(result) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    // PQclear accepts null, so a statement without an answer needs no special case.
    ~Result() { PQclear(m_Result); }

    // True for a completed command; the server's message otherwise.
    bool Succeeded(std::string& error) const
    {
        if (m_Result == nullptr)
            return false;
        const ExecStatusType status = PQresultStatus(m_Result);
        // A command without rows ends in the first status; a SELECT or a RETURNING clause ends in
        // the second, even when it yields no row.
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return true;
        const char* message = PQresultErrorMessage(m_Result);
        error = WithoutTrailingNewlines(message != nullptr && *message != '\0' ? message : "the server gave no answer");
        return false;
    }
    int Rows() const { return PQntuples(m_Result); }
    bool IsNull(int row, int column) const { return PQgetisnull(m_Result, row, column) != 0; }
    std::string Text(int row, int column) const
    {
        return std::string(PQgetvalue(m_Result, row, column), static_cast<size_t>(PQgetlength(m_Result, row, column)));
    }
    // A NULL column reads as empty text, on which stoll throws, so a column that may be NULL needs
    // IsNull first.
    int64_t Integer(int row, int column) const { return std::stoll(PQgetvalue(m_Result, row, column)); }

private:
    PGresult* m_Result;
};

using Clock = std::chrono::steady_clock;
// How often a wait looks whether the store was abandoned.
constexpr auto kWaitSlice = std::chrono::milliseconds(50);

// libpq's connection timeout is in whole seconds, of at least two.
constexpr auto kShortestConnectTimeout = std::chrono::seconds(2);

BackendObject ObjectOfRow(const Result& result, int row, const std::string& className)
{
    // The column numbers follow the select lists of kFind and kGet, which must keep this order.
    // The keys stay empty until ReadKeys fills them.
    BackendObject object;
    object.className = className;
    object.objectId = result.Text(row, 0);
    object.createdAt = result.Integer(row, 1);
    object.updatedAt = result.Integer(row, 2);
    return object;
}
}  // namespace

std::unique_ptr<PostgreSQLBackendStore> PostgreSQLBackendStore::Open(const BackendServerAddress& address,
                                                                     const BackendServerLimits& limits)
{
    // With no tries Reconnect would fail without trying. A statement timeout of 0 would mean no
    // limit to the server, yet an immediate deadline in Answer.
    MOXEL_ASSERT(limits.reconnectTries > 0 && limits.statementTimeout.count() > 0);
    // The session's settings travel with the connection, so a connection
    // made again has them too. The statements are short lookups: compiling
    // their plans costs more than it saves. The schema's "already exists"
    // notices are no news.
    const std::string options = FormatString("-c statement_timeout=%lld -c client_min_messages=warning -c jit=off",
                                             static_cast<long long>(limits.statementTimeout.count()));
    // Rounded up to whole seconds and then raised to the minimum: 2500 ms becomes 3, while 500 ms
    // becomes 1 and then 2.
    const std::string connectTimeout = std::to_string(
        std::max(std::chrono::ceil<std::chrono::seconds>(limits.connectTimeout), kShortestConnectTimeout).count());
    const std::string keepaliveIdle = std::to_string(kKeepaliveIdleSeconds);
    const std::string keepaliveInterval = std::to_string(kKeepaliveIntervalSeconds);
    const std::string keepaliveProbes = std::to_string(kKeepaliveProbes);
    const char* const keywords[] = {"host",
                                    "port",
                                    "dbname",
                                    "user",
                                    "connect_timeout",
                                    "application_name",
                                    "options",
                                    "keepalives",
                                    "keepalives_idle",
                                    "keepalives_interval",
                                    "keepalives_count",
                                    nullptr};
    // Values pair with the keywords by position and both lists end in null, so an addition to one
    // needs its partner at the same place in the other.
    const char* const values[] = {address.host.c_str(),     address.port.c_str(),
                                  address.database.c_str(), address.user.c_str(),
                                  connectTimeout.c_str(),   "pellmora",
                                  options.c_str(),          "1",
                                  keepaliveIdle.c_str(),    keepaliveInterval.c_str(),
                                  keepaliveProbes.c_str(),  nullptr};
    // This first connection blocks until it is made or times out; Reconnect polls instead. The
    // last argument, 0, makes libpq take the database name literally, not as a connection string.
    PGconn* connection = PQconnectdbParams(keywords, values, 0);
    const std::string where = Describe(address);
    // A null connection means libpq had no memory for one. A failed connection is still an object
    // that must be finished, and PQfinish accepts null as well.
    if (connection == nullptr || PQstatus(connection) != CONNECTION_OK)
    {
        const std::string reason = connection != nullptr ? ConnectionError(connection) : "out of memory";
        LogError(FormatString("Backend: cannot reach the server %s: %s", where.c_str(), reason.c_str()).c_str());
        PQfinish(connection);
        return nullptr;
    }
    // From here on the store owns the connection, and its destructor closes it on the failure path
    // below.
    std::unique_ptr<PostgreSQLBackendStore> store(new PostgreSQLBackendStore(connection, limits, where));
    std::string error;
    // The order counts: the tables must exist before Prepare, because the server checks each
    // statement against them.
    if (PQsetnonblocking(connection, 1) != 0 || !store->Run(kSchema, error) || !store->Prepare(error))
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

bool PostgreSQLBackendStore::WaitForSocket(bool forWriting, Clock::time_point deadline)
{
    // True means that libpq should look again, not that data has arrived; false means the deadline
    // passed or the store was abandoned. With 120 ms left and a silent socket the polls last about
    // 50, 50 and 20 ms, so an abandon is noticed within one slice.
    while (!m_Abandoned)
    {
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return false;
        const auto slice = std::min<Clock::duration>(deadline - now, kWaitSlice);
        pollfd socket{PQsocket(m_Connection), static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
        if (socket.fd < 0)
            return true;  // libpq reports the closed connection itself
        // Rounded up, since a remainder below one millisecond would become a poll of 0 and spin
        // until the deadline.
        const int ready =
            ::poll(&socket, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count()));
        if (ready != 0)
            return true;  // ready, or a failure libpq's next call reports
    }
    return false;
}

PGresult* PostgreSQLBackendStore::Answer(bool sent, std::string& error)
{
    // The callers pass the outcome of their send call, so a failed send is reported here in one
    // place.
    if (!sent)
    {
        error = ConnectionError(m_Connection);
        return nullptr;
    }
    // One deadline covers the whole statement. An answer that trickles in does not push it back.
    const Clock::time_point deadline = Clock::now() + m_Limits.statementTimeout;
    for (;;)
    {
        // PQflush returns 1 while output is left, 0 when all of it has gone and -1 on failure.
        // Both failure exits lead to PQgetResult below, which hands over the error.
        const int flushed = PQflush(m_Connection);
        if (flushed < 0)
            break;
        // What has arrived must be taken in before PQisBusy is asked, as PQisBusy does not read
        // the socket itself. Once it says no, the first PQgetResult below does not block.
        if (flushed == 0 && PQconsumeInput(m_Connection) == 0)
            break;
        if (flushed == 0 && !PQisBusy(m_Connection))
            break;
        if (!WaitForSocket(flushed == 1, deadline))
        {
            // The connection is mid-statement: nothing more can go on it.
            m_Broken = true;
            error = m_Abandoned ? "the store was abandoned while it waited for the server"
                                : FormatString("the server %s gave no answer in %lld ms", m_Where.c_str(),
                                               static_cast<long long>(m_Limits.statementTimeout.count()));
            return nullptr;
        }
    }
    // The last result of the statement is its answer; a lost connection
    // gives an error result at once.
    PGresult* answer = nullptr;
    // libpq accepts no further statement until PQgetResult has returned null, so the results are
    // drained. The several commands of kSchema give several results; the server stops at the first
    // error, so a failure is the last one.
    while (PGresult* next = PQgetResult(m_Connection))
    {
        PQclear(answer);
        answer = next;
    }
    if (answer == nullptr)
        error = ConnectionError(m_Connection);
    return answer;
}

bool PostgreSQLBackendStore::Reconnect(std::string& error)
{
    // The first try comes at once and the pauses double after that: four tries with a first pause
    // of 100 ms wait 0, 100, 200 and 400 ms.
    std::chrono::milliseconds pause = m_Limits.firstReconnectPause;
    for (int attempt = 0; attempt < m_Limits.reconnectTries && !m_Abandoned; ++attempt)
    {
        if (attempt > 0)
        {
            // A pause the abandon cuts short.
            const Clock::time_point end = Clock::now() + pause;
            while (!m_Abandoned && Clock::now() < end)
                std::this_thread::sleep_for(std::min<Clock::duration>(end - Clock::now(), kWaitSlice));
            pause *= 2;
        }
        // PQresetStart with PQresetPoll reconnects in steps, which lets the deadline and an
        // abandon take effect between them; PQreset would block.
        if (PQresetStart(m_Connection) == 1)
        {
            const Clock::time_point deadline = Clock::now() + m_Limits.connectTimeout;
            // libpq asks that the socket be awaited for writing before the first poll.
            PostgresPollingStatusType polled = PGRES_POLLING_WRITING;
            while (polled == PGRES_POLLING_READING || polled == PGRES_POLLING_WRITING)
            {
                if (!WaitForSocket(polled == PGRES_POLLING_WRITING, deadline))
                    break;
                polled = PQresetPoll(m_Connection);
            }
            // A wait that ended early leaves polled at reading or writing, so a half-made
            // connection counts as broken just like a failed one.
            m_Broken = polled != PGRES_POLLING_OK;
            // Prepared statements belong to the server session and went with the old one, so they
            // are prepared again before any call may use the new one.
            if (!m_Broken && PQsetnonblocking(m_Connection, 1) == 0 && Prepare(error))
            {
                LogMessage(FormatString("Backend: connected to the server %s again", m_Where.c_str()).c_str(), 0, "", 0,
                           kLogModeLog);
                return true;
            }
        }
        error = m_Broken ? "no answer in time" : ConnectionError(m_Connection);
    }
    // This also covers a connection that came up but could not be prepared: the next call then
    // starts with a reconnect and does not use a session without its statements.
    m_Broken = true;
    error = FormatString("the connection to the server %s was lost and could not be made again: %s", m_Where.c_str(),
                         m_Abandoned ? "the store was abandoned" : error.c_str());
    LogError(FormatString("Backend: %s", error.c_str()).c_str());
    return false;
}

// Gives the call one second chance on a new connection. A lost connection does not tell whether
// the server carried out the last statement, a COMMIT included, so safeToRerun must be true only
// where running the whole call twice leaves the same data as running it once.
template <class Call>
bool PostgreSQLBackendStore::Attempt(bool safeToRerun, std::string& error, const Call& call)
{
    if (m_Abandoned)
    {
        error = "the store was abandoned";
        return false;
    }
    // Nothing of this call has reached the server yet: any call may go on
    // the connection made again.
    if ((m_Broken || PQstatus(m_Connection) != CONNECTION_OK) && !Reconnect(error))
        return false;
    if (call(error))
        return true;
    // A refusal by a live server, or no answer in time: no second run.
    if (m_Broken || PQstatus(m_Connection) == CONNECTION_OK)
        return false;
    // Reconnect writes its own failures into the error, so the original one is kept aside. The
    // connection is remade even for a call that may not be repeated, which leaves it ready for the
    // next one.
    const std::string lost = error;
    if (!Reconnect(error))
        return false;
    if (!safeToRerun)
    {
        error = lost;
        return false;
    }
    // The second run is the last: if the connection is lost again, the call fails.
    error.clear();
    return call(error);
}

bool PostgreSQLBackendStore::Run(const char* sql, std::string& error)
{
    // PQsendQuery takes several commands in one string, which kSchema needs and a prepared
    // statement does not allow. It binds no parameters, so values belong in the prepared
    // statements.
    return Result(Answer(PQsendQuery(m_Connection, sql) == 1, error)).Succeeded(error);
}

bool PostgreSQLBackendStore::Prepare(std::string& error)
{
    // No parameter types are given, so the server infers them; the casts in the statement texts
    // settle those it could not infer as meant.
    for (const Statement* statement : kStatements)
        if (!Result(Answer(PQsendPrepare(m_Connection, statement->name, statement->text, 0, nullptr) == 1, error))
                 .Succeeded(error))
            return false;
    return true;
}

bool PostgreSQLBackendStore::FindStored(const BackendQuery& query, std::vector<BackendObject>& found,
                                        std::string& error)
{
    std::vector<std::string> keys, values;
    for (const auto& [key, value] : query.equalTo)
    {
        keys.push_back(key);
        values.push_back(value);
    }
    Parameters parameters;
    // The additions follow $1 to $7: class, filter keys, filter values, membership key, order key,
    // membership values and limit. A change to kFind must keep this order.
    parameters.Add(query.className).Add(TextArray(keys)).Add(TextArray(values));
    if (query.containedIn)
        parameters.Add(query.containedIn->first);
    else
        parameters.AddNull();
    if (query.orderByDescending.empty())
        parameters.AddNull();
    else
        parameters.Add(query.orderByDescending);
    // The statement takes seven parameters whatever the query asks, so without a membership filter
    // an empty array is bound and the NULL $4 makes it irrelevant.
    parameters.Add(TextArray(query.containedIn ? query.containedIn->second : std::vector<std::string>()));
    parameters.Add(static_cast<int64_t>(query.limit));
    return Attempt(true, error, [&](std::string& failure) {
        // Each run starts empty, so rows from a run that lost its connection between the two
        // statements are not returned twice.
        found.clear();
        const Result result(Answer(parameters.Send(m_Connection, kFind), failure));
        if (!result.Succeeded(failure))
            return false;
        for (int row = 0; row < result.Rows(); ++row)
            found.push_back(ObjectOfRow(result, row, query.className));
        return ReadKeys(found, failure);
    });
}

bool PostgreSQLBackendStore::GetStored(const std::string& className, const std::string& objectId,
                                       std::optional<BackendObject>& found, std::string& error)
{
    return Attempt(true, error, [&](std::string& failure) {
        found.reset();
        const Result result(Answer(Parameters().Add(className).Add(objectId).Send(m_Connection, kGet), failure));
        if (!result.Succeeded(failure))
            return false;
        // A missing object is a success with found left empty, which lets the caller tell it from
        // a failure.
        if (result.Rows() == 0)
            return true;
        std::vector<BackendObject> objects{ObjectOfRow(result, 0, className)};
        if (!ReadKeys(objects, failure))
            return false;
        found = std::move(objects.front());
        return true;
    });
}

bool PostgreSQLBackendStore::ReadKeys(std::vector<BackendObject>& objects, std::string& error)
{
    // With no objects there is nothing to ask the server for.
    if (objects.empty())
        return true;
    std::vector<std::string> ids;
    // These pointers lead into the vector, so it must not grow or shrink while the map is in use.
    std::map<std::string, BackendObject*> byId;
    for (BackendObject& object : objects)
    {
        // After a save this drops the values the caller sent, so the object ends up with what is
        // stored, such as an older but greater score.
        object.keys.clear();
        ids.push_back(object.objectId);
        byId[object.objectId] = &object;
    }
    const Result result(Answer(Parameters().Add(TextArray(ids)).Send(m_Connection, kKeys), error));
    if (!result.Succeeded(error))
        return false;
    // The lookup cannot miss, as kKeys returns only ids that were asked for. A NULL int_value
    // marks a text key.
    for (int row = 0; row < result.Rows(); ++row)
        byId.at(result.Text(row, 0))->keys[result.Text(row, 1)] = result.IsNull(row, 2)
                                                                      ? BackendValue::Text(result.Text(row, 3))
                                                                      : BackendValue::Integer(result.Integer(row, 2));
    return true;
}

bool PostgreSQLBackendStore::SaveStored(BackendObject& object, std::string& error)
{
    // A save lands on the object its id or its player names, however often
    // it runs; a new object of another class would be made twice.
    const bool sameObjectEachRun = !object.objectId.empty() || IsKeptOncePerPlayer(object.className);
    return Attempt(sameObjectEachRun, error, [&](std::string& failure) {
        // The transaction lies inside the attempt, so a second run begins again at BEGIN, with the
        // object still as the caller gave it.
        return SaveInBackendTransaction(
            "BEGIN", object, failure, [this](const char* sql, std::string& ended) { return Run(sql, ended); },
            [this](BackendObject& saved, std::string& ended) { return SaveInTransaction(saved, ended); });
    });
}

bool PostgreSQLBackendStore::SaveInTransaction(BackendObject& object, std::string& error)
{
    // One time is taken for the whole save, so a new object starts with equal created and updated
    // times.
    const int64_t now = BackendNow();
    if (object.objectId.empty())
    {
        Parameters parameters;
        parameters.Add(NewBackendObjectId()).Add(object.className);
        // A missing network or uid is bound as empty text. As NULL it would be distinct in the
        // unique index, and each save would make another object.
        if (IsKeptOncePerPlayer(object.className))
            parameters.Add(BackendKeyText(object, "network")).Add(BackendKeyText(object, "uid"));
        else
            parameters.AddNull().AddNull();
        const Result inserted(Answer(parameters.Add(now).Send(m_Connection, kInsertObject), error));
        if (!inserted.Succeeded(error))
            return false;
        if (inserted.Rows() == 0)
        {
            error = "the object was not stored";
            return false;
        }
        // The id just drawn counts only if the row was inserted. If the player's object is already
        // stored as A and B was drawn, the conflict keeps A, and A comes back with its first
        // creation time.
        object.objectId = inserted.Text(0, 0);
        object.createdAt = inserted.Integer(0, 1);
    }
    else
    {
        const Result touched(Answer(
            Parameters().Add(object.className).Add(object.objectId).Add(now).Send(m_Connection, kTouchObject), error));
        if (!touched.Succeeded(error))
            return false;
        // An id that is not stored is an error and not a reason to insert; returning false makes
        // the wrapper roll back.
        if (touched.Rows() == 0)
        {
            error = "no object " + object.objectId + " of class " + object.className;
            return false;
        }
        object.createdAt = touched.Integer(0, 0);
    }
    object.updatedAt = now;
    const bool keepsGreaterScore = object.className == "Score";
    // Only the keys the object carries are written. Other stored keys stay, and ReadKeys brings
    // them back below.
    for (const auto& [key, value] : object.keys)
    {
        Parameters parameters;
        parameters.Add(object.objectId).Add(key);
        if (value.isInteger)
            parameters.Add(value.integer).AddNull();
        else
            parameters.AddNull().Add(value.text);
        // With 500 stored, an integer score of 300 leaves 500 in place and one of 700 replaces it.
        // Other keys, and other classes, take the new value.
        parameters.Add(static_cast<int64_t>(keepsGreaterScore && key == "score" ? 1 : 0));
        if (!Result(Answer(parameters.Send(m_Connection, kSaveKey), error)).Succeeded(error))
            return false;
    }
    // Read inside the same transaction, so this sees the keys just written before they are
    // committed.
    std::vector<BackendObject> objects{object};
    if (!ReadKeys(objects, error))
        return false;
    object = std::move(objects.front());
    return true;
}

// An event is counted once: it is never sent a second time.
bool PostgreSQLBackendStore::TrackEventStored(const std::string& name,
                                              const std::map<std::string, std::string>& dimensions, std::string& error)
{
    const std::string dimensionText = BackendJsonText(dimensions);
    // If the connection is lost after sending, the event may or may not have been stored, and the
    // call fails either way. A connection found lost beforehand is still remade first.
    return Attempt(false, error, [&](std::string& failure) {
        return Result(Answer(Parameters().Add(name).Add(dimensionText).Add(BackendNow()).Send(m_Connection, kEvent),
                             failure))
            .Succeeded(failure);
    });
}
