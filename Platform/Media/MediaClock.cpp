/*
 * Supplies playback time in seconds from an atomically swapped source function, or from the steady
 * clock while none is set.
 */
#include "Platform/Media/MediaClock.h"

#include <atomic>
#include <chrono>

namespace
{
std::atomic<MediaTimeSource> g_Source{nullptr};
}

double MediaHostTimeSeconds()
{
    if (MediaTimeSource source = g_Source.load())
        return source();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void SetMediaTimeSource(MediaTimeSource source) { g_Source.store(source); }
