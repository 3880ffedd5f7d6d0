// AsyncOperation: the base of every operation a script can wait for. It is
// shared through a reference count and carries the hook that resumes the
// managed code waiting for it.
#pragma once

#include <atomic>
#include <cstdint>

class AsyncOperation
{
public:
    // Resumes the waiting managed code.
    using CompletionHook = void (*)(void* userData);

    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    // Starts at 1: the creator's reference.
    void Retain() { m_RefCount.fetch_add(1); }
    // The last reference deletes the operation.
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(); }

    void SetCompletionHook(CompletionHook hook, void* userData);
    bool HasCompletionHook() const { return m_Hook != nullptr; }
    // Runs the hook once and forgets it.
    void InvokeCoroutine();
    // Forgets the hook without running it.
    void CleanupCoroutine();

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int32_t GetPriority() { return 0; }
    virtual void SetPriority(int32_t) {}
    virtual bool GetAllowSceneActivation() { return true; }
    virtual void SetAllowSceneActivation(bool) {}

protected:
    virtual ~AsyncOperation() = default;

private:
    std::atomic<int32_t> m_RefCount{1};
    CompletionHook m_Hook = nullptr;
    void* m_HookUserData = nullptr;
};
