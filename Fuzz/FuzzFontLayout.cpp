// Fuzz target: fonts and text from outside bytes. With the selector's bit 0
// the input is a font file, opened with FreeType and used to lay out a
// fixed text; without it the input is UTF-8 text laid out with DejaVu Sans.
// The other selector bits pick wrapping, truncation, best fit, the anchor
// and the size. Whatever the bytes, a valid layout has whole quads, one
// cursor record per UTF-16 unit at most plus one, and lines that start in
// order inside the text. Every input is also read as UTF-16 markup, whose
// format changes lie in the text in order, reach at most one code unit past
// its end and nest.
#include <cstring>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/TextRendering/FontFace.h"
#include "Runtime/TextRendering/RichTextMarkup.h"
#include "Runtime/TextRendering/TextGenerator.h"

namespace
{
constexpr char kSampleText[] = "Pellmora books \xC3\xA9t\xC3\xA9\n\xF0\x9F\x93\x9A open late";
constexpr int32_t kFaceSize = 16;

void CheckLayout(const TextGenerator& generator, size_t textBytes)
{
    if (!generator.IsValid())
    {
        FuzzCheck(generator.GetVertices().empty() && generator.GetCharacters().empty());
        return;
    }
    FuzzCheck(generator.GetVertices().size() % 4 == 0);
    // A UTF-8 byte never makes more than one UTF-16 unit.
    FuzzCheck(generator.GetCharacters().size() <= textBytes + 1);
    int32_t previous = -1;
    for (const UILineInfo& line : generator.GetLines())
    {
        FuzzCheck(line.startCharIdx >= previous);
        previous = line.startCharIdx;
    }
}
void CheckMarkup(const uint8_t* bytes, size_t size)
{
    std::vector<char16_t> text(size / sizeof(char16_t));
    if (!text.empty())
        std::memcpy(text.data(), bytes, text.size() * sizeof(char16_t));
    FormatChanges changes;
    ParseFormatChanges(text.data(), text.size(), changes);
    const auto length = static_cast<int64_t>(text.size());
    int32_t previous = 0;
    int32_t open = 0;
    for (const FormatChange& change : changes)
    {
        FuzzCheck(change.start >= previous && change.start < length);
        FuzzCheck(change.length >= 0 && change.start + static_cast<int64_t>(change.length) <= length + 1);
        previous = change.start;
        open += (change.flags & kFormatClosing) != 0 ? -1 : 1;
        FuzzCheck(open >= 0);
    }
    FuzzCheck(open == 0);
}
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    CheckMarkup(input.bytes, input.size);
    TextLayoutSettings settings;
    settings.horizontalOverflow = (input.selector & 2) != 0 ? TextWrap::kWrapOrTruncate : TextWrap::kOverflow;
    settings.verticalOverflow = (input.selector & 4) != 0 ? TextWrap::kWrapOrTruncate : TextWrap::kOverflow;
    settings.resizeTextForBestFit = (input.selector & 8) != 0;
    settings.resizeTextMinSize = 2;
    settings.resizeTextMaxSize = 40;
    settings.textAnchor = (input.selector >> 4) % 9;
    settings.fontSize = (input.selector & 0x80) != 0 ? 31 : 0;
    settings.generationExtents = Vector2f(120.0f, 48.0f);
    settings.pivot = Vector2f(0.5f, 0.5f);

    TextGenerator generator;
    if ((input.selector & 1) != 0)
    {
        FontFace face;
        if (!face.OpenMemory(input.bytes, input.size, kFaceSize))
            return;
        const std::string text = kSampleText;
        generator.Populate(face, text.data(), text.size(), settings);
        CheckLayout(generator, text.size());
        return;
    }
    FontFace& face = GetBuiltinFontFace(kFaceSize);
    generator.Populate(face, reinterpret_cast<const char*>(input.bytes), input.size, settings);
    CheckLayout(generator, input.size);
}
