// Parsing the text values of the shell's switches.
#include "Classes/Shell/App/FrameSwitchValues.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace
{
// This limit keeps every accepted frame number within a 32-bit int, so the later cast loses
// nothing.
constexpr long kLargestFrameNumber = 1000000000L;
// This value, and the preference limit plus one, need a long of 64 bits.
constexpr long kLargestSeed = 4294967295L;
// A preference is a 32-bit integer: one more below zero than above.
constexpr long kLargestPreference = 2147483647L;

// Digits alone make the whole text: no blank, sign or other character.
bool ParseDigits(std::string_view text, long largest, long& value)
{
    // The number parser accepts a leading minus by itself, so the first character is checked here.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // A value too large for long sets the error, and "12a" stops before the end. The output may
    // already be written when false is returned, so callers pass a local variable.
    return error == std::errc() && stop == end && value <= largest;
}

// Every comma-separated entry of the text, each parsed by `parse`.
template <class Entry, class Parse>
bool ParseCommaList(const std::string& text, std::vector<Entry>& entries, Parse parse)
{
    std::vector<Entry> parsed;
    size_t start = 0;
    // Equality is allowed so that the empty entry after a trailing comma is parsed too: "1,"
    // reaches start 2 with size 2, and the empty text is refused by the entry parsers used here.
    // An empty list fails the same way.
    while (start <= text.size())
    {
        // When no comma is left, the search result is cut to the text's size. For "10,20" the
        // entries end at 2 and 5, and start then becomes 6, which ends the loop.
        const size_t end = std::min(text.find(',', start), text.size());
        Entry entry{};
        if (!parse(text.substr(start, end - start), entry))
            return false;
        parsed.push_back(entry);
        start = end + 1;
    }
    // The caller's list changes only once every entry has parsed, so a default survives a bad
    // value.
    entries = parsed;
    return true;
}

size_t CountCaptureFrameMarks(const std::string& name)
{
    size_t marks = 0;
    for (size_t at = name.find(kCaptureFrameMark); at != std::string::npos; at = name.find(kCaptureFrameMark, at + 1))
        ++marks;
    return marks;
}
}  // namespace

bool ParseSwitchColor(const std::string& text, float color[4])
{
    float parsed[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int consumed = 0;
    // The consumed length is stored after the third number and again after the fourth. "1,0,0"
    // gives three numbers and length 5, which fits, while "1,0,0," also stops at 5 but has size 6
    // and is refused.
    const int count = std::sscanf(text.c_str(), "%f,%f,%f%n,%f%n", &parsed[0], &parsed[1], &parsed[2], &consumed,
                                  &parsed[3], &consumed);
    if (count < 3 || static_cast<size_t>(consumed) != text.size())
        return false;
    for (int i = 0; i < 4; ++i)
    {
        // The test is written as a negated range so that a NaN, which fails every comparison, is
        // refused as well.
        if (!(parsed[i] >= 0.0f && parsed[i] <= 1.0f))
            return false;
    }
    std::copy(parsed, parsed + 4, color);
    return true;
}

bool ParseSwitchSize(const std::string& text, SwitchSize& size)
{
    const size_t by = text.find('x');
    long width = 0;
    long height = 0;
    // The text splits at the first "x", so a second one lands in the height and fails as a
    // non-digit. Zero passes the digit parser and needs its own check.
    if (by == std::string::npos || !ParseDigits(std::string_view(text).substr(0, by), kLargestSwitchSide, width) ||
        !ParseDigits(std::string_view(text).substr(by + 1), kLargestSwitchSide, height) || width == 0 || height == 0)
        return false;
    size = SwitchSize{static_cast<int>(width), static_cast<int>(height)};
    return true;
}

bool ParseSwitchSizeList(const std::string& text, std::vector<SwitchSize>& sizes)
{
    return ParseCommaList(text, sizes, &ParseSwitchSize);
}

bool ParseSwitchFrameNumber(const std::string& text, int& frame)
{
    long value = 0;
    if (!ParseDigits(text, kLargestFrameNumber, value))
        return false;
    frame = static_cast<int>(value);
    return true;
}

bool ParseSwitchFrameList(const std::string& text, std::vector<int>& frames)
{
    std::vector<int> parsed;
    if (!ParseCommaList(text, parsed, &ParseSwitchFrameNumber))
        return false;
    // Sorting must come first because only neighbouring duplicates are removed: "5,1,5" becomes
    // 1,5,5 and then 1,5. EndHeadlessFrame walks the list with a single index, and a repeated or
    // out-of-order number would hold it up for good.
    std::sort(parsed.begin(), parsed.end());
    parsed.erase(std::unique(parsed.begin(), parsed.end()), parsed.end());
    frames = parsed;
    return true;
}

bool CaptureNameFits(const std::string& name, size_t frameCount)
{
    const size_t marks = CountCaptureFrameMarks(name);
    // Without a mark, several frames would all be written to the same file, each replacing the one
    // before.
    return marks == 1 || (marks == 0 && frameCount <= 1);
}

std::string CaptureNameForFrame(const std::string& name, int frame)
{
    // Replaced as text: the name is never a format string.
    const size_t at = name.find(kCaptureFrameMark);
    if (at == std::string::npos)
        return name;
    // Only the first mark is replaced, so "shot%d.png" and frame 12 give "shot12.png".
    return name.substr(0, at) + std::to_string(frame) + name.substr(at + std::strlen(kCaptureFrameMark));
}

bool ParseSwitchSamples(const std::string& text, int& samples)
{
    int parsed = 0;
    if (!ParseSwitchFrameNumber(text, parsed) || parsed > kMostSwitchSamples)
        return false;
    samples = parsed;
    return true;
}

bool ParseSwitchSeed(const std::string& text, uint32_t& seed)
{
    long value = 0;
    if (!ParseDigits(text, kLargestSeed, value))
        return false;
    seed = static_cast<uint32_t>(value);
    return true;
}

bool ParseSwitchPref(const std::string& text, SwitchPref& pref)
{
    const size_t equals = text.find('=');
    // The key ends at the first "=", so "a=b=3" leaves "b=3" as the number and is refused later.
    if (equals == std::string::npos || equals == 0)
        return false;
    std::string_view digits = std::string_view(text).substr(equals + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative)
        digits.remove_prefix(1);
    long magnitude = 0;
    // The limit is one higher for negative numbers, so -2147483648 passes and 2147483648 does not.
    // A second minus is refused by the digit parser.
    if (!ParseDigits(digits, negative ? kLargestPreference + 1 : kLargestPreference, magnitude))
        return false;
    pref.key = text.substr(0, equals);
    // The sign is applied in the wider type before narrowing, because the magnitude 2147483648
    // does not fit in 32 bits.
    pref.value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}
