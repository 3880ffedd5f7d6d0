// The rendering size that the player's target-resolution setting asks for,
// from the main display's screen size and the device generation.
#pragma once

// Codes of the target-resolution setting with their own rule; any other
// code renders at the screen size.
enum TargetResolution
{
    kTargetResolutionAutoPerformance = 3,
    kTargetResolutionAutoQuality = 4,
    kTargetResolution320x480 = 5,
    kTargetResolution640x960 = 6,
    kTargetResolution768x1024 = 7,
};

// The size for a code on a screen: scaled codes truncate each product of
// the screen size with a float factor toward zero; fixed sizes ignore the screen.
void ComputeTargetRenderingSize(int resolutionCode, int generation, int screenWidth, int screenHeight, int* width,
                                int* height);

// The size for the player setting, the device's generation and the main
// display's screen size.
void MoxelGetTargetRenderingSize(int* width, int* height);
