// MoxelEngine.FontStyle: the style a font is drawn in.
#pragma once

#include <cstdint>

namespace MoxelEngine
{
enum class FontStyle : int32_t
{
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
};
}  // namespace MoxelEngine
