// The backend SDK's tasks as scripts hold them: a query's or a save's task,
// complete once the backend has answered, read from the main thread. A
// continuation runs on the thread that first sees its task complete (a
// coroutine polling it), never on the backend's worker, and its own task
// completes after it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace Parse
{
class ParseObject;

class Task
{
public:
    // A task of the backend, by the handle its internal call answered;
    // completed runs once, on the thread that first sees the task complete.
    // Its objects are of the class.
    static Task OfHandle(int32_t handle, const ostrac::Ref<ostrac::String>& className,
                         std::function<void(const Task&)> completed = nullptr);

    bool IsCompleted() const;
    bool IsCanceled() const;
    bool IsFaulted() const;
    // The error's text when faulted; null otherwise.
    ostrac::Ref<ostrac::String> Exception() const;

    // A task that completes once this one has and continuation has run.
    Task ContinueWith(std::function<void(const Task&)> continuation) const;

protected:
    struct State;
    explicit Task(std::shared_ptr<State> state) : m_State(std::move(state)) {}
    int32_t Flags() const;

public:
    // The objects of a completed task that neither faulted nor was canceled:
    // new objects, one per object the backend answered.
    const std::vector<ostrac::Ref<ParseObject>>& ResultObjects() const;

protected:
    std::shared_ptr<State> m_State;
};

// A task with a result: the first object or the object by id (null for
// none), or every object found.
template <class T> class TaskOf : public Task
{
public:
    explicit TaskOf(const Task& task) : Task(task) {}
    T Result() const;

    Task ContinueWith(std::function<void(const TaskOf&)> continuation) const
    {
        return Task::ContinueWith([continuation](const Task& task) { continuation(TaskOf(task)); });
    }
};

template <> inline ostrac::Ref<ParseObject> TaskOf<ostrac::Ref<ParseObject>>::Result() const
{
    const std::vector<ostrac::Ref<ParseObject>>& objects = ResultObjects();
    return objects.empty() ? nullptr : objects.front();
}

template <> inline std::vector<ostrac::Ref<ParseObject>> TaskOf<std::vector<ostrac::Ref<ParseObject>>>::Result() const
{
    return ResultObjects();
}
}  // namespace Parse
