// CharacterInfo: one glyph record of a font: where the glyph's image lies in
// the font texture, where its quad goes relative to the pen and how far the
// pen advances. Size, style and the last frame it was used are run-time only.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/Rect.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

struct CharacterInfo
{
    // Records of other stored versions take their advance from the quad.
    static constexpr int16_t kStoredVersion = 2;
    // In a static font's data: stands for the record's position in the list.
    static constexpr uint32_t kPositionIndex = 0xFFFFFFFFu;

    // Table index of the character (code minus the font's start offset).
    uint32_t index = kPositionIndex;
    // Texture rectangle in 0..1; a negative height reaches toward smaller y.
    Rectf uv;
    // Quad relative to the pen on the baseline, font pixels, y upward.
    Rectf vert;
    // Pen advance in font pixels.
    float width = 0.0f;
    // 0 is the font's own size.
    int32_t size = 0;
    // FontStyle bits.
    int32_t style = 0;
    // Stamped by lookups, which change nothing else.
    mutable int32_t lastUsedFrame = 0;
    // The texture holds the glyph transposed.
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kStoredVersion);
        transfer.Transfer(index, "index");
        transfer.Transfer(uv, "uv");
        transfer.Transfer(vert, "vert");
        transfer.Transfer(width, "width");
        transfer.Transfer(flipped, "flipped");
        transfer.Align();
        if (transfer.IsVersionOlderThan(kStoredVersion))
            width = vert.width;
    }
};
