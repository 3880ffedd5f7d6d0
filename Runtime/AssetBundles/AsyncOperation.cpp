// Reference counting and the completion hook of asynchronous operations.
#include "Runtime/AssetBundles/AsyncOperation.h"

void AsyncOperation::Release()
{
    if (m_RefCount.fetch_sub(1) == 1)
        delete this;
}

void AsyncOperation::SetCompletionHook(CompletionHook hook, void* userData)
{
    m_Hook = hook;
    m_HookUserData = userData;
}

void AsyncOperation::InvokeCoroutine()
{
    CompletionHook hook = m_Hook;
    void* userData = m_HookUserData;
    CleanupCoroutine();
    if (hook != nullptr)
        hook(userData);
}

void AsyncOperation::CleanupCoroutine()
{
    m_Hook = nullptr;
    m_HookUserData = nullptr;
}
