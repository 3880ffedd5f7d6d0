// The backend SDK's bindings: the client, opened by ParseClient.Initialize,
// keeps its objects and analytics events on the server the bundle's
// settings name, else in the local store under the persistent data folder.
// The client key selects nothing here and is never logged. Queries and saves
// run as the client's tasks; scripts hold them by handle, from their start
// until they release them.
#include "Platform/Backend/Bindings/ParseBindings.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/Backend/BackendClient.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/StandardFolders.h"
#include "Runtime/InternalCalls/ParseCalls.h"
#include "Runtime/Modules/ModuleDescriptor.h"
#include "Runtime/Mono/BindingConventions.h"

namespace
{
// Guards the client and the seed state below. The request calls add their task while they hold it,
// so where both locks are needed this one comes before g_TaskMutex; the opposite order could
// deadlock.
std::mutex g_ClientMutex;
std::unique_ptr<BackendClient> g_Client;

// The rows a run's local services seed a store it makes with, and whether
// they have been given to a store (or refused for one).
std::string g_SeedRows;
bool g_SeedApplied = false;

// Under g_ClientMutex.
void SeedMadeStore()
{
    // Both Initialize and SeedNewLocalStore end here, so the rows and the client may arrive in
    // either order. Nothing happens until both are present.
    if (!g_Client || g_SeedRows.empty() || g_SeedApplied)
        return;
    // Set before the outcome is known: a store that was there already, or rows that cannot be
    // read, use up the one chance as well. CloseParseClient gives it back.
    g_SeedApplied = true;
    if (!g_Client->MadeStore())
        return;
    std::vector<BackendObject> objects;
    std::string error;
    if (!BackendObjectsFromJson(g_SeedRows, objects, error))
    {
        LogMessage(FormatString("Parse: the fixture's rows are not written: %s", error.c_str()).c_str(), 0, "", 0,
                   kLogModeError);
        return;
    }
    // The saves are started here and their tasks let go, without waiting for them. The caller's
    // lock keeps script requests from starting in between.
    for (const BackendObject& object : objects)
        g_Client->SaveAsync(object);
    LogMessage(
        FormatString("Parse: %zu fixture rows written into the new %s", objects.size(), g_Client->Where().c_str())
            .c_str(),
        0, "", 0, kLogModeLog);
}

void Parse_Initialize(ScriptingStringPtr applicationId, ScriptingStringPtr)
{
    std::lock_guard<std::mutex> lock(g_ClientMutex);
    // A second call keeps the first client, whatever application id it brings. If opening failed
    // the pointer is still null, so a later call tries again.
    if (g_Client)
        return;
    g_Client = BackendClient::OpenConfigured(GetPersistentDataPath());
    // The application id only appears in this message; it takes no part in choosing where the data
    // is kept.
    if (g_Client)
        LogMessage(FormatString("Parse: the client of application \"%s\" keeps its data in %s",
                                ICallString{applicationId}.ToUTF8().c_str(), g_Client->Where().c_str())
                       .c_str(),
                   0, "", 0, kLogModeLog);
    SeedMadeStore();
}

void Parse_SeedNewLocalStore(ScriptingStringPtr rows)
{
    std::lock_guard<std::mutex> lock(g_ClientMutex);
    // Rows that still wait for a client can be replaced by a later call; once they have been
    // applied, new ones are ignored.
    if (g_SeedApplied)
        return;
    g_SeedRows = ICallString{rows}.ToUTF8();
    SeedMadeStore();
}

// The cast is unchecked: the caller must pass an array of strings and an index below its length.
std::string TextAt(ostrac::ArrayBase* texts, int32_t index)
{
    return ICallString{static_cast<ostrac::String*>(texts->GetReference(index))}.ToUTF8();
}

// A null array counts as an empty one, so the loops over script arrays need no check of their own.
int32_t LengthOf(ostrac::ArrayBase* array) { return array != nullptr ? array->GetLength() : 0; }

// A task as scripts see it: its state and, once complete, its objects.
struct ScriptTask
{
    // These functions close over a BackendTask and hide its result type, so finds, gets and saves
    // can share one map.
    std::function<int32_t()> state;
    std::function<std::string()> error;
    std::function<std::vector<BackendObject>()> objects;
    // Read once the task is complete, then kept.
    std::optional<std::vector<BackendObject>> results;
};

// Guards the map, the next handle and the results kept inside each entry.
std::mutex g_TaskMutex;
std::map<int32_t, ScriptTask> g_Tasks;
// Handles count up from 1 and closing the client does not reset them, so a script's handle from
// before the close does not name a task made soon after it.
int32_t g_NextTask = 1;

template <class T>
int32_t StateOf(const BackendTask<T>& task)
{
    // A completed task no longer changes, so after this check the two flags can be read under
    // separate locks and still belong together.
    if (!task.IsCompleted())
        return 0;
    return Parse::Calls::kTaskCompleted | (task.IsCanceled() ? Parse::Calls::kTaskCanceled : 0) |
           (task.IsFaulted() ? Parse::Calls::kTaskFaulted : 0);
}

template <class T>
int32_t AddTask(BackendTask<T> task, std::function<std::vector<BackendObject>(const T&)> objects)
{
    // The task is captured by value, but its copies share one state, so the entry sees the
    // completion made through another copy.
    ScriptTask entry{[task] { return StateOf(task); }, [task] { return task.Exception(); },
                     [task, objects] { return objects(task.Result()); }, std::nullopt};
    std::lock_guard<std::mutex> lock(g_TaskMutex);
    const int32_t handle = g_NextTask++;
    g_Tasks.emplace(handle, std::move(entry));
    return handle;
}

std::vector<BackendObject> NoneOrOne(const std::optional<BackendObject>& object)
{
    // An object that was not found becomes an empty list rather than a fault: the script sees a
    // completed task with no results.
    return object ? std::vector<BackendObject>{*object} : std::vector<BackendObject>{};
}

// A task that has already failed: the client is not open yet.
int32_t AddFailedTask()
{
    // Fault completes the task at once, so the script gets an ordinary handle and learns of the
    // mistake the same way as of a failed request.
    BackendTask<bool> failed;
    failed.Fault("Parse: ParseClient.Initialize was not called before the request");
    return AddTask<bool>(failed, [](const bool&) { return std::vector<BackendObject>{}; });
}

int32_t Parse_Find(ScriptingStringPtr className, ostrac::ArrayBase* equalKeys, ostrac::ArrayBase* equalValues,
                   ScriptingStringPtr containedKey, ostrac::ArrayBase* containedValues, ScriptingStringPtr orderKey,
                   int32_t limit, bool firstOnly)
{
    BackendQuery query;
    query.className = ICallString{className}.ToUTF8();
    // Keys and values pair by position, and the shorter array decides: three keys with two values
    // give two filters.
    const int32_t filters = std::min(LengthOf(equalKeys), LengthOf(equalValues));
    for (int32_t i = 0; i < filters; ++i)
        query.equalTo.emplace_back(TextAt(equalKeys, i), TextAt(equalValues, i));
    // A null key means no membership filter. A key with a null or empty list is still a filter,
    // one that no object passes in the PostgreSQL store.
    if (containedKey != nullptr)
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < LengthOf(containedValues); ++i)
            texts.push_back(TextAt(containedValues, i));
        query.containedIn = std::make_pair(ICallString{containedKey}.ToUTF8(), std::move(texts));
    }
    if (orderKey != nullptr)
        query.orderByDescending = ICallString{orderKey}.ToUTF8();
    query.limit = limit;
    // The script's arrays are read before the lock is taken. It is then held while the task
    // starts, so CloseParseClient cannot destroy the client in the middle.
    std::lock_guard<std::mutex> lock(g_ClientMutex);
    if (!g_Client)
        return AddFailedTask();
    if (firstOnly)
        return AddTask<std::optional<BackendObject>>(g_Client->FirstAsync(query), &NoneOrOne);
    return AddTask<std::vector<BackendObject>>(g_Client->FindAsync(query),
                                               [](const std::vector<BackendObject>& found) { return found; });
}

int32_t Parse_Get(ScriptingStringPtr className, ScriptingStringPtr objectId)
{
    std::lock_guard<std::mutex> lock(g_ClientMutex);
    if (!g_Client)
        return AddFailedTask();
    return AddTask<std::optional<BackendObject>>(
        g_Client->GetAsync(ICallString{className}.ToUTF8(), ICallString{objectId}.ToUTF8()), &NoneOrOne);
}

int32_t Parse_Save(ScriptingStringPtr className, ScriptingStringPtr objectId, ostrac::ArrayBase* keys,
                   ostrac::ArrayBase* texts, ostrac::ArrayBase* integers)
{
    BackendObject object;
    object.className = ICallString{className}.ToUTF8();
    // Without an id the field stays empty, which asks for a new object.
    if (objectId != nullptr)
        object.objectId = ICallString{objectId}.ToUTF8();
    const int32_t count = std::min({LengthOf(keys), LengthOf(texts), LengthOf(integers)});
    for (int32_t i = 0; i < count; ++i)
    {
        // A null text marks an integer key, while an empty string is still text. Keys {"name",
        // "score"} with texts {"a", null} and integers {0, 7} give the text "a" and the integer 7.
        const bool isText = texts->GetReference(i) != nullptr;
        object.keys[TextAt(keys, i)] =
            isText ? BackendValue::Text(TextAt(texts, i))
                   : BackendValue::Integer(*static_cast<int64_t*>(integers->GetElementAddress(i)));
    }
    std::lock_guard<std::mutex> lock(g_ClientMutex);
    if (!g_Client)
        return AddFailedTask();
    return AddTask<BackendObject>(g_Client->SaveAsync(object),
                                  [](const BackendObject& saved) { return std::vector<BackendObject>{saved}; });
}

// Runs read on the task's entry; fallback for a handle that names none.
template <class R, class Read>
R WithTask(int32_t handle, R fallback, Read read)
{
    // The callback runs under the lock, so it must not add a task or look one up by handle. Its
    // result is returned by value, so the caller can use it after the lock is gone.
    std::lock_guard<std::mutex> lock(g_TaskMutex);
    auto found = g_Tasks.find(handle);
    if (found == g_Tasks.end())
        return fallback;
    return read(found->second);
}

// Reporting completion for an unknown handle lets a script that polls a released task stop
// waiting.
int32_t Parse_TaskState(int32_t handle)
{
    // A handle that names no task reads as a failed one.
    return WithTask(handle, Parse::Calls::kTaskCompleted | Parse::Calls::kTaskFaulted,
                    [](ScriptTask& task) { return task.state(); });
}

ScriptingStringRef Parse_TaskException(int32_t handle)
{
    // The fault flag is tested first, so a task still running, or one that ended without a fault,
    // gives the script a null string instead of a text.
    const std::string error = WithTask(handle, std::string("Parse: no such task"), [](ScriptTask& task) {
        return (task.state() & Parse::Calls::kTaskFaulted) != 0 ? task.error() : std::string();
    });
    return error.empty() ? ScriptingStringRef() : CreateScriptingString(error.c_str());
}

// The task's objects once it is complete; none before, or for a handle that names no task.
const BackendObject* ResultObject(ScriptTask& task, int32_t index)
{
    // The list is fetched from the task once and kept in the entry, so going through it by index
    // does not copy it again each time. The pointer returned leads into that list and holds only
    // while g_TaskMutex is held.
    if (!task.results)
    {
        if ((task.state() & Parse::Calls::kTaskCompleted) == 0)
            return nullptr;
        task.results = task.objects();
    }
    return index >= 0 && index < static_cast<int32_t>(task.results->size()) ? &(*task.results)[index] : nullptr;
}

int32_t Parse_TaskResultCount(int32_t handle)
{
    return WithTask(handle, 0, [](ScriptTask& task) {
        // Asking for object 0 also fills the results, so size() is read only when they exist. An
        // unfinished task and an empty list both count as 0.
        return ResultObject(task, 0) != nullptr ? static_cast<int32_t>(task.results->size()) : 0;
    });
}

ScriptingStringRef Parse_TaskResultObjectId(int32_t handle, int32_t index)
{
    const std::string id = WithTask(handle, std::string(), [index](ScriptTask& task) {
        const BackendObject* object = ResultObject(task, index);
        return object != nullptr ? object->objectId : std::string();
    });
    return id.empty() ? ScriptingStringRef() : CreateScriptingString(id.c_str());
}

// One of the three views of an object's keys, in key order.
template <class Fill>
ScriptingArrayRef ResultKeyArray(int32_t handle, int32_t index, Fill fill)
{
    // The object is copied under the lock and the script array is built after it is released.
    // Since each view walks the same sorted map, index i means the same key in the keys, texts and
    // integers arrays.
    std::optional<BackendObject> object =
        WithTask(handle, std::optional<BackendObject>(), [index](ScriptTask& task) -> std::optional<BackendObject> {
            const BackendObject* found = ResultObject(task, index);
            return found != nullptr ? std::optional<BackendObject>(*found) : std::nullopt;
        });
    // A missing object gives an empty array, not a null one.
    return fill(object ? object->keys : std::map<std::string, BackendValue>());
}

ScriptingArrayRef Parse_TaskResultKeys(int32_t handle, int32_t index)
{
    return ResultKeyArray(handle, index, [](const std::map<std::string, BackendValue>& keys) {
        auto array = ostrac::Array<ostrac::Ref<ostrac::String>>::Create(static_cast<int32_t>(keys.size()));
        int32_t i = 0;
        for (const auto& entry : keys)
            array[i++] = CreateScriptingString(entry.first.c_str());
        return ScriptingArrayRef(array.GetObject());
    });
}

ScriptingArrayRef Parse_TaskResultTexts(int32_t handle, int32_t index)
{
    return ResultKeyArray(handle, index, [](const std::map<std::string, BackendValue>& keys) {
        auto array = ostrac::Array<ostrac::Ref<ostrac::String>>::Create(static_cast<int32_t>(keys.size()));
        int32_t i = 0;
        // An integer key leaves a null here, the same mark Parse_Save reads, so scripts can tell
        // it from an empty text.
        for (const auto& entry : keys)
            array[i++] =
                entry.second.isInteger ? ScriptingStringRef() : CreateScriptingString(entry.second.text.c_str());
        return ScriptingArrayRef(array.GetObject());
    });
}

ScriptingArrayRef Parse_TaskResultIntegers(int32_t handle, int32_t index)
{
    return ResultKeyArray(handle, index, [](const std::map<std::string, BackendValue>& keys) {
        auto array = ostrac::Array<int64_t>::Create(static_cast<int32_t>(keys.size()));
        int32_t i = 0;
        // A text key still takes up its place, with the 0 that BackendValue::Text sets; the null
        // or string in the texts array says which kind it is.
        for (const auto& entry : keys)
            array[i++] = entry.second.integer;
        return ScriptingArrayRef(array.GetObject());
    });
}

void Parse_ReleaseTask(int32_t handle)
{
    std::lock_guard<std::mutex> lock(g_TaskMutex);
    // This ends only the script's hold. The request is not cancelled, and its shared state lives
    // on for as long as another copy of the task exists. An unknown handle is ignored.
    g_Tasks.erase(handle);
}

void Parse_TrackEvent(ScriptingStringPtr name, ostrac::ArrayBase* keys, ostrac::ArrayBase* values)
{
    std::map<std::string, std::string> dimensions;
    const int32_t count = keys != nullptr && values != nullptr ? std::min(keys->GetLength(), values->GetLength()) : 0;
    // When a key comes twice, its later value wins.
    for (int32_t i = 0; i < count; ++i)
        dimensions[TextAt(keys, i)] = TextAt(values, i);
    std::lock_guard<std::mutex> lock(g_ClientMutex);
    if (!g_Client)
    {
        LogWarning("Parse: an analytics event before ParseClient.Initialize is dropped");
        return;
    }
    // No handle goes back, so a script can neither wait for the event nor learn how it ended.
    g_Client->TrackEventAsync(ICallString{name}.ToUTF8(), dimensions);
}
}  // namespace

void CloseParseClient()
{
    {
        // This lock has its own scope so that it is released before the client's is taken; nesting
        // them here would reverse the order the request calls use.
        std::lock_guard<std::mutex> lock(g_TaskMutex);
        g_Tasks.clear();
    }
    std::lock_guard<std::mutex> lock(g_ClientMutex);
    // The client is destroyed under its lock, so a request from another thread waits and then
    // finds no client.
    g_Client.reset();
    // With the seed state back at its start, the next client can be given rows of its own.
    g_SeedRows.clear();
    g_SeedApplied = false;
}

namespace
{
void RegisterParseBindings()
{
    RegisterBinding(Parse::Calls::Initialize, &Parse_Initialize);
    RegisterBinding(Parse::Calls::SeedNewLocalStore, &Parse_SeedNewLocalStore);
    RegisterBinding(Parse::Calls::TrackEvent, &Parse_TrackEvent);
    RegisterBinding(Parse::Calls::Find, &Parse_Find);
    RegisterBinding(Parse::Calls::Get, &Parse_Get);
    RegisterBinding(Parse::Calls::Save, &Parse_Save);
    RegisterBinding(Parse::Calls::TaskState, &Parse_TaskState);
    RegisterBinding(Parse::Calls::TaskException, &Parse_TaskException);
    RegisterBinding(Parse::Calls::TaskResultCount, &Parse_TaskResultCount);
    RegisterBinding(Parse::Calls::TaskResultObjectId, &Parse_TaskResultObjectId);
    RegisterBinding(Parse::Calls::TaskResultKeys, &Parse_TaskResultKeys);
    RegisterBinding(Parse::Calls::TaskResultTexts, &Parse_TaskResultTexts);
    RegisterBinding(Parse::Calls::TaskResultIntegers, &Parse_TaskResultIntegers);
    RegisterBinding(Parse::Calls::ReleaseTask, &Parse_ReleaseTask);
}
}  // namespace

MOXEL_BINDING_MODULE(moxel_backend_bindings, &RegisterParseBindings);
