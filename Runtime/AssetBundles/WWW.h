// WWW: the base of web requests as coroutines see them: shared through a
// reference count and done at some point. The downloads subsystem derives
// its requests from it.
#pragma once

#include <atomic>
#include <cstdint>

class WWW
{
public:
    WWW() = default;
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // Starts at 1: the creator's reference.
    void Retain() { m_RefCount.fetch_add(1); }
    // The last reference deletes the request.
    void Release()
    {
        if (m_RefCount.fetch_sub(1) == 1)
            delete this;
    }
    int32_t GetRefCount() const { return m_RefCount.load(); }

    virtual bool IsDone() = 0;

protected:
    virtual ~WWW() = default;

private:
    std::atomic<int32_t> m_RefCount{1};
};
