// Fuzz target: the value parsers of the shell's frame switches on any text
// a command line can hold. What a parser accepts lies in the switch's range,
// and the value written back in its plain form parses to the same value; a
// refused text leaves the output as it was. The selector picks the parser.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/Shell/App/FrameSwitchValues.h"
#include "Fuzz/FuzzHarness.h"

namespace
{
std::string WriteSize(const SwitchSize& size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

bool SizeInRange(const SwitchSize& size)
{
    return size.width >= 1 && size.height >= 1 && size.width <= kLargestSwitchSide && size.height <= kLargestSwitchSide;
}

bool SameSize(const SwitchSize& a, const SwitchSize& b) { return a.width == b.width && a.height == b.height; }

void CheckColor(const std::string& text)
{
    float color[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    if (!ParseSwitchColor(text, color))
    {
        for (float channel : color)
            FuzzCheck(channel == -1.0f);
        return;
    }
    for (float channel : color)
        FuzzCheck(channel >= 0.0f && channel <= 1.0f);
    // Nine significant digits name every float exactly.
    char written[128];
    std::snprintf(written, sizeof(written), "%.9g,%.9g,%.9g,%.9g", color[0], color[1], color[2], color[3]);
    float again[4] = {};
    FuzzCheck(ParseSwitchColor(written, again) && std::memcmp(again, color, sizeof(color)) == 0);
}

void CheckSize(const std::string& text)
{
    SwitchSize size{-1, -1};
    if (!ParseSwitchSize(text, size))
    {
        FuzzCheck(size.width == -1 && size.height == -1);
        return;
    }
    FuzzCheck(SizeInRange(size));
    SwitchSize again;
    FuzzCheck(ParseSwitchSize(WriteSize(size), again) && SameSize(again, size));
}

void CheckSizeList(const std::string& text)
{
    std::vector<SwitchSize> sizes(1, SwitchSize{-1, -1});
    if (!ParseSwitchSizeList(text, sizes))
    {
        FuzzCheck(sizes.size() == 1 && sizes[0].width == -1);
        return;
    }
    FuzzCheck(!sizes.empty());
    std::string written;
    for (const SwitchSize& size : sizes)
    {
        FuzzCheck(SizeInRange(size));
        written += (written.empty() ? "" : ",") + WriteSize(size);
    }
    std::vector<SwitchSize> again;
    FuzzCheck(ParseSwitchSizeList(written, again) && again.size() == sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i)
        FuzzCheck(SameSize(again[i], sizes[i]));
}

// The frame number and the sample count: the same rules, different ceilings.
void CheckCount(const std::string& text, bool (*parse)(const std::string&, int&), int most)
{
    int value = -1;
    if (!parse(text, value))
    {
        FuzzCheck(value == -1);
        return;
    }
    FuzzCheck(value >= 0 && value <= most);
    int again = -1;
    FuzzCheck(parse(std::to_string(value), again) && again == value);
}
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    const std::string text(reinterpret_cast<const char*>(input.bytes), input.size);
    // An argument of a command line ends at its first zero byte.
    if (text.find('\0') != std::string::npos)
        return;
    switch (input.selector % 5)
    {
    case 0:
        CheckColor(text);
        break;
    case 1:
        CheckSize(text);
        break;
    case 2:
        CheckSizeList(text);
        break;
    case 3:
        CheckCount(text, ParseSwitchFrameNumber, 1000000000);
        break;
    default:
        CheckCount(text, ParseSwitchSamples, kMostSwitchSamples);
        break;
    }
}
