// ColorBlock's equality and registration.
#include "Managed/EngineUI/ColorBlock.h"

#include "Managed/Engine/Vector4.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
namespace
{
bool SameColor(const Color& a, const Color& b) { return Vector4(a) == Vector4(b); }
} // namespace

bool ColorBlock::operator==(const ColorBlock& other) const
{
    return SameColor(m_NormalColor, other.m_NormalColor) && SameColor(m_HighlightedColor, other.m_HighlightedColor) &&
           SameColor(m_PressedColor, other.m_PressedColor) && SameColor(m_DisabledColor, other.m_DisabledColor) &&
           m_ColorMultiplier == other.m_ColorMultiplier && m_FadeDuration == other.m_FadeDuration;
}
} // namespace MoxelEngine::UI

MOXEL_UI_STRUCT(MoxelEngine::UI::ColorBlock)
{
    OSTRAC_FIELDS(m_NormalColor, m_HighlightedColor, m_PressedColor, m_DisabledColor, m_ColorMultiplier, m_FadeDuration)
        .Private();
}
