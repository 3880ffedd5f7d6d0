// MoxelGeoStream: the kit's stream over an open engine file. A 4096-byte
// window serves the kit's many small reads (and gathers small writes), so
// each aligned block of the file is fetched at most once while a reader moves
// forward through it. The file is not owned; pending writes reach it when the
// stream is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/GIKit/IGeoStream.h"

class FileAccessor;

class MoxelGeoStream : public Geo::IGeoStream
{
public:
    static constexpr uint64_t kWindowSize = 4096;

    explicit MoxelGeoStream(FileAccessor& file) : m_File(&file) {}
    ~MoxelGeoStream() override;
    MoxelGeoStream(const MoxelGeoStream&) = delete;
    MoxelGeoStream& operator=(const MoxelGeoStream&) = delete;

    // A request whose byte count or end overflows moves nothing, answers 0
    // and clears ok.
    size_t Write(const void* source, size_t size, size_t count) override;
    size_t Read(void* destination, size_t size, size_t count) override;
    uint64_t Tell() override { return m_Position; }
    // Only moves the position; the window is consulted at the next access.
    bool Seek(uint64_t position) override;
    // The end of a file shows as a short read and a cleared ok instead.
    bool IsEof() override { return m_Eof; }
    bool IsOk() override { return m_Ok; }

private:
    // The byte count of size × count items when it and position + n fit.
    bool RequestBytes(size_t size, size_t count, uint64_t& bytes);
    bool InWindow(uint64_t bytes) const;
    bool FlushWindow();

    FileAccessor* m_File;
    bool m_Ok = true;
    bool m_Eof = false;
    uint64_t m_Position = 0;
    uint64_t m_WindowStart = 0;
    // Reading: the valid bytes of the window; writing: the bytes not yet in
    // the file.
    uint64_t m_WindowLength = 0;
    // A window of read bytes is dropped, never written back.
    bool m_WindowHoldsWrites = false;
    unsigned char m_Window[kWindowSize];
};
