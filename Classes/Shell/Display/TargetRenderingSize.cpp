/*
 * Turns the target-resolution setting into a width and height: a fixed size from a table if the
 * code has one, otherwise the screen size times a factor chosen by code and device generation.
 */
#include "Classes/Shell/Display/TargetRenderingSize.h"

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/Device/DeviceSettings.h"
#include "Classes/Shell/Engine/EngineInterface.h"

namespace
{
struct FixedSize
{
    int code;
    int width;
    int height;
};

constexpr FixedSize kFixedSizes[] = {
    {kTargetResolution320x480, 320, 480},
    {kTargetResolution640x960, 640, 960},
    {kTargetResolution768x1024, 768, 1024},
};

// Codes without a rule get 1.0, which leaves the screen size unchanged; so does the quality code
// on anything but kDeviceGenerationPhone4.
float ScreenFactor(int resolutionCode, int generation)
{
    const bool phone4 = generation == kDeviceGenerationPhone4;
    if (resolutionCode == kTargetResolutionAutoPerformance)
        return phone4 ? 0.6f : 0.75f;
    if (resolutionCode == kTargetResolutionAutoQuality)
        return phone4 ? 0.8f : 1.0f;
    return 1.0f;
}
}  // namespace

void ComputeTargetRenderingSize(int resolutionCode, int generation, int screenWidth, int screenHeight, int* width,
                                int* height)
{
    for (const FixedSize& fixed : kFixedSizes)
    {
        if (fixed.code == resolutionCode)
        {
            *width = fixed.width;
            *height = fixed.height;
            // Returning here keeps a fixed size from being scaled by the factor below.
            return;
        }
    }
    // A 750 x 1334 screen at 0.75 gives 562.5 and 1000.5, stored as 562 x 1000.
    const float factor = ScreenFactor(resolutionCode, generation);
    *width = static_cast<int>(static_cast<float>(screenWidth) * factor);
    *height = static_cast<int>(static_cast<float>(screenHeight) * factor);
}

// Both pointers are written without a test, so neither may be null.
void MoxelGetTargetRenderingSize(int* width, int* height)
{
    int screenWidth = 0;
    int screenHeight = 0;
    GetMainViewSize(&screenWidth, &screenHeight);
    ComputeTargetRenderingSize(EngineTargetResolutionSetting(), MoxelDeviceGeneration(), screenWidth, screenHeight,
                               width, height);
}
