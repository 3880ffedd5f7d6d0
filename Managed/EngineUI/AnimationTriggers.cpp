// AnimationTriggers' stored form, which still reads the names stored under
// their earlier field names (one a field).
#include "Managed/EngineUI/AnimationTriggers.h"

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_UI_CLASS(MoxelEngine::UI::AnimationTriggers, ostrac::Object)
{
    using MoxelEngine::SerializeField;
    using MoxelEngine::Serialization::FormerlySerializedAsAttribute;
    klass.Serializable();
    // The member's own name is the current key, and the attribute's argument is the earlier one.
    // That string must keep its exact spelling, or data stored under it is no longer matched.
    OSTRAC_FIELDS(m_NormalTrigger)
        .Private()
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("normalTrigger");
    OSTRAC_FIELDS(m_HighlightedTrigger)
        .Private()
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("highlightedTrigger");
    OSTRAC_FIELDS(m_PressedTrigger)
        .Private()
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("pressedTrigger");
    // Each field carries its own earlier name, so a new trigger needs its own block, and a renamed
    // member needs its previous name kept in such an attribute.
    OSTRAC_FIELDS(m_DisabledTrigger)
        .Private()
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("disabledTrigger");
}
