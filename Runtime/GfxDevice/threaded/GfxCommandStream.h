// GfxCommandStream: how the device client writes commands and the worker
// reads them. Every item sits at a multiple of 4 and takes a multiple of 4
// bytes; items holding addresses or 64-bit values start at a multiple of 8.
// A data block longer than half the ring travels streamed in pieces, any
// other inline, padded to 4.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "Runtime/GfxDevice/threaded/GfxCommands.h"
#include "Runtime/Threading/CommandStreamBuffer.h"

constexpr uint32_t GfxStreamPadded(uint64_t size) { return static_cast<uint32_t>((size + 3u) & ~3ull); }

// True when a block of `size` bytes crosses this stream in pieces.
inline bool IsStreamedBlock(const CommandStreamBuffer& stream, uint64_t size)
{
    return size > stream.GetHalfBufferSize();
}

class GfxCommandWriter
{
public:
    explicit GfxCommandWriter(CommandStreamBuffer& stream) : m_Stream(stream) {}

    void Command(GfxCommand command) { Value(static_cast<uint32_t>(command)); }

    template <class T>
    void Value(const T& value, uint32_t alignment = 4)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof(T), alignment);
    }
    // An address, at a multiple of 8.
    void Address(const void* address) { Value(reinterpret_cast<uint64_t>(address), 8); }

    // The bytes at the current position (or the alignment), padded with zeros.
    void Bytes(const void* data, uint32_t size, uint32_t alignment = 4)
    {
        const uint32_t padded = GfxStreamPadded(size);
        auto* target = static_cast<uint8_t*>(m_Stream.GetWriteDataPointer(padded, alignment));
        if (target == nullptr)
            return;
        std::memcpy(target, data, size);
        std::memset(target + size, 0, padded - size);
    }

    // A block inline or streamed, as IsStreamedBlock decides.
    void DataBlock(const void* data, uint32_t size)
    {
        if (IsStreamedBlock(m_Stream, size))
            m_Stream.WriteStreamingData(data, size, 4, kGfxStreamPieceSize);
        else if (size != 0)
            Bytes(data, size);
    }
    void Streamed(const void* data, uint32_t size) { m_Stream.WriteStreamingData(data, size, 4, kGfxStreamPieceSize); }

    void Submit() { m_Stream.SubmitWrites(); }
    CommandStreamBuffer& GetStream() { return m_Stream; }

private:
    CommandStreamBuffer& m_Stream;
};

class GfxCommandReader
{
public:
    explicit GfxCommandReader(CommandStreamBuffer& stream) : m_Stream(stream) {}

    template <class T>
    T Value(uint32_t alignment = 4)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        if (const void* source = m_Stream.GetReadDataPointer(GfxStreamPadded(sizeof(T)), alignment))
            std::memcpy(&value, source, sizeof(T));
        return value;
    }
    template <class T>
    T* Address()
    {
        return reinterpret_cast<T*>(Value<uint64_t>(8));
    }
    // The bytes in place; valid until the next Release.
    const void* Bytes(uint32_t size) { return m_Stream.GetReadDataPointer(GfxStreamPadded(size), 4); }

    // A block as DataBlock wrote it: in place, or gathered into `gathered`.
    const void* DataBlock(uint32_t size, std::vector<uint8_t>& gathered)
    {
        if (!IsStreamedBlock(m_Stream, size))
            return size != 0 ? Bytes(size) : nullptr;
        gathered.resize(size);
        return m_Stream.ReadStreamingData(gathered.data(), size, 4, kGfxStreamPieceSize) ? gathered.data() : nullptr;
    }
    bool Streamed(void* destination, uint32_t size)
    {
        return m_Stream.ReadStreamingData(destination, size, 4, kGfxStreamPieceSize);
    }

    void Release() { m_Stream.ReleaseReads(); }
    CommandStreamBuffer& GetStream() { return m_Stream; }

private:
    CommandStreamBuffer& m_Stream;
};
