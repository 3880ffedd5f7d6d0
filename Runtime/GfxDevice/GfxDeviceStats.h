// GfxDeviceStats: what a device counts per frame (draws, batches, pass set-ups,
// target switches, uploads), the screen's memory and the frame's time. The
// player loop resets it each frame; the shell receives a copy at present.
#pragma once

#include <cstdint>

struct GfxDeviceStats
{
    // {draws, objects or primitives, primitives, vertices} as each writer counts them.
    struct Counters
    {
        int32_t calls = 0;
        int32_t objects = 0;
        int32_t primitives = 0;
        int32_t vertices = 0;
    };

    static constexpr int kDefaultScreenSize = 64;
    static constexpr int kDefaultBytesPerPixel = 4;
    static constexpr int kExtraCounterBytes = 64;

    GfxDeviceStats();
    virtual ~GfxDeviceStats() = default;
    GfxDeviceStats(const GfxDeviceStats&) = default;
    GfxDeviceStats& operator=(const GfxDeviceStats&) = default;

    // A negative bytes-per-pixel or sample count keeps the previous value.
    virtual void SetScreenParams(int width, int height, int backBpp, int frontBpp, int depthBpp, int antiAliasing);
    virtual void Reserved() {}

    // Clears the counters; the screen, the times and the in-frame flag stay.
    void Reset();
    // What the recording client clears between its own frames.
    void ResetClientCounters();
    void BeginFrame();
    void EndFrame();
    // Everything but the screen parameters, the frame start and the in-frame flag.
    void CopyFrom(const GfxDeviceStats& other);

    // The counters a reset clears and a copy carries, in record order.
    struct FrameCounters
    {
        int32_t renderTargetChanges = 0;
        int32_t vertexBufferUploads = 0;
        int32_t vertexUploadBytes = 0;
        int32_t indexBufferUploads = 0;
        int32_t indexUploadBytes = 0;
        int32_t drawCalls = 0;
        Counters draws;
        Counters dynamicBatches;
        Counters staticBatches;
        int32_t setPassCalls = 0;
        int32_t reportedCounter = 0;
        int64_t dynamicBatchingTicks = 0;
        int64_t reservedTicks = 0;
        int32_t shadowCasters = 0;
        int64_t reservedTime = 0;
        int64_t cameraTicks = 0;
        uint8_t extraCounters[kExtraCounterBytes] = {};
    };
    FrameCounters counters;

    int32_t screenWidth = kDefaultScreenSize;
    int32_t screenHeight = kDefaultScreenSize;
    int32_t frontBytesPerPixel = kDefaultBytesPerPixel;
    int32_t backBytesPerPixel = kDefaultBytesPerPixel;
    int32_t depthBytesPerPixel = kDefaultBytesPerPixel;
    int32_t antiAliasing = 0;
    int32_t screenBytes = 0;
    int64_t renderTextureBytes = 0;

    double frameStartTime = 0.0;
    float accumulatedFrameTime = 0.0f;
    float clientFrameTime = 0.0f;
    bool inFrame = false;

private:
    void ComputeScreenBytes();
};
