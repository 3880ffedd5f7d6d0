// Registrations and constructors of the inspector attributes.
#include "Managed/Engine/FieldDisplayAttributes.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/NewAttribute.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// The C string is turned into a script string inside the callback, which fills in the attribute
// object that NewAttribute hands it.
ostrac::Ref<TooltipAttribute> TooltipAttribute::Create(const char* tooltip)
{
    return NewAttribute<TooltipAttribute>([&](TooltipAttribute& made) { made.tooltip = ostrac::String::Create(tooltip); });
}

ostrac::Ref<SpaceAttribute> SpaceAttribute::Create(float height)
{
    return NewAttribute<SpaceAttribute>([&](SpaceAttribute& made) { made.height = height; });
}

// Both bounds are stored as given, without a check or swap: Create(5, 1) keeps min 5 and max 1.
ostrac::Ref<RangeAttribute> RangeAttribute::Create(float min, float max)
{
    return NewAttribute<RangeAttribute>([&](RangeAttribute& made) {
        made.min = min;
        made.max = max;
    });
}

// Line counts are stored unchecked too, so a reader of the attribute has to cope with zero or
// negative values.
ostrac::Ref<TextAreaAttribute> TextAreaAttribute::Create(int32_t minLines, int32_t maxLines)
{
    return NewAttribute<TextAreaAttribute>([&](TextAreaAttribute& made) {
        made.minLines = minLines;
        made.maxLines = maxLines;
    });
}
}  // namespace MoxelEngine

// Derives straight from Attribute, so code that looks for PropertyAttribute does not find it.
MOXEL_ENGINE_CLASS(MoxelEngine::HideInInspector, ostrac::Attribute) {}
MOXEL_ENGINE_CLASS(MoxelEngine::PropertyAttribute, ostrac::Attribute) {}
// The base named here has to match the C++ base in the header.
MOXEL_ENGINE_CLASS(MoxelEngine::TooltipAttribute, MoxelEngine::PropertyAttribute) { OSTRAC_FIELDS(tooltip); }
MOXEL_ENGINE_CLASS(MoxelEngine::SpaceAttribute, MoxelEngine::PropertyAttribute) { OSTRAC_FIELDS(height); }
MOXEL_ENGINE_CLASS(MoxelEngine::RangeAttribute, MoxelEngine::PropertyAttribute) { OSTRAC_FIELDS(min, max); }
MOXEL_ENGINE_CLASS(MoxelEngine::TextAreaAttribute, MoxelEngine::PropertyAttribute)
{
    OSTRAC_FIELDS(minLines, maxLines);
}
