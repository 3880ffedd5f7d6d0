/*
 * Keeps a device's per-frame counters, its screen memory figure and its frame time. BeginFrame
 * stamps the start and EndFrame adds the time elapsed since, so the two work as a pair;
 * SetScreenParams ends by recomputing screenBytes.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <algorithm>

#include "Platform/Host/MonotonicClock.h"

GfxDeviceStats::GfxDeviceStats() { ComputeScreenBytes(); }

void GfxDeviceStats::SetScreenParams(int width, int height, int backBpp, int frontBpp, int depthBpp,
                                     int antiAliasingSamples)
{
    screenWidth = width;
    screenHeight = height;
    if (backBpp >= 0)
        backBytesPerPixel = backBpp;
    if (frontBpp >= 0)
        frontBytesPerPixel = frontBpp;
    if (depthBpp >= 0)
        depthBytesPerPixel = depthBpp;
    if (antiAliasingSamples >= 0)
        antiAliasing = antiAliasingSamples;
    ComputeScreenBytes();
}

void GfxDeviceStats::ComputeScreenBytes()
{
    // Back and depth buffers count once per sample, the front buffer once, and zero samples count
    // as one. The defaults give 64 * 64 * (4 + 1 * 8) = 49152 bytes.
    const int samples = std::max(antiAliasing, 1);
    screenBytes = screenWidth * screenHeight * (frontBytesPerPixel + samples * (backBytesPerPixel + depthBytesPerPixel));
}

void GfxDeviceStats::Reset() { counters = FrameCounters(); }

void GfxDeviceStats::ResetClientCounters()
{
    counters.shadowCasters = 0;
    counters.reservedTime = 0;
    counters.cameraTicks = 0;
    accumulatedFrameTime = 0.0f;
}

void GfxDeviceStats::BeginFrame()
{
    inFrame = true;
    frameStartTime = GetTimeSinceStartup();
}

void GfxDeviceStats::EndFrame()
{
    inFrame = false;
    // Adds to the time of earlier frames until ResetClientCounters zeroes it.
    accumulatedFrameTime = static_cast<float>(accumulatedFrameTime + (GetTimeSinceStartup() - frameStartTime));
}

void GfxDeviceStats::CopyFrom(const GfxDeviceStats& other)
{
    counters = other.counters;
    accumulatedFrameTime = other.accumulatedFrameTime;
    clientFrameTime = other.clientFrameTime;
}
