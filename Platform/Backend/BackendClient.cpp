#include "Platform/Backend/BackendClient.h"

#include <filesystem>
#include <utility>

#include "Platform/Backend/SQLiteBackendStore.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
constexpr auto kCloseBound = std::chrono::seconds(10);
}  // namespace

BackendClient::BackendClient(std::unique_ptr<BackendStore> store) : m_Store(std::move(store)) {}

BackendClient::~BackendClient()
{
    if (!m_Worker.WaitUntilIdle(kCloseBound))
        LogError("Backend: tasks were still running when the client closed");
}

std::unique_ptr<BackendClient> BackendClient::OpenLocal(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::unique_ptr<SQLiteBackendStore> store =
        SQLiteBackendStore::Open((std::filesystem::path(folder) / kLocalDatabaseName).string());
    if (!store)
        return nullptr;
    return std::make_unique<BackendClient>(std::move(store));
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
        outcome = std::exchange(m_NextOutcome, Outcome::kRun);
        injectedError = std::move(m_NextError);
    }
    m_Worker.Post([this, task, outcome, injectedError, work = std::move(work)]() mutable {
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
    });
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
    first.limit = 1;
    return Post<std::optional<BackendObject>>(
        [first](BackendStore& store, std::optional<BackendObject>& result, std::string& error) {
            std::vector<BackendObject> found;
            if (!store.Find(first, found, error))
                return false;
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
        saved = object;
        return store.Save(saved, error);
    });
}

BackendTask<bool> BackendClient::TrackEventAsync(const std::string& name,
                                                 const std::map<std::string, std::string>& dimensions)
{
    return Post<bool>([name, dimensions](BackendStore& store, bool& tracked, std::string& error) {
        tracked = store.TrackEvent(name, dimensions, error);
        return tracked;
    });
}

BackendTask<bool> BackendClient::EmptyAsync()
{
    return Post<bool>([](BackendStore&, bool& done, std::string&) { return done = true; });
}
