/*
 * Turns calls on a blocking store into tasks that finish on a worker thread. The open functions
 * choose a store and hand it to a client, which owns it from then on. Each request copies its
 * arguments into a lambda and passes it to Post, which queues it and returns the task at once. On
 * the worker the lambda fills a result or an error text, and that decides whether the task
 * completes or faults. A single injected outcome, guarded by a mutex, can take the place of the
 * next request's work.
 */
#include "Platform/Backend/BackendClient.h"

#include <filesystem>
#include <utility>

#include "Platform/Backend/SQLiteBackendStore.h"
#include "Platform/Host/BundleInfo.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

BackendClient::BackendClient(std::unique_ptr<BackendStore> store, std::string where,
                             std::chrono::milliseconds closeBound)
    : m_Store(std::move(store)), m_Where(std::move(where)), m_CloseBound(closeBound)
{}

// Queued lambdas hold this and use m_Store, so the worker must end first. Members are destroyed in
// reverse order of declaration, and m_Worker is declared last for that reason.
BackendClient::~BackendClient()
{
    if (m_Worker.WaitUntilIdle(m_CloseBound))
        return;
    // The worker is joined before the store goes; a store blocked on its
    // server stops waiting so that the join ends.
    LogError(FormatString("Backend: tasks on %s were still running when the client closed: the store is abandoned",
                          m_Where.c_str())
                 .c_str());
    m_Store->Abandon();
}

std::unique_ptr<BackendClient> BackendClient::OpenLocal(const std::string& folder)
{
    std::error_code ignored;
    // The error_code overloads don't throw on a file system error; a folder that could not be made
    // shows up when the store fails to open.
    std::filesystem::create_directories(folder, ignored);
    const std::string path = folder + "/" + kLocalDatabaseName;
    // Asked before Open, which may create the file and so hide that it was new.
    const bool existed = std::filesystem::exists(path, ignored);
    std::unique_ptr<SQLiteBackendStore> store = SQLiteBackendStore::Open(path);
    if (!store)
        return nullptr;
    std::unique_ptr<BackendClient> client = std::make_unique<BackendClient>(std::move(store), path);
    client->m_MadeStore = !existed;
    return client;
}

std::unique_ptr<BackendClient> BackendClient::OpenServer(const BackendServerAddress& address)
{
    std::unique_ptr<PostgreSQLBackendStore> store = PostgreSQLBackendStore::Open(address);
    if (!store)
        return nullptr;
    return std::make_unique<BackendClient>(
        std::move(store), FormatString("the server %s", PostgreSQLBackendStore::Describe(address).c_str()));
}

// A missing or empty host selects the local store. Once a host is set there is no falling back: an
// unreachable server gives null. Other missing settings are passed on as empty strings.
std::unique_ptr<BackendClient> BackendClient::OpenConfigured(const std::string& folder)
{
    const char* host = GetBundleInfoString(kServerHostKey);
    if (host == nullptr || *host == '\0')
        return OpenLocal(folder);
    auto setting = [](const char* key) {
        const char* value = GetBundleInfoString(key);
        return std::string(value != nullptr ? value : "");
    };
    return OpenServer(
        BackendServerAddress{host, setting(kServerPortKey), setting(kServerDatabaseKey), setting(kServerUserKey)});
}

void BackendClient::InjectNextOutcome(Outcome outcome, std::string error)
{
    std::lock_guard<std::mutex> lock(m_OutcomeMutex);
    m_NextOutcome = outcome;
    m_NextError = std::move(error);
}

template <class T, class Work> BackendTask<T> BackendClient::Post(Work work)
{
    BackendTask<T> task;
    Outcome outcome;
    std::string injectedError;
    {
        std::lock_guard<std::mutex> lock(m_OutcomeMutex);
        // Taking the outcome resets it, so it applies to one post only: after an injected kFault,
        // the first FindAsync faults and the second runs. It is taken when posting, not when the
        // task runs, so a later injection can't change a task already queued.
        outcome = std::exchange(m_NextOutcome, Outcome::kRun);
        injectedError = std::move(m_NextError);
    }
    // An exception escaping the store's call faults the task with its text.
    auto fault = [task](const std::string& error) mutable { task.Fault(error); };
    m_Worker.Post(
        [this, task, outcome, injectedError, work = std::move(work)]() mutable {
            // An injected end still waits its turn on the worker, but the store is never called.
            if (outcome == Outcome::kCancel)
                return task.Cancel();
            if (outcome == Outcome::kFault)
                return task.Fault(injectedError);
            T result{};
            std::string error;
            if (work(*m_Store, result, error))
                task.Complete(std::move(result));
            else
                task.Fault(error);
        },
        std::move(fault));
    return task;
}

BackendTask<std::vector<BackendObject>> BackendClient::FindAsync(const BackendQuery& query)
{
    return Post<std::vector<BackendObject>>([query](BackendStore& store, std::vector<BackendObject>& found,
                                                    std::string& error) { return store.Find(query, found, error); });
}

BackendTask<std::optional<BackendObject>> BackendClient::FirstAsync(const BackendQuery& query)
{
    BackendQuery first = query;
    // Replaces whatever limit the caller's query had; the caller's own copy is unchanged.
    first.limit = 1;
    return Post<std::optional<BackendObject>>(
        [first](BackendStore& store, std::optional<BackendObject>& result, std::string& error) {
            std::vector<BackendObject> found;
            if (!store.Find(first, found, error))
                return false;
            // Finding nothing is a success: the task completes with an empty optional and faults
            // only when Find fails.
            if (!found.empty())
                result = std::move(found.front());
            return true;
        });
}

BackendTask<std::optional<BackendObject>> BackendClient::GetAsync(const std::string& className,
                                                                  const std::string& objectId)
{
    return Post<std::optional<BackendObject>>(
        [className, objectId](BackendStore& store, std::optional<BackendObject>& result, std::string& error) {
            return store.Get(className, objectId, result, error);
        });
}

BackendTask<BackendObject> BackendClient::SaveAsync(const BackendObject& object)
{
    return Post<BackendObject>([object](BackendStore& store, BackendObject& saved, std::string& error) {
        // Save works on this copy, which becomes the task's result; the caller's object is not
        // updated.
        saved = object;
        return store.Save(saved, error);
    });
}

BackendTask<bool> BackendClient::TrackEventAsync(const std::string& name,
                                                 const std::map<std::string, std::string>& dimensions)
{
    return Post<bool>([name, dimensions](BackendStore& store, bool& tracked, std::string& error) {
        // The flag is both result and success, so a refused event faults the task and it never
        // completes with false.
        tracked = store.TrackEvent(name, dimensions, error);
        return tracked;
    });
}

BackendTask<bool> BackendClient::EmptyAsync()
{
    return Post<bool>([](BackendStore&, bool& done, std::string&) { return done = true; });
}
