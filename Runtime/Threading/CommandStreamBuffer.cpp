// CommandStreamBuffer: ring positions, waiting (spin, then block on a
// semaphore) and the streamed block layout.
#include "Runtime/Threading/CommandStreamBuffer.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "Platform/Host/MonotonicClock.h"
#include "Platform/Host/Semaphore.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Threading/AtomicOps.h"

namespace
{
const char* const kSideNames[2] = {"writer", "reader"};

void LogBufferError(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogBufferError(int line, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string message = "CommandStreamBuffer: " + FormatStringV(format, arguments);
    va_end(arguments);
    LogError(message.c_str(), line);
}

uint64_t RoundUp(uint64_t value, uint32_t alignment)
{
    if (alignment <= 1)
        return value;
    return (value + alignment - 1) / alignment * alignment;
}

// Absolute positions are unsigned and wrap modulo 2^32 in a long stream, so
// a distance is read as a signed difference, then held to 0..limit.
uint32_t ClampedDistance(uint32_t ahead, uint32_t behind, uint32_t limit)
{
    const int32_t distance = static_cast<int32_t>(ahead - behind);
    if (distance < 0)
        return 0;
    return std::min(static_cast<uint32_t>(distance), limit);
}
} // namespace

static_assert(sizeof(CommandStreamBuffer) % 64 == 0, "the shared words each need their own cache line");

CommandStreamBuffer::CommandStreamBuffer()
    : m_Mode(kModeFixed), m_Buffer(nullptr), m_BufferSize(0), m_OwnsBuffer(false), m_Sync{}, m_Published{}, m_State{}
{
}

CommandStreamBuffer::CommandStreamBuffer(Mode mode, uint32_t size) : CommandStreamBuffer() { Create(mode, size); }

CommandStreamBuffer::~CommandStreamBuffer() { Destroy(); }

void CommandStreamBuffer::Create(Mode mode, uint32_t size)
{
    ReleaseStorage();
    if (mode != kModeThreaded && mode != kModeFixed && mode != kModeGrowable)
    {
        LogBufferError(__LINE__, "unknown mode %d, using fixed mode", static_cast<int>(mode));
        mode = kModeFixed;
    }
    m_Mode = mode;
    m_OwnsBuffer = true;
    if (size > 0)
    {
        m_Buffer = static_cast<uint8_t*>(LabelAlloc(size, 64, kMemUtility));
        m_BufferSize = m_Buffer != nullptr ? size : 0;
    }
    if (mode == kModeThreaded)
    {
        for (SideSync& sync : m_Sync)
            sync.semaphore = LabelNewObject<Semaphore>(kMemUtility);
    }
    ResetPositions();
}

void CommandStreamBuffer::CreateReadOnly(const void* data, uint32_t size)
{
    ReleaseStorage();
    m_Mode = kModeFixed;
    m_OwnsBuffer = false;
    if (data == nullptr && size > 0)
    {
        LogBufferError(__LINE__, "read-only data is null");
        size = 0;
    }
    // Never written through: the writer side refuses read-only buffers.
    m_Buffer = static_cast<uint8_t*>(const_cast<void*>(data));
    m_BufferSize = size;
    ResetPositions();
}

void CommandStreamBuffer::Reset() { ResetPositions(); }

void CommandStreamBuffer::Destroy()
{
    ReleaseStorage();
    m_Mode = kModeFixed;
    m_OwnsBuffer = false;
    for (SideSync& sync : m_Sync)
        sync = SideSync{};
    ResetPositions();
}

// Frees what this object owns: the buffer by ownership, whatever the mode.
void CommandStreamBuffer::ReleaseStorage()
{
    if (m_OwnsBuffer && m_Buffer != nullptr)
        LabelFree(m_Buffer, kMemUtility);
    m_Buffer = nullptr;
    m_BufferSize = 0;
    for (SideSync& sync : m_Sync)
    {
        LabelDeleteObject(sync.semaphore, kMemUtility);
        sync.semaphore = nullptr;
        sync.waiting = 0;
    }
}

void CommandStreamBuffer::ResetPositions()
{
    for (SideState& state : m_State)
        state = SideState{};
    for (PublishedPosition& published : m_Published)
        AtomicStore(&published.value, 0);
    if (IsReadOnly())
    {
        AtomicStore(&m_Published[kWriter].value, m_BufferSize);
        m_State[kReader].limit = m_BufferSize;
    }
    else
        m_State[kWriter].limit = m_BufferSize;
}

uint32_t CommandStreamBuffer::GetCurrentSize() const
{
    return m_Mode == kModeGrowable ? m_State[kWriter].position : m_BufferSize;
}

bool CommandStreamBuffer::WaitForWriteSpace(uint32_t& position, uint32_t& end)
{
    if (IsReadOnly())
    {
        LogBufferError(__LINE__, "cannot write into a read-only buffer");
        return false;
    }
    if (m_Mode == kModeGrowable)
    {
        if (end < position)
        {
            LogBufferError(__LINE__, "writer range %u..%u is reversed", position, end);
            return false;
        }
        return Grow(position, end);
    }
    return WaitForRange(kWriter, position, end);
}

bool CommandStreamBuffer::WaitForReadData(uint32_t& position, uint32_t& end)
{
    return WaitForRange(kReader, position, end);
}

bool CommandStreamBuffer::Grow(uint32_t position, uint32_t end)
{
    uint64_t newSize = uint64_t(m_BufferSize) + std::max(end - position, kGrowStep);
    // A position rounded up to its alignment may start past the old end, so
    // growing by the range's length alone could fall short of it.
    newSize = std::max<uint64_t>(newSize, end);
    if (newSize > UINT32_MAX)
    {
        LogBufferError(__LINE__, "cannot grow beyond %u bytes", m_BufferSize);
        return false;
    }
    void* grown = LabelRealloc(m_Buffer, static_cast<size_t>(newSize), 16, kMemUtility);
    if (grown == nullptr)
    {
        LogBufferError(__LINE__, "could not grow to %u bytes", static_cast<uint32_t>(newSize));
        return false;
    }
    m_Buffer = static_cast<uint8_t*>(grown);
    m_BufferSize = static_cast<uint32_t>(newSize);
    m_State[kWriter].limit = m_BufferSize;
    return true;
}

uint32_t CommandStreamBuffer::ComputeLimit(Side side, uint32_t otherPublished) const
{
    // The writer may fill its lap up to where the reader released in the
    // previous lap; the reader may read up to what the writer submitted.
    const uint32_t ahead = side == kWriter ? otherPublished + m_BufferSize : otherPublished;
    return ClampedDistance(ahead, m_State[side].base, m_BufferSize);
}

bool CommandStreamBuffer::WaitForRange(Side side, uint32_t& position, uint32_t& end)
{
    // A range that cannot fit would otherwise be waited for forever.
    if (end < position || end - position > m_BufferSize)
    {
        LogBufferError(__LINE__, "%s range %u..%u does not fit a buffer of %u bytes", kSideNames[side], position, end,
                       m_BufferSize);
        return false;
    }
    SideState& state = m_State[side];
    // A growable buffer is never wrapped by its writer, so its reader does not wrap either.
    if (end > m_BufferSize && m_Mode != kModeGrowable)
    {
        end -= position;
        position = 0;
        state.position = 0;
        state.base += m_BufferSize;
    }

    const Side other = side == kWriter ? kReader : kWriter;
    uint32_t otherPublished = AtomicLoad(&m_Published[other].value);
    for (uint32_t spins = 0;; otherPublished = AtomicLoad(&m_Published[other].value))
    {
        state.limit = ComputeLimit(side, otherPublished);
        if (end <= state.limit)
            return true;
        // Only threaded mode has another thread that could make room.
        if (m_Mode != kModeThreaded)
        {
            LogBufferError(__LINE__, "%s range %u..%u is beyond the %u bytes available", kSideNames[side], position,
                           end, state.limit);
            return false;
        }
        if (spins < kSpinCount)
            ++spins;
        else
            Block(side, otherPublished);
    }
}

void CommandStreamBuffer::Block(Side side, uint32_t otherPublishedSeen)
{
    const Side other = side == kWriter ? kReader : kWriter;
    SideSync& sync = m_Sync[side];
    // Only threaded mode waits, and it made both sides' semaphores.
    MOXEL_ASSERT(m_Mode == kModeThreaded && sync.semaphore != nullptr);
    AtomicAdd(&sync.waiting, 1);
    // The other side may have moved before it could see the flag; then
    // nobody else would wake this side.
    if (AtomicLoad(&m_Published[other].value) != otherPublishedSeen)
        Wake(side);
    Wake(other);
    if (sync.callback != nullptr)
        sync.callback(1);
    const MonotonicTicks start = GetMonotonicTicks();
    sync.semaphore->WaitForSignal();
    const double blocked = static_cast<double>(TicksToNanoseconds(GetMonotonicTicks() - start)) * 1e-9;
    sync.waitSeconds += static_cast<float>(blocked);
    if (sync.callback != nullptr)
        sync.callback(0);
}

void CommandStreamBuffer::Wake(Side side)
{
    SideSync& sync = m_Sync[side];
    if (AtomicCompareExchange(&sync.waiting, 0, 1) && sync.semaphore != nullptr)
        sync.semaphore->Signal();
}

void CommandStreamBuffer::Publish(Side side)
{
    const SideState& state = m_State[side];
    MOXEL_ASSERT(state.position <= m_BufferSize);
    AtomicFullBarrier();
    AtomicStore(&m_Published[side].value, state.base + state.position);
    AtomicFullBarrier();
    Wake(side == kWriter ? kReader : kWriter);
}

void CommandStreamBuffer::SubmitWrites() { Publish(kWriter); }

void CommandStreamBuffer::ReleaseReads() { Publish(kReader); }

uint8_t* CommandStreamBuffer::AcquireRange(Side side, uint64_t size, uint32_t alignment)
{
    MOXEL_ASSERT(side == kWriter || side == kReader);
    SideState& state = m_State[side];
    MOXEL_ASSERT(state.position <= m_BufferSize && state.limit <= m_BufferSize);
    const uint64_t start = RoundUp(state.position, alignment);
    if (start + size > UINT32_MAX)
    {
        LogBufferError(__LINE__, "%s range of %llu bytes is too large", kSideNames[side],
                       static_cast<unsigned long long>(size));
        return nullptr;
    }
    uint32_t position = static_cast<uint32_t>(start);
    uint32_t end = static_cast<uint32_t>(start + size);
    if (end > state.limit)
    {
        const bool ready = side == kWriter ? WaitForWriteSpace(position, end) : WaitForReadData(position, end);
        if (!ready)
            return nullptr;
    }
    // Waiting moves the range into the buffer or fails.
    MOXEL_ASSERT(position <= end && end <= m_BufferSize && (m_Buffer != nullptr || end == 0));
    state.position = end;
    return m_Buffer + position;
}

void* CommandStreamBuffer::GetWriteDataPointer(uint32_t size, uint32_t alignment)
{
    return AcquireRange(kWriter, size, alignment);
}

const void* CommandStreamBuffer::GetReadDataPointer(uint32_t size, uint32_t alignment)
{
    return AcquireRange(kReader, size, alignment);
}

bool CommandStreamBuffer::WriteStreamingData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    if (data == nullptr && size > 0)
    {
        LogBufferError(__LINE__, "streamed data is null");
        return false;
    }
    return StreamBlock(kWriter, static_cast<const uint8_t*>(data), nullptr, size, alignment, chunkSize);
}

bool CommandStreamBuffer::ReadStreamingData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    return StreamBlock(kReader, nullptr, static_cast<uint8_t*>(destination), size, alignment, chunkSize);
}

// Both sides walk the same layout: size word, then per chunk its data (placed
// at the alignment when it is 5 or more, occupying its length rounded up to
// max(alignment, 4)) and a marker. The reader checks neither word.
bool CommandStreamBuffer::StreamBlock(Side side, const uint8_t* source, uint8_t* destination, uint32_t size,
                                      uint32_t alignment, uint32_t chunkSize)
{
    // The writer streams from its source, the reader into its destination.
    MOXEL_ASSERT(side == kWriter ? destination == nullptr : source == nullptr);
    if (chunkSize == 0)
    {
        LogBufferError(__LINE__, "streaming needs a chunk size above 0");
        return false;
    }
    const uint32_t chunkAlignment = alignment >= 5 ? alignment : 1;
    const uint32_t occupancyAlignment = std::max(alignment, 4u);
    // A chunk wrapped to the start needs the space the reader frees before the
    // block's unpublished words, so two chunks with their padding and words
    // must fit the ring; otherwise both sides would wait for each other.
    const uint64_t chunkSpan = RoundUp(std::min(chunkSize, size), occupancyAlignment) + chunkAlignment + 8;
    if (m_Mode == kModeThreaded && size > 0 && 2 * chunkSpan > m_BufferSize)
    {
        LogBufferError(__LINE__, "chunks of %u bytes are too large for a ring of %u bytes", chunkSize, m_BufferSize);
        return false;
    }
    const bool writing = side == kWriter;
    uint8_t* sizeWord = AcquireRange(side, sizeof(uint32_t), 1);
    if (sizeWord == nullptr)
        return false;
    if (writing)
        memcpy(sizeWord, &size, sizeof(uint32_t));

    for (uint32_t done = 0; done < size;)
    {
        const uint32_t length = std::min(chunkSize, size - done);
        uint8_t* chunk = AcquireRange(side, RoundUp(length, occupancyAlignment), chunkAlignment);
        if (chunk == nullptr)
            return false;
        if (writing)
            memcpy(chunk, source + done, length);
        else if (destination != nullptr)
            memcpy(destination + done, chunk, length);

        uint8_t* marker = AcquireRange(side, sizeof(uint32_t), 1);
        if (marker == nullptr)
            return false;
        if (writing)
            memcpy(marker, &kStreamMarker, sizeof(uint32_t));
        Publish(side);
        done += length;
    }
    if (writing)
        Publish(side);
    return true;
}
