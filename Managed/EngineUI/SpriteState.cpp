// SpriteState's equality and stored form, which still reads the sprites
// stored under their earlier names (one a field).
#include "Managed/EngineUI/SpriteState.h"

#include "Managed/Engine/SerializationAttributes.h"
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
    using MoxelEngine::SerializeField;
    using MoxelEngine::Serialization::FormerlySerializedAsAttribute;
    klass.Serializable();
    OSTRAC_FIELDS(m_HighlightedSprite)
        .Private()
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("m_SelectedSprite");
    OSTRAC_FIELDS(m_PressedSprite)
        .Private()
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("pressedSprite");
    OSTRAC_FIELDS(m_DisabledSprite)
        .Private()
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("disabledSprite");
}
