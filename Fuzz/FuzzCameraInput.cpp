// Fuzz target: what cameras hand in from outside. Selector bit 0 picks the
// camera configuration (JSON) or a YUYV frame from a driver; the other bits
// pick the frame's width and row length against the bytes given. A refused
// configuration leaves the cameras as they were; an accepted frame has
// exactly its pixels.
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/Capture/AVCaptureDevice.h"
#include "Platform/Capture/SyntheticCaptureDevice.h"

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    if ((input.selector & 1) == 0)
    {
        std::vector<SyntheticCameraConfig> cameras(1);
        std::string error;
        const std::string text(reinterpret_cast<const char*>(input.bytes), input.size);
        if (!ParseSyntheticCameras(text, cameras, error))
            FuzzCheck(cameras.size() == 1 && !error.empty());
        for (const SyntheticCameraConfig& camera : cameras)
            for (const CaptureFrameRateRange& range : camera.frameRateRanges)
                FuzzCheck(range.minFrameRate > 0.0 && range.minFrameRate <= range.maxFrameRate);
        return;
    }
    const uint32_t width = 1u + ((input.selector >> 1) & 0x0F);
    const size_t rowBytes = width * 2u + ((input.selector >> 5) & 0x03);
    const uint32_t height = static_cast<uint32_t>(input.size / rowBytes);
    CaptureFrame frame;
    if (ConvertYUYVToBGRA(input.bytes, input.size, rowBytes, width, height, frame))
        FuzzCheck(frame.bgra.size() == static_cast<size_t>(width) * height * 4 && frame.rowBytes == width * 4u);
}
