/*
 * Compares a running byte total with the total at the last restart of the clock, and restarts the
 * clock once the two are kProgressBytes apart. Header bytes are added up here, while body counts
 * come in as totals.
 */
#include "Platform/URLLoading/TransferStallWatch.h"

#include <cstdio>

TransferStallWatch::TransferStallWatch(std::chrono::milliseconds limit)
    : m_Limit(limit), m_LastProgress(std::chrono::steady_clock::now())
{}

bool TransferStallWatch::Progressed()
{
    // With the last restart at 100 bytes, 163 is still a trickle and 164 restarts the clock.
    if (m_Moved - m_MovedAtLastProgress < kProgressBytes)
        return false;
    m_MovedAtLastProgress = m_Moved;
    m_LastProgress = std::chrono::steady_clock::now();
    return true;
}

void TransferStallWatch::NoteActivity(size_t bytes)
{
    m_HeaderBytes += static_cast<int64_t>(bytes);
    m_Moved += static_cast<int64_t>(bytes);
    Progressed();
}

bool TransferStallWatch::Stalled(int64_t downloaded, int64_t uploaded)
{
    m_Moved = m_HeaderBytes + downloaded + uploaded;
    if (Progressed())
        return false;
    return std::chrono::steady_clock::now() - m_LastProgress >= m_Limit;
}

std::string TransferStallWatch::StallError() const
{
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%g", std::chrono::duration<double>(m_Limit).count());
    return std::string("The transfer stalled: no data moved for ") + seconds + " seconds";
}
