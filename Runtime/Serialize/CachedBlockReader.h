// CachedBlockReader: reads a window of a block-cached stream. Small values
// are copied inline from the one locked block; values that straddle a block
// edge, large copies and every access outside the window take the slow
// paths. A read outside the window (or past what the stream delivers)
// reports the corrupted file once per violated bound, sets the sticky
// out-of-bounds flag and yields zeros; from then on every read yields zeros
// and the position stays where it was.
//
// The cursor is kept as an offset into the locked block, never as a raw
// pointer past it, and every locked block is clipped to the window, so the
// inline path cannot read outside the window either. A stream that lies in
// memory as one array is read in place as a single block from the stream's
// start up to the window end, so a whole object is read on the inline path
// and no block is locked.
//
// A reader may be a cursor copy of another (its home) for the read of one
// whole object: kept on the reader's stack and never handed to an
// out-of-line call, it stays in registers across the object's fields. Its
// slow paths run on the home, with the cursor handed over before and the
// state they may change taken back after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Serialize/SmallCopy.h"

class CacheReaderBase;

// What a reader needs to know of a stream, fixed while the stream is open:
// taken once by a reader of many windows (a serialized file's objects).
struct CacheReaderShape
{
    size_t blockSize = 0;
    size_t fileLength = 0;
    const uint8_t* resident = nullptr;

    static CacheReaderShape Of(const CacheReaderBase& cacher);
};

class CachedBlockReader
{
public:
    struct CursorCopy
    {
    };

    CachedBlockReader() = default;
    // A cursor copy of home, which must take its cursor back with ReturnTo
    // before home is used again. Only the reads of one object's window run
    // on it: InitRead, RestartResident, Finish and End are home's. It holds
    // only what the inline paths move; the window and the stream, fixed for
    // the object, are read from the first home, where every slow path runs.
    CachedBlockReader(CursorCopy, CachedBlockReader& home)
        : m_Block(home.m_Block), m_Offset(home.m_Offset), m_Length(home.m_Length), m_Home(home.m_Home),
          m_BlockStart(home.m_BlockStart), m_WindowStart(home.m_WindowStart), m_OutOfBounds(home.m_OutOfBounds)
    {
    }
    CachedBlockReader(const CachedBlockReader&) = delete;
    CachedBlockReader& operator=(const CachedBlockReader&) = delete;
    // The cursor copy's last move, into the reader it was copied from.
    // Only the offset can be ahead of the first home's: the inline paths
    // move nothing else, and each slow path leaves the copy as it left the
    // home. So the copy's other fields need not outlive its last read.
    void ReturnTo(CachedBlockReader& from) const
    {
        CachedBlockReader& home = *m_Home;
        home.m_Offset = m_Offset;
        if (&from != &home)
            from.TakeCursorOf(home);
    }

    // Starts a read of [position, position + size) and locks the block holding position.
    void InitRead(CacheReaderBase& cacher, size_t position, size_t size);
    // The same with the stream's shape taken before. A window that lies
    // wholly in a resident stream is checked here once, inline: every value
    // of the object then needs only the comparison with the window end.
    void InitRead(CacheReaderBase& cacher, const CacheReaderShape& shape, size_t position, size_t size)
    {
        if (shape.resident != nullptr && shape.blockSize != 0 && size <= shape.fileLength &&
            position <= shape.fileLength - size)
            StartResident(cacher, shape, position, position + size);
        else
            InitReadChecked(cacher, shape, position, size);
    }
    // Starts [position, position + size) of the resident stream the reader
    // is still on from its last read (ended by Finish), keeping the rest of
    // its set-up: a reader of many objects of one stream pays only for the
    // window. False, with nothing changed, when the reader is on no resident
    // stream or the window does not lie wholly in it.
    bool RestartResident(size_t position, size_t size)
    {
        return size <= m_FileLength && position <= m_FileLength - size && RestartResidentInStream(position, size);
    }
    // The same for a window that the caller knows lies wholly in the stream
    // (a serialized file checks every object's window against its stream
    // when it opens); only debug builds check it again. The reader stays on
    // the stream: after the read, GetPosition is what Finish would return.
    bool RestartResidentInStream(size_t position, size_t size)
    {
        if (!m_Resident)
            return false;
        MOXEL_ASSERT(size <= m_FileLength && position <= m_FileLength - size);
        // A read stopped out of bounds moved its position into the block start.
        m_BlockStart = 0;
        m_Offset = position;
        m_Length = position + size;
        m_WindowStart = position;
        m_WindowEnd = position + size;
        m_OutOfBounds = false;
        return true;
    }
    // Returns the absolute position reached, like End, but a reader on a
    // resident stream (which never locks a block) stays on it for
    // RestartResident.
    size_t Finish() { return m_Resident ? GetPosition() : End(); }
    // Unlocks the block and returns the absolute position reached.
    size_t End()
    {
        const size_t position = GetPosition();
        if (m_BlockIndex >= 0)
            UnlockBlock();
        m_Resident = false;
        m_Block = nullptr;
        m_BlockStart = position;
        m_Offset = 0;
        m_Length = 0;
        return position;
    }

    void Seek(size_t position)
    {
        OnHome([position](CachedBlockReader& home) { home.SeekHere(position); });
    }
    size_t GetPosition() const { return m_BlockStart + m_Offset; }
    // Bytes from the position to the window end (or the stream end, if sooner).
    [[gnu::always_inline]] size_t GetBytesLeft() const
    {
        const CachedBlockReader& home = *m_Home;
        const size_t limit = home.m_WindowEnd < home.m_FileLength ? home.m_WindowEnd : home.m_FileLength;
        const size_t position = GetPosition();
        return m_OutOfBounds || position >= limit ? 0 : limit - position;
    }
    // At least count bytes are left: one comparison while they lie in the locked block.
    [[gnu::always_inline]] bool HasBytesLeft(uint64_t count) const
    {
        if (m_Offset <= m_Length && count <= m_Length - m_Offset)
            return true;
        return count <= GetBytesLeft();
    }
    [[gnu::always_inline]] bool IsOutOfBounds() const { return m_OutOfBounds; }
    CacheReaderBase* GetCacher() const { return m_Home->m_Cacher; }

    template <class T>
    [[gnu::always_inline]] void Read(T& value)
    {
        // Copied through a local so the store to value is typed: a raw copy
        // into the destination could alias the cursor and force the compiler
        // to reload it from memory after every field. Nor does the slow path
        // take value's address, so a caller's local stays in a register.
        if (m_Offset + sizeof(T) <= m_Length) [[likely]]
        {
            T read;
            std::memcpy(&read, m_Block + m_Offset, sizeof(T));
            value = read;
            m_Offset += sizeof(T);
        }
        else
            value = OnHome([](CachedBlockReader& home) { return home.ReadValueAcrossBlocks<T>(); });
    }
    void ReadByte(uint8_t& value) { Read(value); }
    void ReadChar(char& value) { Read(value); }

    void ReadBytes(void* destination, size_t size)
    {
        if (m_Offset <= m_Length && size <= m_Length - m_Offset)
        {
            CopyBytes(destination, m_Block + m_Offset, size);
            m_Offset += size;
        }
        else
            OnHome([destination, size](CachedBlockReader& home) { home.ReadBytesAcrossBlocks(destination, size); });
    }
    // Hands peek the next size bytes when they all lie in the locked block
    // and returns true; the cursor does not move. Otherwise false.
    template <class Peek>
    [[gnu::always_inline]] bool PeekInBlock(size_t size, Peek&& peek) const
    {
        if (m_Offset + size > m_Length) [[unlikely]]
            return false;
        peek(m_Block + m_Offset);
        return true;
    }
    // Hands consume the next size bytes when they all lie in the locked
    // block, then moves the cursor past them; otherwise false, and nothing
    // moved. The cursor is stored after consume has written its copies, so
    // the next read finds it in a register instead of reloading it past
    // stores that may alias it. size is a 32-bit count of small elements at
    // most: offset + size cannot overflow.
    template <class Consume>
    [[gnu::always_inline]] bool TakeInBlock(size_t size, Consume&& consume)
    {
        const size_t end = m_Offset + size;
        if (end > m_Length) [[unlikely]]
            return false;
        consume(m_Block + m_Offset);
        m_Offset = end;
        return true;
    }
    void Skip(size_t count)
    {
        if (m_Offset <= m_Length && count <= m_Length - m_Offset)
            m_Offset += count;
        else
            OnHome([count](CachedBlockReader& home) { home.SkipAcrossBlocks(count); });
    }
    // Up to the next multiple of 4 of the stream position (blocks start at
    // multiples of 4); the skipped bytes are not examined. A read out of
    // bounds stays where it is: its offset is 0 (StopHere).
    [[gnu::always_inline]] void Align() { m_Offset = (m_Offset + 3) & ~size_t(3); }

    // Reads at an absolute position and leaves the cursor after the value;
    // the value keeps the stream's byte order.
    template <class T>
    void ReadAt(T& value, size_t position)
    {
        if (position >= m_BlockStart && position >= m_WindowStart)
        {
            const size_t offset = position - m_BlockStart;
            if (offset <= m_Length && sizeof(T) <= m_Length - offset)
            {
                std::memcpy(&value, m_Block + offset, sizeof(T));
                m_Offset = offset + sizeof(T);
                return;
            }
        }
        // Through a local: value's address must not reach an out-of-line call.
        T read;
        OnHome([position, &read](CachedBlockReader& home) { home.ReadRange(position, &read, sizeof(T)); });
        value = read;
    }
    void ReadByteAt(uint8_t& value, size_t position) { ReadAt(value, position); }
    void ReadSInt8At(int8_t& value, size_t position) { ReadAt(value, position); }
    void ReadBoolAt(bool& value, size_t position)
    {
        uint8_t byte = 0;
        ReadAt(byte, position);
        value = byte != 0;
    }
    void ReadUInt16At(uint16_t& value, size_t position) { ReadAt(value, position); }
    void ReadSInt16At(int16_t& value, size_t position) { ReadAt(value, position); }
    void ReadInt32At(int32_t& value, size_t position) { ReadAt(value, position); }
    void ReadUInt32At(uint32_t& value, size_t position) { ReadAt(value, position); }
    void ReadFloatAt(float& value, size_t position) { ReadAt(value, position); }
    void ReadInt64At(uint64_t& value, size_t position) { ReadAt(value, position); }
    void ReadSInt64At(int64_t& value, size_t position) { ReadAt(value, position); }
    void ReadDoubleAt(double& value, size_t position) { ReadAt(value, position); }

    // Ends the read here: reports the corrupted file, sets the sticky flag
    // and zero-fills from now on. For callers that find the data unusable.
    [[gnu::always_inline]] void MarkCorrupted()
    {
        OnHome([](CachedBlockReader& home) { home.MarkCorruptedHere(); });
    }

    // Runs slowPath on the home reader (this reader itself, unless it is a
    // cursor copy) and returns what it returns.
    template <class SlowPath>
    [[gnu::always_inline]] std::invoke_result_t<SlowPath&, CachedBlockReader&> OnHome(SlowPath&& slowPath)
    {
        CachedBlockReader& home = *m_Home;
        home.m_Offset = m_Offset;
        if constexpr (std::is_void_v<std::invoke_result_t<SlowPath&, CachedBlockReader&>>)
        {
            slowPath(home);
            TakeCursorOf(home);
        }
        else
        {
            auto result = slowPath(home);
            TakeCursorOf(home);
            return result;
        }
    }

private:
    // What the slow paths change and the inline paths read; the window and
    // the stream stay as they were for the whole object.
    [[gnu::always_inline]] void TakeCursorOf(const CachedBlockReader& home)
    {
        m_Block = home.m_Block;
        m_Offset = home.m_Offset;
        m_Length = home.m_Length;
        m_BlockStart = home.m_BlockStart;
        m_OutOfBounds = home.m_OutOfBounds;
    }
    // The slow paths, run on the home reader.
    void SeekHere(size_t position);
    // The bytes do not all lie in the locked block.
    void ReadBytesAcrossBlocks(void* destination, size_t size);
    // A value that does not fit before the end of the locked block.
    template <class T>
    [[gnu::noinline]] T ReadValueAcrossBlocks()
    {
        T value;
        ReadRange(GetPosition(), &value, sizeof(T));
        return value;
    }
    void SkipAcrossBlocks(size_t count);
    void MarkCorruptedHere();
    // Sets the sticky out-of-bounds flag; nothing is read from then on and
    // the position stays. No more block moves may follow.
    void StopHere();

    void StartResident(CacheReaderBase& cacher, const CacheReaderShape& shape, size_t windowStart, size_t windowEnd)
    {
        m_Cacher = &cacher;
        m_BlockSize = shape.blockSize;
        m_BlockIndex = -1;
        m_Block = shape.resident;
        m_BlockStart = 0;
        m_Offset = windowStart;
        m_Length = windowEnd;
        m_WindowStart = windowStart;
        m_WindowEnd = windowEnd;
        m_FileLength = shape.fileLength;
        m_OutOfBounds = false;
        m_Resident = true;
    }
    // Every other window: bounds checked and reported one by one.
    void InitReadChecked(CacheReaderBase& cacher, const CacheReaderShape& shape, size_t position, size_t size);
    void UnlockBlock();
    // Copies [position, position + size) and leaves the cursor after it, or
    // reports, flags and zero-fills.
    void ReadRange(size_t position, void* destination, size_t size);
    bool CheckBounds(size_t position, size_t size);
    bool CopyFromBlocks(size_t position, void* destination, size_t size);
    void FailRead(size_t position, void* destination, size_t size);
    void ReportCorruption() const;
    void MoveTo(size_t position);
    void LockBlock(size_t block);

    const uint8_t* m_Block = nullptr;
    size_t m_Offset = 0;  // cursor, relative to m_BlockStart; may pass m_Length after a direct read
    size_t m_Length = 0;  // readable bytes of the locked block, clipped to the window
    CachedBlockReader* m_Home = this;
    CacheReaderBase* m_Cacher = nullptr;
    int64_t m_BlockIndex = -1;
    size_t m_BlockStart = 0;
    size_t m_BlockSize = 0;
    size_t m_WindowStart = 0;
    size_t m_WindowEnd = 0;
    size_t m_FileLength = 0;  // taken once per read: a stream's length does not change while it is read
    bool m_Resident = false;
    bool m_OutOfBounds = false;
};
