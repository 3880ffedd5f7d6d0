// Fuzz target: fonts and text from outside bytes. With the selector's bit 0
// the input is a font file, opened with FreeType and asked for the glyphs
// of a fixed text; without it the input starts with the generator's
// settings (six floats, NaN and infinities included, and three sizes) and
// the rest is UTF-8 text laid out with a static font. The other selector
// bits pick wrapping, truncation, best fit, updateBounds, markup and the
// anchor. Whatever the bytes, a valid layout has whole quads, one cursor
// record per UTF-16 unit at most plus one, lines that start in order and a
// size inside the cap. Every input is also read as UTF-16 markup, whose
// format changes lie in the text in order, reach at most one code unit past
// its end and nest.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/TextRendering/FontFace.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextGenerator.h"
#include "Runtime/TextRendering/RichTextMarkup.h"
#include "Tests/Runtime/TextRendering/Module/StoredFont.h"

namespace
{
constexpr char32_t kSampleText[] = U"Pellmora books \u00e9t\u00e9\n\U0001F4DA open late";
constexpr int32_t kFaceSize = 16;
constexpr size_t kSettingsBytes = 6 * sizeof(float) + 3 * sizeof(int32_t);

Font* g_FontLayoutFont = nullptr;

void CheckLayout(const TextGenerator& generator, size_t textBytes)
{
    FuzzCheck(generator.IsValid());
    FuzzCheck(generator.GetVertices().size() % 4 == 0);
    FuzzCheck(generator.GetVertices().size() == static_cast<size_t>(generator.GetVertexCount()));
    FuzzCheck(generator.GetFontSizeUsedForBestFit() >= 0 &&
              generator.GetFontSizeUsedForBestFit() <= TextGenerator::kMaxFontSize);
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

// The settings from the input's first bytes, the rest left as the text.
TextLayoutSettings ReadSettings(const FuzzInput& input)
{
    TextLayoutSettings settings;
    settings.horizontalOverflow = (input.selector & 2) != 0 ? TextWrap::kWrapOrTruncate : TextWrap::kOverflow;
    settings.verticalOverflow = (input.selector & 4) != 0 ? TextWrap::kWrapOrTruncate : TextWrap::kOverflow;
    settings.resizeTextForBestFit = (input.selector & 8) != 0;
    settings.updateBounds = (input.selector & 0x10) != 0;
    settings.richText = (input.selector & 0x20) != 0;
    settings.textAnchor = input.selector >> 6 == 3 ? 8 : (input.selector >> 6) * 3 + 1;
    if (input.size < kSettingsBytes)
        return settings;
    const uint8_t* p = input.bytes;
    auto nextFloat = [&p] {
        const float value = FuzzRead<float>(p);
        p += sizeof(float);
        return value;
    };
    auto nextInt = [&p] {
        const int32_t value = FuzzRead<int32_t>(p);
        p += sizeof(int32_t);
        return value;
    };
    settings.scaleFactor = nextFloat();
    settings.lineSpacing = nextFloat();
    settings.generationExtents.x = nextFloat();
    settings.generationExtents.y = nextFloat();
    settings.pivot.x = nextFloat();
    settings.pivot.y = nextFloat();
    settings.fontSize = nextInt();
    settings.resizeTextMinSize = nextInt();
    settings.resizeTextMaxSize = nextInt();
    return settings;
}

// Printable ASCII, each code's advance its own value modulo 13.
Font* MakeStaticFont()
{
    Font* font = ProduceObject<Font>();
    for (uint32_t code = 32; code < 127; ++code)
        font->GetCharacterRects().push_back(MakeCharacter(code, static_cast<float>(code % 13)));
    font->AwakeFromLoad(0);
    return font;
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<Font>();
    StartObjectModel();
    g_FontLayoutFont = MakeStaticFont();
}

void FuzzOneInput(const FuzzInput& input)
{
    CheckMarkup(input.bytes, input.size);
    if ((input.selector & 1) != 0)
    {
        FontFace face;
        if (!face.OpenMemory(input.bytes, input.size, kFaceSize))
            return;
        for (const char32_t code : std::u32string_view(kSampleText))
        {
            const Glyph* glyph = face.GetGlyph(code);
            FuzzCheck(glyph == nullptr || (glyph->atlasRect.width >= 0 && glyph->atlasRect.height >= 0));
        }
        return;
    }
    const TextLayoutSettings settings = ReadSettings(input);
    const size_t skipped = input.size < kSettingsBytes ? 0 : kSettingsBytes;
    const char* text = reinterpret_cast<const char*>(input.bytes + skipped);
    TextGenerator generator;
    FuzzCheck(generator.Populate(*g_FontLayoutFont, text, input.size - skipped, settings));
    CheckLayout(generator, input.size - skipped);
}
