// Parsing the text values of the frame switches.
#include "Classes/Shell/App/FrameSwitchValues.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr long kLargestFrameNumber = 1000000000L;
}  // namespace

bool ParseSwitchColor(const std::string& text, float color[4])
{
    float parsed[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int consumed = 0;
    const int count = std::sscanf(text.c_str(), "%f,%f,%f%n,%f%n", &parsed[0], &parsed[1], &parsed[2], &consumed,
                                  &parsed[3], &consumed);
    if (count < 3 || static_cast<size_t>(consumed) != text.size())
        return false;
    for (int i = 0; i < 4; ++i)
    {
        if (!(parsed[i] >= 0.0f && parsed[i] <= 1.0f))
            return false;
    }
    std::copy(parsed, parsed + 4, color);
    return true;
}

bool ParseSwitchSize(const std::string& text, SwitchSize& size)
{
    int width = 0;
    int height = 0;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%dx%d%n", &width, &height, &consumed) != 2 ||
        static_cast<size_t>(consumed) != text.size())
        return false;
    if (width <= 0 || height <= 0 || width > kLargestSwitchSide || height > kLargestSwitchSide)
        return false;
    size = SwitchSize{width, height};
    return true;
}

bool ParseSwitchSizeList(const std::string& text, std::vector<SwitchSize>& sizes)
{
    std::vector<SwitchSize> parsed;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = std::min(text.find(',', start), text.size());
        SwitchSize size;
        if (!ParseSwitchSize(text.substr(start, end - start), size))
            return false;
        parsed.push_back(size);
        start = end + 1;
    }
    sizes = parsed;
    return true;
}

bool ParseSwitchFrameNumber(const std::string& text, int& frame)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > kLargestFrameNumber)
        return false;
    frame = static_cast<int>(value);
    return true;
}

bool ParseSwitchSamples(const std::string& text, int& samples)
{
    int parsed = 0;
    if (!ParseSwitchFrameNumber(text, parsed) || parsed > kMostSwitchSamples)
        return false;
    samples = parsed;
    return true;
}
