// CommandStreamBuffer: a byte ring through which one writer thread hands data
// to one reader thread (threaded mode), or a plain buffer written and read by
// one thread (fixed and growable modes, and read-only use of the caller's
// memory).
//
// Both sides move through the stream with the same sequence of sizes and
// alignments, since they wrap independently at the same points. The writer
// calls SubmitWrites when the reader may proceed; the reader calls
// ReleaseReads when the space may be reused.
#pragma once

#include <cstdint>

class Semaphore;

class CommandStreamBuffer
{
public:
    enum Mode : int32_t
    {
        kModeThreaded = 0, // one writer thread, one reader thread
        kModeFixed = 1,    // one thread, no waiting
        kModeGrowable = 2, // one thread; grows instead of wrapping
    };

    // Called with 1 just before a side blocks and with 0 right after it wakes.
    typedef void (*WaitCallback)(int blocking);

    static constexpr uint32_t kGrowStep = 8192;
    static constexpr uint32_t kSpinCount = 10000;
    static constexpr uint32_t kStreamMarker = 1234;

    CommandStreamBuffer();
    CommandStreamBuffer(Mode mode, uint32_t size);
    ~CommandStreamBuffer();
    CommandStreamBuffer(const CommandStreamBuffer&) = delete;
    CommandStreamBuffer& operator=(const CommandStreamBuffer&) = delete;

    void Create(Mode mode, uint32_t size);
    // Fixed mode over the caller's memory (not owned, never written), all of
    // it readable at once.
    void CreateReadOnly(const void* data, uint32_t size);
    // Rewinds both sides to the start, as just after creation.
    void Reset();
    void Destroy();

    uint8_t* GetBuffer() const { return m_Buffer; }
    uint32_t GetBufferSize() const { return m_BufferSize; }
    // Growable mode: the bytes written; otherwise the buffer size.
    uint32_t GetCurrentSize() const;
    // Writers stream any block larger than this (see WriteStreamingData).
    uint32_t GetHalfBufferSize() const { return m_BufferSize / 2; }

    // Waits until [position, end) may be written or read, moving the range to
    // the start of the ring when it would cross the end. False (logged) when
    // it never can be: the range is longer than the ring, the buffer is
    // read-only, or a fixed or growable buffer lacks what nothing else will
    // provide. The caller must not touch the range then.
    bool WaitForWriteSpace(uint32_t& position, uint32_t& end);
    bool WaitForReadData(uint32_t& position, uint32_t& end);
    void SubmitWrites();
    void ReleaseReads();

    // Moves a side over size bytes at the given alignment (0 and 1: none),
    // waiting as needed; the address of the bytes, or null on failure.
    void* GetWriteDataPointer(uint32_t size, uint32_t alignment);
    const void* GetReadDataPointer(uint32_t size, uint32_t alignment);

    // A block too large to cross the ring in one piece, as a size word and a
    // sequence of chunks, each followed by a marker and published on its own.
    // The reader passes the same size, alignment and chunk size; a null
    // destination skips the data.
    bool WriteStreamingData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize);
    bool ReadStreamingData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize);

    void SetWriterWaitCallback(WaitCallback callback) { m_Sync[kWriter].callback = callback; }
    void SetReaderWaitCallback(WaitCallback callback) { m_Sync[kReader].callback = callback; }
    // Total time each side has spent blocked.
    double GetWriterWaitSeconds() const { return m_Sync[kWriter].waitSeconds; }
    double GetReaderWaitSeconds() const { return m_Sync[kReader].waitSeconds; }

private:
    enum Side
    {
        kWriter = 0,
        kReader = 1,
    };

    // A side's own position in the buffer, how far it may go, and the absolute
    // position of the buffer start for it (grows by the size at each wrap).
    struct alignas(64) SideState
    {
        uint32_t position;
        uint32_t limit;
        uint32_t base;
    };

    // Absolute position up to which a side has submitted or released; written
    // only by that side.
    struct alignas(64) PublishedPosition
    {
        volatile uint32_t value;
    };

    struct SideSync
    {
        volatile int32_t waiting;
        Semaphore* semaphore;
        WaitCallback callback;
        double waitSeconds;
    };

    void ReleaseStorage();
    void ResetPositions();
    bool IsReadOnly() const { return m_Buffer != nullptr && !m_OwnsBuffer; }
    bool Grow(uint32_t position, uint32_t end);
    bool WaitForRange(Side side, uint32_t& position, uint32_t& end);
    uint32_t ComputeLimit(Side side, uint32_t otherPublished) const;
    void Block(Side side, uint32_t otherPublishedSeen);
    void Wake(Side side);
    void Publish(Side side);
    uint8_t* AcquireRange(Side side, uint64_t size, uint32_t alignment);
    bool StreamBlock(Side side, const uint8_t* source, uint8_t* destination, uint32_t size, uint32_t alignment,
                     uint32_t chunkSize);

    Mode m_Mode;
    uint8_t* m_Buffer;
    uint32_t m_BufferSize;
    bool m_OwnsBuffer;
    SideSync m_Sync[2];

    PublishedPosition m_Published[2];
    SideState m_State[2];
};
