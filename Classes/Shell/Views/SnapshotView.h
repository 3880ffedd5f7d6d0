// The snapshot that covers the rendering view while the application is not
// active: a copy of the last presented frame, kept as an image.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/Shell/Views/ShellView.h"

struct SnapshotView : ShellView
{
    int pixelWidth = 0;
    int pixelHeight = 0;
    // Bottom row first, as read back.
    std::vector<uint8_t> rgba;
};

// Reads the main display's screen (its system framebuffer) into `pixels`;
// false when there is no OpenGL ES screen to read.
bool ReadMainDisplayScreen(std::vector<uint8_t>& pixels, int& width, int& height);
// A snapshot of the main display's screen sized as `view`; null when the screen cannot be read.
std::unique_ptr<SnapshotView> SnapshotMainDisplay(const ShellView& view);
