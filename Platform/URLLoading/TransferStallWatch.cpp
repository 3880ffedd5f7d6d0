#include "Platform/URLLoading/TransferStallWatch.h"

#include <cstdio>

TransferStallWatch::TransferStallWatch(std::chrono::milliseconds limit)
    : m_Limit(limit), m_LastActivity(std::chrono::steady_clock::now())
{}

void TransferStallWatch::NoteActivity() { m_LastActivity = std::chrono::steady_clock::now(); }

bool TransferStallWatch::Stalled(int64_t downloaded, int64_t uploaded)
{
    const auto now = std::chrono::steady_clock::now();
    if (downloaded != m_Downloaded || uploaded != m_Uploaded)
    {
        m_Downloaded = downloaded;
        m_Uploaded = uploaded;
        m_LastActivity = now;
        return false;
    }
    return now - m_LastActivity >= m_Limit;
}

std::string TransferStallWatch::StallError() const
{
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%g", std::chrono::duration<double>(m_Limit).count());
    return std::string("The transfer stalled: no data moved for ") + seconds + " seconds";
}
