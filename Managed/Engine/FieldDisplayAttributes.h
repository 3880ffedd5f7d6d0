// Attributes that tell the editor's inspector how to show script fields.
// Scripts carry them; nothing in the player reads them.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
class HideInInspector : public ostrac::Attribute
{
};

// The base of the field attributes that change how a field is drawn.
class PropertyAttribute : public ostrac::Attribute
{
};

class TooltipAttribute : public PropertyAttribute
{
public:
    static ostrac::Ref<TooltipAttribute> Create(const char* tooltip);
    ostrac::Ref<ostrac::String> tooltip;
};

class SpaceAttribute : public PropertyAttribute
{
public:
    static ostrac::Ref<SpaceAttribute> Create(float height);
    float height = 0.0f;
};

class RangeAttribute : public PropertyAttribute
{
public:
    static ostrac::Ref<RangeAttribute> Create(float min, float max);
    float min = 0.0f;
    float max = 0.0f;
};

class TextAreaAttribute : public PropertyAttribute
{
public:
    static ostrac::Ref<TextAreaAttribute> Create(int32_t minLines, int32_t maxLines);
    int32_t minLines = 0;
    int32_t maxLines = 0;
};
}  // namespace MoxelEngine
