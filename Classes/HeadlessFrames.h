// What a headless run does with its frames beyond the player loop, from the
// command line: "-clear-color r,g,b[,a]" (0 to 1) clears the screen at the
// start of every frame; "-capture-png <file>" writes frame "-capture-frame N"
// (0 when absent) as a PNG.
#pragma once

#include <string>

struct HeadlessFrameRequest
{
    bool clear = false;
    float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int captureFrame = 0;
    std::string capturePath;
};

// Switches that do not parse are logged and left out.
HeadlessFrameRequest ReadHeadlessFrameRequest();
// Before the player loop of a frame.
void BeginHeadlessFrame(const HeadlessFrameRequest& request);
// After the player loop of frame `frame`; false when a requested capture failed.
bool EndHeadlessFrame(const HeadlessFrameRequest& request, int frame);
