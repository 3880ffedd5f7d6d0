// A backend task: completed once on the client's worker thread, as a
// result, a cancellation or a fault with its error text; read from any
// thread. Continuations run on the thread that completes the task (at once
// when it is already complete) and their own task completes after them.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

template <class T> class BackendTask
{
public:
    BackendTask() : m_State(std::make_shared<State>()) {}

    // True in every final state: a result, a cancellation or a fault.
    bool IsCompleted() const
    {
        return Read([](const State& s) { return s.completed; });
    }
    bool IsCanceled() const
    {
        return Read([](const State& s) { return s.canceled; });
    }
    bool IsFaulted() const
    {
        return Read([](const State& s) { return s.faulted; });
    }
    std::string Exception() const
    {
        return Read([](const State& s) { return s.error; });
    }
    // The result once completed without a fault or cancellation; a default value otherwise.
    T Result() const
    {
        return Read([](const State& s) { return s.result; });
    }

    BackendTask<bool> ContinueWith(std::function<void(const BackendTask<T>&)> continuation) const
    {
        BackendTask<bool> next;
        auto run = [self = *this, continuation = std::move(continuation), next]() mutable {
            continuation(self);
            next.Complete(true);
        };
        {
            std::lock_guard<std::mutex> lock(m_State->mutex);
            if (!m_State->completed)
            {
                m_State->continuations.push_back(std::move(run));
                return next;
            }
        }
        run();
        return next;
    }

    void Complete(T result)
    {
        Finish([&](State& s) { s.result = std::move(result); });
    }
    void Cancel()
    {
        Finish([](State& s) { s.canceled = true; });
    }
    void Fault(std::string error)
    {
        Finish([&](State& s) { s.faulted = true, s.error = std::move(error); });
    }

private:
    struct State
    {
        mutable std::mutex mutex;
        bool completed = false;
        bool canceled = false;
        bool faulted = false;
        std::string error;
        T result{};
        std::vector<std::function<void()>> continuations;
    };

    template <class F> auto Read(F read) const
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        return read(*m_State);
    }

    template <class F> void Finish(F set)
    {
        std::vector<std::function<void()>> continuations;
        {
            std::lock_guard<std::mutex> lock(m_State->mutex);
            if (m_State->completed)
                return;
            set(*m_State);
            m_State->completed = true;
            continuations.swap(m_State->continuations);
        }
        for (std::function<void()>& continuation : continuations)
            continuation();
    }

    std::shared_ptr<State> m_State;
};
