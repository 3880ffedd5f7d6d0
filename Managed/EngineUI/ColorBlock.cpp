// ColorBlock's defaults, equality and stored form, which still reads the
// tints stored under their earlier names (one a field).
#include "Managed/EngineUI/ColorBlock.h"

#include "Managed/Engine/Color32.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
namespace
{
// Gives selectable controls their default tints, decides whether two blocks are the same and
// registers how a block is stored. Equality goes through this exact comparison of all four
// channels, so even the smallest difference in a tint makes two blocks unequal.
bool SameColorExactly(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
} // namespace

ColorBlock ColorBlock::defaultColorBlock()
{
    // Starts with a multiplier and a fade of 0, so each member has to be set below; a block that
    // is merely constructed is not the default one.
    ColorBlock block;
    block.m_NormalColor = Color32(255, 255, 255, 255);
    block.m_HighlightedColor = Color32(245, 245, 245, 255);
    block.m_PressedColor = Color32(200, 200, 200, 255);
    // Same grey as pressed, about 0.78 of full; only the alpha, 128 of 255, tells the two apart.
    block.m_DisabledColor = Color32(200, 200, 200, 128);
    block.m_ColorMultiplier = 1.0f;
    block.m_FadeDuration = 0.1f;
    return block;
}

bool ColorBlock::operator==(const ColorBlock& other) const
{
    // Stops at the first difference. A NaN in any member makes a block unequal even to itself.
    return SameColorExactly(m_NormalColor, other.m_NormalColor) &&
           SameColorExactly(m_HighlightedColor, other.m_HighlightedColor) &&
           SameColorExactly(m_PressedColor, other.m_PressedColor) &&
           SameColorExactly(m_DisabledColor, other.m_DisabledColor) && m_ColorMultiplier == other.m_ColorMultiplier &&
           m_FadeDuration == other.m_FadeDuration;
}
} // namespace MoxelEngine::UI

MOXEL_UI_STRUCT(MoxelEngine::UI::ColorBlock)
{
    using MoxelEngine::SerializeField;
    using MoxelEngine::Serialization::FormerlySerializedAsAttribute;
    klass.Serializable();
    // Found under m_NormalColor or, in older data, under normalColor; dropping the attribute would
    // lose tints stored under that name.
    OSTRAC_FIELDS(m_NormalColor)
        .Private()
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("normalColor");
    OSTRAC_FIELDS(m_HighlightedColor)
        .Private()
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("highlightedColor");
    OSTRAC_FIELDS(m_PressedColor)
        .Private()
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("pressedColor");
    OSTRAC_FIELDS(m_DisabledColor)
        .Private()
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("disabledColor");
    // The one field here without an earlier name.
    OSTRAC_FIELDS(m_ColorMultiplier).Private().Attribute<SerializeField>();
    OSTRAC_FIELDS(m_FadeDuration)
        .Private()
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("fadeDuration");
}
