// BMGlyph: one character of a bitmap font: where its image sits on the font
// texture, where it is drawn from the pen, how far the pen moves after it,
// which texture channel holds it, and the kerning pairs in which it is the
// second character.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace toolkit
{
class BMGlyph : public ostrac::Object
{
public:
    // Pixels added to this glyph's advance when it follows previousChar.
    struct Kerning
    {
        int32_t previousChar = 0;
        int32_t amount = 0;
    };

    // The amount of the first pair for that character, else 0.
    int32_t GetKerning(int32_t previousChar) const;
    // Changes the first pair for that character, else appends one.
    void SetKerning(int32_t previousChar, int32_t amount);
    // Clips the image to the pixel rectangle; the pen offsets keep what stays
    // visible where it was, and a glyph wholly outside keeps a size of 0.
    void Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);

    // One UTF-16 code unit.
    int32_t index = 0;
    // Top-left of the image in pixels from the texture area's top-left, y down.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // From the pen at the top of the line to the image's top-left, y down.
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t advance = 0;
    // 0 or 15: all channels; 1 blue, 2 green, 4 red, 8 alpha.
    int32_t channel = 0;
    // None until the first pair is set.
    ostrac::Ref<ostrac::List<Kerning>> kerning;
};
}  // namespace toolkit
