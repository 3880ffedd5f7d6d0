/*
 * Recycles GL data buffers so that frequent rebuilds need not create new ones. Acquire takes a
 * buffer out of the free list of its usage, or makes one; Release puts it back, by way of the
 * pending list if it is still in flight. EndOfFrame moves finished buffers from pending to free
 * and periodically evicts those that are old or large. A buffer handed out is in neither list, so
 * ReleaseAll does not reach it.
 */
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"

#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Eviction runs every tenth frame; a buffer goes when its unused frames plus
// a size term (one frame per 6,000 bytes, at most 50) reach 59.
constexpr uint32_t kEvictionPeriod = 10;
// A 60,000-byte buffer has a size term of about 10 and goes after some 49 unused frames; from
// about 300,000 bytes the term stays at 50, leaving 9 frames.
constexpr float kEvictionAge = 59.0f;
constexpr float kEvictionFramesPerByte = 0.00016666666f;
constexpr float kEvictionMaxSizeTerm = 50.0f;

BufferManagerGLES* g_BufferManager = nullptr;
}  // namespace

BufferManagerGLES::BufferManagerGLES() { m_Pending.set_memory_label(kMemGfxDeviceId); }

BufferManagerGLES::~BufferManagerGLES() { ReleaseAll(); }

BufferManagerGLES& BufferManagerGLES::Get()
{
    if (g_BufferManager == nullptr)
        g_BufferManager = LabelNewObject<BufferManagerGLES>(kMemGfxDeviceId);
    return *g_BufferManager;
}

DataBufferGLES* BufferManagerGLES::Acquire(int size, int usage)
{
    // The validated usage indexes m_Free below, so this must come first.
    usage = ValidateDataBufferUsage(usage);
    if (size < 0)
    {
        LogError(FormatString("BufferManagerGLES: a buffer of %d bytes was asked for; it gets none.", size).c_str());
        size = 0;
    }
    FreeList& list = m_Free[usage];
    // The smallest sufficient capacity is found first. For a size of 100, capacities 100 to 199
    // are accepted, while 200 fails because 200 / 2 is not below 100. A size of 0 never matches
    // and gets a new buffer.
    const FreeList::iterator found = list.lower_bound(size);
    // Far larger buffers stay for requests of their own size.
    if (found != list.end() && found->first / 2 < size)
    {
        DataBufferGLES* buffer = found->second;
        list.erase(found);
        return buffer;
    }
    return LabelNewObject<DataBufferGLES>(kMemGfxDeviceId, *this, size, usage);
}

void BufferManagerGLES::InsertFree(DataBufferGLES* buffer)
{
    FreeList& list = m_Free[buffer->GetUsage()];
    const int capacity = buffer->GetSize();
    // The hint points at the first equal capacity, so the new entry goes in front of it, and
    // Acquire's lower_bound finds the most recently returned buffer first.
    list.emplace_hint(list.lower_bound(capacity), capacity, buffer);
}

void BufferManagerGLES::Release(DataBufferGLES* buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->IsInFlight())
        m_Pending.push_back(buffer);
    else
        InsertFree(buffer);
}

void BufferManagerGLES::EndOfFrame()
{
    ++m_Frame;
    // Removal moves the last entry into the gap, so i stays put and that entry is examined next.
    // Order in the pending list does not matter.
    for (size_t i = 0; i < m_Pending.size();)
    {
        DataBufferGLES* buffer = m_Pending[i];
        if (buffer->IsInFlight())
        {
            ++i;
            continue;
        }
        InsertFree(buffer);
        m_Pending[i] = m_Pending[m_Pending.size() - 1];
        m_Pending.pop_back();
    }
    // Runs after the pending pass, so buffers freed this frame are considered too.
    if (m_Frame % kEvictionPeriod == 0)
        EvictUnused();
}

void BufferManagerGLES::EvictUnused()
{
    for (FreeList& list : m_Free)
    {
        for (FreeList::iterator it = list.begin(); it != list.end();)
        {
            DataBufferGLES* buffer = it->second;
            const float unusedFrames = static_cast<float>(m_Frame - buffer->GetUsedFrame());
            const float sizeTerm =
                std::min(static_cast<float>(buffer->GetSize()) * kEvictionFramesPerByte, kEvictionMaxSizeTerm);
            if (unusedFrames + sizeTerm < kEvictionAge)
            {
                ++it;
                continue;
            }
            Destroy(buffer);
            // erase returns the next entry, which keeps the iterator valid while the list shrinks.
            it = list.erase(it);
        }
    }
}

// Pending buffers are destroyed without asking whether they are still in flight.
void BufferManagerGLES::ReleaseAll()
{
    for (DataBufferGLES* buffer : m_Pending)
        Destroy(buffer);
    m_Pending.clear();
    for (FreeList& list : m_Free)
    {
        for (const auto& [capacity, buffer] : list)
            Destroy(buffer);
        list.clear();
    }
}

int BufferManagerGLES::GetFreeCount(int usage) const
{
    return usage >= 0 && usage < kDataBufferUsageCount ? static_cast<int>(m_Free[usage].size()) : 0;
}

void BufferManagerGLES::Destroy(DataBufferGLES* buffer) { LabelDeleteObject(buffer, kMemGfxDeviceId); }
