// The body of a download as it arrives: blocks of bounded size, so that no
// arrival ever copies what came before (a frame pumping a large download
// never moves megabytes), joined into one run of bytes only when someone
// reads them. The first block starts small whatever length the server
// announced, and grows with the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DownloadBody
{
public:
    // Arrivals stop copying forward past this block size.
    static constexpr size_t kBlockBytes = size_t{1} << 20;

    // `firstCapacity` (capped at kBlockBytes) is reserved with the first bytes.
    explicit DownloadBody(size_t firstCapacity) : m_FirstCapacity(firstCapacity) {}

    void Append(const uint8_t* bytes, size_t length);
    size_t Size() const { return m_Size; }
    bool HasData() const { return m_HasData; }
    // All bytes received, contiguous; null before the first bytes.
    const uint8_t* Data();

private:
    size_t m_FirstCapacity;
    size_t m_Size = 0;
    bool m_HasData = false;
    // Bytes joined so far, then the blocks that arrived since.
    std::vector<uint8_t> m_Joined;
    std::vector<std::vector<uint8_t>> m_Blocks;
};
