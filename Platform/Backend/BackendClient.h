// The backend client: queries, saves and analytics events on a store, each
// run as a task on one serial worker thread: a local database, or a
// PostgreSQL server when one is configured.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Backend/BackendStore.h"
#include "Platform/Backend/BackendTask.h"
#include "Platform/Backend/PostgreSQLBackendStore.h"
#include "Platform/Database/SerialWorker.h"

class BackendClient
{
public:
    // The file name of the local store under the persistent data folder.
    static constexpr char kLocalDatabaseName[] = "Backend.sqlite";

    static constexpr std::chrono::milliseconds kCloseBound{10000};

    // where: the store as a log line names it.
    BackendClient(std::unique_ptr<BackendStore> store, std::string where,
                  std::chrono::milliseconds closeBound = kCloseBound);
    // Waits for the tasks already posted, at most the close bound; then
    // abandons the store (logged) when they still run, drops the tasks
    // still waiting and closes the store.
    ~BackendClient();

    // The client over the SQLite store in the folder; null (logged) when it
    // cannot be opened.
    static std::unique_ptr<BackendClient> OpenLocal(const std::string& folder);
    // The client over the PostgreSQL server; null (logged) when it cannot
    // be reached.
    static std::unique_ptr<BackendClient> OpenServer(const BackendServerAddress& address);
    // The server the bundle's settings name (kServerHostKey and the three
    // beside it), else the local store in the folder.
    static std::unique_ptr<BackendClient> OpenConfigured(const std::string& folder);
    static constexpr char kServerHostKey[] = "BackendServerHost";
    static constexpr char kServerPortKey[] = "BackendServerPort";
    static constexpr char kServerDatabaseKey[] = "BackendServerDatabase";
    static constexpr char kServerUserKey[] = "BackendServerUser";

    BackendTask<std::vector<BackendObject>> FindAsync(const BackendQuery& query);
    // The first object the query finds; none when it finds none.
    BackendTask<std::optional<BackendObject>> FirstAsync(const BackendQuery& query);
    BackendTask<std::optional<BackendObject>> GetAsync(const std::string& className, const std::string& objectId);
    // The object as stored: its id and its stored keys.
    BackendTask<BackendObject> SaveAsync(const BackendObject& object);
    BackendTask<bool> TrackEventAsync(const std::string& name, const std::map<std::string, std::string>& dimensions);
    const std::string& Where() const { return m_Where; }
    // Whether opening made the store: a local database file that was not
    // there before.
    bool MadeStore() const { return m_MadeStore; }
    // A task completed on the worker with nothing done: the hand-off alone.
    BackendTask<bool> EmptyAsync();

    // How the next task posted ends instead of running: a test's way to see
    // what a failing or canceled request does.
    enum class Outcome
    {
        kRun,
        kFault,
        kCancel,
    };
    void InjectNextOutcome(Outcome outcome, std::string error = std::string());

    // True once every posted task has completed within the bound.
    bool WaitUntilIdle(std::chrono::milliseconds bound) { return m_Worker.WaitUntilIdle(bound); }

private:
    template <class T, class Work> BackendTask<T> Post(Work work);

    std::unique_ptr<BackendStore> m_Store;
    std::string m_Where;
    bool m_MadeStore = false;
    std::chrono::milliseconds m_CloseBound;
    std::mutex m_OutcomeMutex;
    Outcome m_NextOutcome = Outcome::kRun;
    std::string m_NextError;
    SerialWorker m_Worker;
};
