/*
 * Tracks backend work by polling. Copies of a Task share one State, which either owns a backend
 * handle or waits on an antecedent. Every status question goes through Flags, which refreshes the
 * state and runs a pending callback the first time it sees completion. Results are turned into
 * objects on first request and then kept.
 */
#include "Managed/Parse/ParseTask.h"

#include <optional>

#include "Managed/Parse/ParseObject.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/InternalCalls/ParseCalls.h"

namespace Parse
{
// A backend task (handle) or a continuation of another task.
struct Task::State
{
    // Zero means this state has no backend task, as with a continuation.
    int32_t handle = 0;
    ostrac::Ref<ostrac::String> className;
    std::function<void(const Task&)> completed;
    // Shared ownership keeps the antecedent's state, and so its handle, alive until this task has
    // polled it.
    std::shared_ptr<State> antecedent;
    std::function<void(const Task&)> continuation;
    int32_t flags = 0;
    // Unset means not read yet, which differs from a result that was read and is empty.
    std::optional<std::vector<ostrac::Ref<ParseObject>>> objects;

    // Runs when the last Task sharing this state goes, so the handle is released once.
    ~State()
    {
        if (handle != 0)
            Calls::ReleaseTask(handle);
    }
};

Task Task::OfHandle(int32_t handle, const ostrac::Ref<ostrac::String>& className,
                    std::function<void(const Task&)> completed)
{
    auto state = std::make_shared<State>();
    state->handle = handle;
    state->className = className;
    state->completed = std::move(completed);
    return Task(std::move(state));
}

// Const to callers, yet it updates the shared state and may run callbacks. Once complete, the
// flags are cached and the backend is not asked again.
int32_t Task::Flags() const
{
    State& state = *m_State;
    if ((state.flags & Calls::kTaskCompleted) != 0)
        return state.flags;
    if (state.handle != 0)
    {
        state.flags = Calls::TaskState(state.handle);
        // The flags are stored before the callback runs, so the callback can query this same task
        // without running itself again. The exchange empties the slot first, which also frees what
        // the callback captured once it returns.
        if ((state.flags & Calls::kTaskCompleted) != 0 && state.completed)
            std::exchange(state.completed, nullptr)(*this);
    }
    else if (state.antecedent && Task(state.antecedent).IsCompleted())
    {
        // Marked complete after the continuation, which may poll this task.
        if (state.continuation)
            std::exchange(state.continuation, nullptr)(Task(state.antecedent));
        // Only the completed bit is set, even after a faulted or canceled antecedent. A
        // continuation has to check the task it is handed to learn of a failure.
        state.flags = Calls::kTaskCompleted;
    }
    return state.flags;
}

bool Task::IsCompleted() const { return (Flags() & Calls::kTaskCompleted) != 0; }
bool Task::IsCanceled() const { return (Flags() & Calls::kTaskCanceled) != 0; }
bool Task::IsFaulted() const { return (Flags() & Calls::kTaskFaulted) != 0; }

ostrac::Ref<ostrac::String> Task::Exception() const
{
    if (!IsFaulted() || m_State->handle == 0)
        return nullptr;
    return Calls::TaskException(m_State->handle);
}

// Nothing is registered with the antecedent: the continuation runs when the returned task is
// polled after the antecedent completes. If nobody polls the returned task, it does not run.
Task Task::ContinueWith(std::function<void(const Task&)> continuation) const
{
    auto state = std::make_shared<State>();
    state->antecedent = m_State;
    state->continuation = std::move(continuation);
    return Task(std::move(state));
}

const std::vector<ostrac::Ref<ParseObject>>& Task::ResultObjects() const
{
    State& state = *m_State;
    if (state.objects)
        return *state.objects;
    static const std::vector<ostrac::Ref<ParseObject>> kNone;
    const int32_t flags = Flags();
    // The exact comparison also turns away completed tasks that carry a faulted or canceled bit.
    // This empty answer is not cached, so asking too early does no harm to a later call.
    if (state.handle == 0 || flags != Calls::kTaskCompleted)
        return kNone;
    std::vector<ostrac::Ref<ParseObject>> objects;
    const int32_t count = Calls::TaskResultCount(state.handle);
    for (int32_t index = 0; index < count; ++index)
    {
        using Texts = ostrac::Array<ostrac::Ref<ostrac::String>>;
        const Texts keys = Texts::FromObject(Calls::TaskResultKeys(state.handle, index).Get());
        const Texts texts = Texts::FromObject(Calls::TaskResultTexts(state.handle, index).Get());
        const auto integers = ostrac::Array<int64_t>::FromObject(Calls::TaskResultIntegers(state.handle, index).Get());
        std::map<std::string, ParseObject::Value> values;
        for (int32_t key = 0; key < keys.Length(); ++key)
        {
            ParseObject::Value value;
            // Mirrors the arrays of SaveAsync: a null text means the value is in the integer slot
            // of the same index.
            if (texts[key])
                value.text = texts[key];
            else
                value.integer = integers[key];
            values[ostrac::StringToUtf8(keys[key].Get()).c_str()] = std::move(value);
        }
        ostrac::Ref<ParseObject> object = ParseObject::Create(state.className);
        object->Fill(Calls::TaskResultObjectId(state.handle, index), std::move(values));
        objects.push_back(std::move(object));
    }
    // Later calls return these same objects, so changes a script makes to one are seen by other
    // holders of the task.
    state.objects = std::move(objects);
    return *state.objects;
}
}  // namespace Parse
