// Rich-text markup: the tags in angle brackets of a UTF-16 text become a
// list of format changes (where a tag starts, how many code units it covers
// and what it switches), which layout applies and skips while drawing. The
// markup is all or nothing: tags that do not nest leave the list empty and
// the text is drawn as written, brackets included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Numerics/ColorRGBA32.h"

enum FormatChangeFlags : int32_t
{
    kFormatBold = 0x1,
    kFormatItalic = 0x2,
    kFormatColor = 0x4,
    kFormatSize = 0x8,
    kFormatMaterial = 0x10,
    kFormatImage = 0x20,
    kFormatClosing = 0x8000,
};

struct FormatChange
{
    // Index of the tag's '<'.
    int32_t start = 0;
    // Code units from '<' to where parsing stopped, inclusive.
    int32_t length = 0;
    ColorRGBA32 color{255, 255, 255, 255};
    // Points before scaling; 0 is the run's size.
    int32_t size = 0;
    int32_t material = 0;
    // An image's texture rectangle.
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    int32_t flags = 0;
};

using FormatChanges = std::vector<FormatChange, stl_allocator<FormatChange, kMemFontId>>;

// Replaces the list by the text's tags, in text order; empty when they do
// not nest.
void ParseFormatChanges(const char16_t* text, size_t length, FormatChanges& changes);
// A colour name (case aside) or #rgb, #rgba, #rrggbb, #rrggbbaa; opaque
// white for anything else.
ColorRGBA32 ParseColor(std::string_view value);
