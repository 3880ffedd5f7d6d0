// The values of the shell's frame switches as text: colours, sizes, size
// lists and frame numbers. The switch check and the readers of the
// switches parse them the same way.
#pragma once

#include <string>
#include <vector>

struct SwitchSize
{
    int width = 0;
    int height = 0;
};

// The largest side a size switch takes and the most samples "-msaa" takes.
constexpr int kLargestSwitchSide = 16384;
constexpr int kMostSwitchSamples = 4;

// "r,g,b" or "r,g,b,a", each from 0 to 1; alpha 1 when absent.
bool ParseSwitchColor(const std::string& text, float color[4]);
// "WxH", each side from 1 to kLargestSwitchSide.
bool ParseSwitchSize(const std::string& text, SwitchSize& size);
// "WxH[,WxH...]"; every entry must parse.
bool ParseSwitchSizeList(const std::string& text, std::vector<SwitchSize>& sizes);
// A decimal number from 0 to 1,000,000,000.
bool ParseSwitchFrameNumber(const std::string& text, int& frame);
// A sample count from 0 to kMostSwitchSamples.
bool ParseSwitchSamples(const std::string& text, int& samples);
