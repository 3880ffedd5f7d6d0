// Synthetic cameras from configuration: a moving test pattern, or frames
// from image files read through the engine's checked image loader and
// scaled to the stream's size. A camera may name a device node that must
// open for capture, so a refused node stands for denied access. The
// configuration is set by the program, or read once from the JSON file
// PELLMORA_CAMERAS names:
//   [{"name": "Back Camera", "position": "back", "node": "/dev/null",
//     "frameRateRanges": [[2, 30], [2, 60]], "sizes": [[640, 480]],
//     "images": ["a.png", "b.png"], "lockable": true}]
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Capture/AVCaptureDevice.h"

struct SyntheticCameraConfig
{
    std::string name = "Synthetic Camera";
    int position = AVCaptureDevicePositionBack;
    // Opened for reading and writing when capture opens; empty: nothing to open.
    std::string node;
    std::vector<CaptureFrameRateRange> frameRateRanges = {{2.0, 30.0}};
    // Empty: any size.
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    // Empty: the moving test pattern.
    std::vector<std::string> images;
    bool lockable = true;
};

void SetSyntheticCameras(const std::vector<SyntheticCameraConfig>& cameras);
// The configured cameras (reading PELLMORA_CAMERAS on first use when none were set).
std::vector<SyntheticCameraConfig> GetSyntheticCameras();
// False, with the reason, for text that is not such a list.
bool ParseSyntheticCameras(const std::string& json, std::vector<SyntheticCameraConfig>& cameras, std::string& error);

// The test pattern's pixel (B, G, R, A) at (x, y) of frame n: it moves one pixel right per frame.
void SyntheticPatternPixel(uint32_t x, uint32_t y, uint32_t frame, uint8_t bgra[4]);

class SyntheticCaptureDevice : public AVCaptureDevice
{
public:
    explicit SyntheticCaptureDevice(SyntheticCameraConfig config);
    ~SyntheticCaptureDevice() override;

    std::string localizedName() const override { return m_Config.name; }
    int position() const override { return m_Config.position; }
    bool openInput() override;
    bool activeFormat(CaptureFormat& format) const override;
    bool lockForConfiguration() override { return m_Config.lockable; }
    void unlockForConfiguration() override {}
    bool respondsToActiveVideoMinFrameDuration() const override { return true; }
    bool respondsToActiveVideoMaxFrameDuration() const override { return true; }
    void setActiveVideoMinFrameDuration(double seconds) override { m_MinFrameDuration = seconds; }
    void setActiveVideoMaxFrameDuration(double seconds) override { m_MaxFrameDuration = seconds; }
    double activeVideoMinFrameDuration() const override { return m_MinFrameDuration; }
    double activeVideoMaxFrameDuration() const { return m_MaxFrameDuration; }
    bool supportsSize(uint32_t width, uint32_t height) const override;
    bool startStreaming(uint32_t width, uint32_t height, double frameDuration) override;
    void stopStreaming() override;
    bool readFrame(CaptureFrame& frame, int timeoutMilliseconds) override;

private:
    void MakeFrame(CaptureFrame& frame);

    SyntheticCameraConfig m_Config;
    int m_Node = -1;
    double m_MinFrameDuration = 0.0;
    double m_MaxFrameDuration = 0.0;
    bool m_Streaming = false;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    double m_FrameDuration = 0.0;
    uint32_t m_FrameNumber = 0;
    double m_NextFrameTime = 0.0;
    // Decoded images (RGBA, top row first) with their sizes.
    struct Picture
    {
        int width;
        int height;
        std::vector<uint8_t> rgba;
    };
    std::vector<Picture> m_Pictures;
};
