// Tells a transfer that has stalled from one that is slow: the clock starts
// with the transfer and restarts whenever a byte moves either way, so only
// a stretch without any byte counts against the limit.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class TransferStallWatch
{
public:
    explicit TransferStallWatch(std::chrono::milliseconds limit);

    // Bytes arrived outside the counted totals (header lines).
    void NoteActivity();
    // Whether the transfer has stalled, given the body bytes moved so far.
    bool Stalled(int64_t downloaded, int64_t uploaded);
    // The error of a stalled transfer, naming the limit.
    std::string StallError() const;

private:
    std::chrono::milliseconds m_Limit;
    std::chrono::steady_clock::time_point m_LastActivity;
    int64_t m_Downloaded = 0;
    int64_t m_Uploaded = 0;
};
