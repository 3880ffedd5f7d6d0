// SpriteState's equality and registration.
#include "Managed/EngineUI/SpriteState.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
bool SpriteState::operator==(const SpriteState& other) const
{
    return MoxelEngine::Object::CompareBaseObjects(m_HighlightedSprite.Get(), other.m_HighlightedSprite.Get()) &&
           MoxelEngine::Object::CompareBaseObjects(m_PressedSprite.Get(), other.m_PressedSprite.Get()) &&
           MoxelEngine::Object::CompareBaseObjects(m_DisabledSprite.Get(), other.m_DisabledSprite.Get());
}
} // namespace MoxelEngine::UI

MOXEL_UI_STRUCT(MoxelEngine::UI::SpriteState)
{
    OSTRAC_FIELDS(m_HighlightedSprite, m_PressedSprite, m_DisabledSprite).Private();
}
