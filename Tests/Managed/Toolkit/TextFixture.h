// A small hand-made bitmap font for the text tests: 20 pixels, every
// printable ASCII character and a few Thai consonants and vowels 10 pixels
// wide, the Thai combining marks with no advance (drawn over the character
// before them), "V" kerned by -2 after "A", on a 200 by 100 texture area.
#pragma once

#include <cstdint>
#include <string>

#include "Managed/Toolkit/Widgets/UIFont.h"
#include "ToolkitFixture.h"

struct TestFont
{
    static constexpr int32_t kSize = 20;
    static constexpr int32_t kAdvance = 10;
    static constexpr int32_t kTexWidth = 200;
    static constexpr int32_t kTexHeight = 100;
    static constexpr int32_t kGlyphWidth = 8;
    static constexpr int32_t kGlyphHeight = 12;
    static constexpr int32_t kOffsetX = 1;
    static constexpr int32_t kOffsetY = 4;
    static constexpr int32_t kKerningAV = -2;
    // Thai: a consonant, an upper vowel mark, a tone mark and a vowel that
    // takes room of its own.
    static constexpr char kKoKai[] = "\xE0\xB8\x81";
    static constexpr char kSaraI[] = "\xE0\xB8\xB4";
    static constexpr char kMaiEk[] = "\xE0\xB9\x88";
    static constexpr char kSaraAa[] = "\xE0\xB8\xB2";

    // The test glyphs and sizes into the font data.
    static void FillGlyphs(toolkit::BMFont& data);
};

class TextTest : public ToolkitTest, public TestFont
{
protected:
    TextTest();

    // A font object named name, holding the test glyphs on its own material.
    ostrac::Ref<toolkit::UIFont> NewFont(const char* name);
    // A script string from UTF-8.
    static ostrac::Ref<ostrac::String> S(const char* utf8) { return ostrac::String::Create(utf8); }
    static std::string Text(const ostrac::Ref<ostrac::String>& text) { return ostrac::Utf8(text); }
    static constexpr MoxelEngine::Color32 kWhite{255, 255, 255, 255};
    // Whether two vertex colours agree in every channel.
    static bool Same(MoxelEngine::Color32 a, MoxelEngine::Color32 b)
    {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }

    ostrac::Ref<toolkit::UIFont> m_Font;
};
