// The values of the shell's switches as text: colours, sizes, size lists,
// frame numbers, seeds and preferences. The switch check and the readers of the
// switches parse them the same way.
#pragma once

#include <cstdint>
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

struct SwitchPref
{
    std::string key;
    int32_t value = 0;
};

// Decimal digits alone, from 0 to 4294967295.
bool ParseSwitchSeed(const std::string& text, uint32_t& seed);
// "<key>=<integer>": a key of one character or more before the first "=",
// then an optional "-" and decimal digits within 32 bits.
bool ParseSwitchPref(const std::string& text, SwitchPref& pref);
