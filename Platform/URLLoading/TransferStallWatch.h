// Tells a transfer that has stalled from one that is slow: the clock starts
// with the transfer and restarts whenever enough bytes have moved either
// way, so only a stretch without progress counts against the limit. A
// trickle (a byte now and then, as a server holding a request open sends)
// is no progress: fewer than kProgressBytes in a whole limit is a stall.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

class TransferStallWatch
{
public:
    // Bytes that restart the clock; no real answer arrives slower than this
    // many bytes per stall limit.
    static constexpr int64_t kProgressBytes = 64;

    explicit TransferStallWatch(std::chrono::milliseconds limit);

    // Bytes arrived outside the counted totals (header lines).
    void NoteActivity(size_t bytes);
    // Whether the transfer has stalled, given the body bytes moved so far.
    bool Stalled(int64_t downloaded, int64_t uploaded);
    // The error of a stalled transfer, naming the limit.
    std::string StallError() const;

private:
    bool Progressed();

    std::chrono::milliseconds m_Limit;
    std::chrono::steady_clock::time_point m_LastProgress;
    int64_t m_Moved = 0;
    int64_t m_HeaderBytes = 0;
    int64_t m_MovedAtLastProgress = 0;
};
