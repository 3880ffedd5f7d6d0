// Fuzz target: composite formatting (MoxelString.Format) on any format text,
// over an integer, a float, a double, a string and a character. A format
// either prints or raises System.FormatException, nothing else; the same
// format prints the same text; an ASCII format without braces prints as
// itself (no byte of it is replaced); and no item prints more than its
// alignment and its argument's longest text allow. The selector picks the
// integer's value.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScripting.h"
#include "Managed/Engine/MoxelString.h"
#include "Platform/ScriptRuntime/Exception.h"

namespace
{
using MoxelEngine::MoxelString;

// The widest alignment an item takes, and more than any argument here prints
// in any format ("F99" of the largest double).
constexpr size_t kWidestAlignment = 1000000;
constexpr size_t kLongestArgumentText = 410;

constexpr int32_t kIntegers[] = {0, -1, 7, INT32_MIN, INT32_MAX};

struct Formatted
{
    bool raised = false;
    std::string text;
};

Formatted Format(const std::string& format, int32_t integer)
{
    Formatted result;
    ostrac::Ref<ostrac::Exception> raised;
    const ostrac::Ref<ostrac::String> text = ostrac::CallScript(
        [&] {
            return MoxelString::Format(format.c_str(), integer, 0.1f, -12345.678901234, ostrac::String::Create("Floor"),
                                       char16_t{u'\u00e9'});
        },
        &raised);
    if (raised)
    {
        FuzzCheck(raised->GetClass() == ostrac::ClassOf<ostrac::FormatException>() && text.Get() == nullptr);
        result.raised = true;
        return result;
    }
    FuzzCheck(text.Get() != nullptr);
    const ostrac::Utf8String utf8 = ostrac::StringToUtf8(text.Get());
    result.text.assign(utf8.data(), utf8.size());
    return result;
}
}  // namespace

void FuzzSetUp() { StartFuzzScripting(); }

void FuzzOneInput(const FuzzInput& input)
{
    const std::string format(reinterpret_cast<const char*>(input.bytes), input.size);
    // Formats from scripts are text: no zero bytes, and UTF-8 here.
    if (format.find('\0') != std::string::npos)
        return;
    const int32_t integer = kIntegers[input.selector % std::size(kIntegers)];

    const Formatted formatted = Format(format, integer);
    const Formatted again = Format(format, integer);
    FuzzCheck(again.raised == formatted.raised && again.text == formatted.text);
    if (formatted.raised)
        return;
    const bool ascii = std::all_of(format.begin(), format.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii && format.find_first_of("{}") == std::string::npos)
        FuzzCheck(formatted.text == format);
    // A byte that is no UTF-8 prints as U+FFFD, three bytes; each item takes
    // at least three bytes of the format ("{0}").
    FuzzCheck(formatted.text.size() <=
              3 * format.size() + (format.size() / 3) * (kWidestAlignment + kLongestArgumentText));
}
