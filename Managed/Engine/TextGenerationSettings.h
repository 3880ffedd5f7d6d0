// MoxelEngine.TextGenerationSettings: everything a text layout depends on
// besides the string (96 bytes, passed by value). Equality is what decides
// whether a text generator may reuse its last layout.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Managed/Engine/Color.h"
#include "Managed/Engine/FontStyle.h"
#include "Managed/Engine/HorizontalWrapMode.h"
#include "Managed/Engine/TextAnchor.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/VerticalWrapMode.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine
{
class Font;

struct TextGenerationSettings
{
    ostrac::Ref<Font> font;
    Color color;
    int32_t fontSize;
    float lineSpacing;
    bool richText;
    float scaleFactor;
    FontStyle fontStyle;
    TextAnchor textAnchor;
    bool resizeTextForBestFit;
    int32_t resizeTextMinSize;
    int32_t resizeTextMaxSize;
    bool updateBounds;
    VerticalWrapMode verticalOverflow;
    HorizontalWrapMode horizontalOverflow;
    Vector2 generationExtents;
    Vector2 pivot;
    bool generateOutOfBounds;

    // Colours equal in 8-bit form, floats equal within Mathf.Approximately,
    // the font by engine object equality, every other field exactly.
    bool Equals(const TextGenerationSettings& other) const;

private:
    static bool CompareColors(Color left, Color right);
    static bool CompareVector2(Vector2 left, Vector2 right);
};

static_assert(sizeof(TextGenerationSettings) == 96 && std::is_standard_layout_v<TextGenerationSettings>,
              "text generation settings are a 96-byte value");
}  // namespace MoxelEngine
