// JobWorkDeque: one thread's own list of work for the job queue, a fixed ring
// in the manner of Chase and Lev. The owner pushes and pops at the bottom
// (newest first, so a thread finds the work it just made); other threads
// steal at the top (oldest first). Entries are non-zero words the job queue
// gives meaning to. A full deque refuses a push; the caller then puts the
// work on the queue's shared lists.
//
// A push only releases its entry: it never waits for the thieves' reads of
// the bottom. Every other access of the indices is sequentially consistent.
// A pusher that must not pass a later read of its own (the spinning-worker
// count) orders the two with a barrier of its own.
#pragma once

#include <atomic>
#include <cstdint>

class JobWorkDeque
{
public:
    static constexpr int64_t kCapacity = 512;

    JobWorkDeque() = default;
    JobWorkDeque(const JobWorkDeque&) = delete;
    JobWorkDeque& operator=(const JobWorkDeque&) = delete;

    // Owner only. False when full.
    bool Push(uintptr_t entry)
    {
        const int64_t bottom = m_Bottom.load(std::memory_order_relaxed);
        // The top only grows, so an old look at it can only make the deque
        // seem fuller: the shared top, which thieves keep changing, is read
        // again only then.
        if (bottom - m_TopSeen >= kCapacity)
        {
            m_TopSeen = m_Top.load(std::memory_order_seq_cst);
            if (bottom - m_TopSeen >= kCapacity)
                return false;
        }
        m_Slots[bottom & kMask].store(entry, std::memory_order_relaxed);
        m_Bottom.store(bottom + 1, std::memory_order_release);
        return true;
    }

    // Owner only: the newest entry when accept(entry) says so, else 0.
    template <class Accept>
    uintptr_t PopIf(Accept accept)
    {
        const int64_t bottom = m_Bottom.load(std::memory_order_relaxed) - 1;
        if (bottom < m_Top.load(std::memory_order_seq_cst))
            return 0;
        // Only the owner writes slots, so this look is stable; a thief may
        // still take the entry, which the claim below settles.
        if (!accept(m_Slots[bottom & kMask].load(std::memory_order_relaxed)))
            return 0;
        return Pop();
    }

    // Owner only: the newest entry, or 0.
    uintptr_t Pop()
    {
        const int64_t bottom = m_Bottom.load(std::memory_order_relaxed) - 1;
        m_Bottom.exchange(bottom, std::memory_order_seq_cst);
        int64_t top = m_Top.load(std::memory_order_seq_cst);
        if (top > bottom)
        {
            m_Bottom.store(bottom + 1, std::memory_order_seq_cst);
            return 0;
        }
        uintptr_t entry = m_Slots[bottom & kMask].load(std::memory_order_relaxed);
        if (top == bottom)
        {
            // The last entry: the owner and the thieves race for it on the top.
            if (!m_Top.compare_exchange_strong(top, top + 1, std::memory_order_seq_cst, std::memory_order_relaxed))
                entry = 0;
            m_Bottom.store(bottom + 1, std::memory_order_seq_cst);
        }
        return entry;
    }

    // Any thread: the oldest entry when accept(entry) says so, else 0 (also
    // when another thread won it).
    template <class Accept>
    uintptr_t StealIf(Accept accept)
    {
        int64_t top = m_Top.load(std::memory_order_seq_cst);
        const int64_t bottom = m_Bottom.load(std::memory_order_seq_cst);
        if (top >= bottom)
            return 0;
        const uintptr_t entry = m_Slots[top & kMask].load(std::memory_order_relaxed);
        if (!accept(entry))
            return 0;
        if (!m_Top.compare_exchange_strong(top, top + 1, std::memory_order_seq_cst, std::memory_order_relaxed))
            return 0;
        return entry;
    }

    uintptr_t Steal()
    {
        return StealIf([](uintptr_t) { return true; });
    }

    // Owner only: the owner handed out or ran work. Thieves compare the
    // count between two looks to tell an owner getting through its work
    // from one held up.
    void NoteOwnerProgress()
    {
        m_OwnerProgress.store(m_OwnerProgress.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    uint32_t OwnerProgress() const { return m_OwnerProgress.load(std::memory_order_relaxed); }

    // A hint for thieves, read without claiming anything.
    bool LooksEmpty() const
    {
        return m_Top.load(std::memory_order_seq_cst) >= m_Bottom.load(std::memory_order_seq_cst);
    }

private:
    static constexpr int64_t kMask = kCapacity - 1;
    static_assert((kCapacity & kMask) == 0, "the ring's capacity is a power of two");

    // Thieves and owner meet on the top; the bottom is the owner's, and so
    // is the progress count beside it, which thieves read with it.
    alignas(64) std::atomic<int64_t> m_Top{0};
    alignas(64) std::atomic<int64_t> m_Bottom{0};
    std::atomic<uint32_t> m_OwnerProgress{0};
    int64_t m_TopSeen = 0; // the owner's
    alignas(64) std::atomic<uintptr_t> m_Slots[kCapacity] = {};
};
