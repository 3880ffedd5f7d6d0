// The stream through which the GI kit reads and writes its data objects. The
// kit never touches files itself: the engine hands it a stream over its own
// file system. Read and Write count whole items of the given size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Geo
{
class IGeoStream
{
public:
    virtual ~IGeoStream() = default;
    virtual size_t Write(const void* source, size_t size, size_t count) = 0;
    virtual size_t Read(void* destination, size_t size, size_t count) = 0;
    virtual uint64_t Tell() = 0;
    virtual bool Seek(uint64_t position) = 0;
    virtual bool IsEof() = 0;
    // False from the first failed or short operation on.
    virtual bool IsOk() = 0;
};
}  // namespace Geo
