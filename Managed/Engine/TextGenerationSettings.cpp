// TextGenerationSettings' equality.
#include "Managed/Engine/TextGenerationSettings.h"

#include "Managed/Engine/Color32.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Font.h"
#include "Managed/Engine/Mathf.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Decides whether two sets of layout settings count as equal, which lets a text generator keep its
// last layout. Colours and vectors go through the two helpers, and Equals joins them with the
// remaining fields. A field that affects layout must be compared here as well as registered below,
// or a change to it would go unnoticed.
bool TextGenerationSettings::CompareColors(Color left, Color right)
{
    // Differences below one 8-bit step vanish: 0.210 and 0.211 scale to 53.55 and 53.805 of 255
    // and give the same byte.
    const Color32 l(left);
    const Color32 r(right);
    return l.r == r.r && l.g == r.g && l.b == r.b && l.a == r.a;
}

bool TextGenerationSettings::CompareVector2(Vector2 left, Vector2 right)
{
    return Mathf::Approximately(left.x, right.x) && Mathf::Approximately(left.y, right.y);
}

// generateOutOfBounds takes part too: the layout differs with it, so a cached
// layout made with the other setting must not be reused.
bool TextGenerationSettings::Equals(const TextGenerationSettings& other) const
{
    // The first difference ends the chain, so the fonts are compared only when everything else
    // matches.
    return CompareColors(color, other.color) && fontSize == other.fontSize &&
           Mathf::Approximately(scaleFactor, other.scaleFactor) && resizeTextMinSize == other.resizeTextMinSize &&
           resizeTextMaxSize == other.resizeTextMaxSize && Mathf::Approximately(lineSpacing, other.lineSpacing) &&
           fontStyle == other.fontStyle && richText == other.richText && textAnchor == other.textAnchor &&
           resizeTextForBestFit == other.resizeTextForBestFit && resizeTextMinSize == other.resizeTextMinSize &&
           resizeTextMaxSize == other.resizeTextMaxSize && updateBounds == other.updateBounds &&
           horizontalOverflow == other.horizontalOverflow && verticalOverflow == other.verticalOverflow &&
           CompareVector2(generationExtents, other.generationExtents) && CompareVector2(pivot, other.pivot) &&
           generateOutOfBounds == other.generateOutOfBounds &&
           Object::CompareBaseObjects(font.Get(), other.font.Get());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::TextGenerationSettings)
{
    // Listed in the struct's order. The last flag ends at byte 89, which 8-byte alignment pads to
    // 96.
    OSTRAC_FIELDS(font, color, fontSize, lineSpacing, richText, scaleFactor, fontStyle, textAnchor,
                  resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize, updateBounds, verticalOverflow,
                  horizontalOverflow, generationExtents, pivot, generateOutOfBounds);
}
