// MoxelEngine.CharacterInfo: the engine's record of one glyph (56 bytes):
// its texture coordinates, its rectangle from the pen position, its advance,
// and the metrics derived from them. A flipped glyph is stored rotated in
// the texture, which swaps two of its texture corners.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Managed/Engine/FontStyle.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Vector2.h"

namespace MoxelEngine
{
struct CharacterInfo
{
    int32_t index;
    Rect uv;
    Rect vert;
    float width;
    int32_t size;
    FontStyle style;
    bool flipped;
    int32_t ascent;

    // Float to int conversions truncate towards zero.
    int32_t advance() const;
    int32_t glyphWidth() const;
    int32_t glyphHeight() const;
    int32_t bearing() const;
    int32_t minY() const;
    int32_t maxY() const;
    int32_t minX() const;
    int32_t maxX() const;

    Vector2 uvBottomLeftUnFlipped() const;
    Vector2 uvBottomRightUnFlipped() const;
    Vector2 uvTopRightUnFlipped() const;
    Vector2 uvTopLeftUnFlipped() const;
    Vector2 uvBottomLeft() const;
    Vector2 uvBottomRight() const;
    Vector2 uvTopRight() const;
    Vector2 uvTopLeft() const;
};

static_assert(sizeof(CharacterInfo) == 56 && std::is_trivially_copyable_v<CharacterInfo>,
              "the engine fills glyph records of 56 bytes");
}  // namespace MoxelEngine
