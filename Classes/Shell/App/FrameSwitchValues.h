// The values of the shell's switches as text: colours, sizes, size lists,
// frame numbers and their lists, capture file names, seeds and preferences. The switch check and the readers of the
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
// "N[,N...]" of frame numbers; every entry must parse. Ascending, each once.
bool ParseSwitchFrameList(const std::string& text, std::vector<int>& frames);
// The mark a capture file name carries where the frame's number goes.
constexpr char kCaptureFrameMark[] = "%d";
// Whether a capture file name fits that many frames: a name with more than
// one mark never does, several frames need one mark, one frame takes a
// plain name too.
bool CaptureNameFits(const std::string& name, size_t frameCount);
// The name with its mark, if any, replaced by the frame's number.
std::string CaptureNameForFrame(const std::string& name, int frame);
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
