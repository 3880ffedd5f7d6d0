// The managed half of RectTransform: its rectangle's values through
// internal calls by full name.
#include "Managed/Engine/RectTransform.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
void RectTransform::SendReapplyDrivenProperties(RectTransform*) {}

Rect RectTransform::rect() const
{
    return GetValueByCall<"MoxelEngine.RectTransform::INTERNAL_get_rect(MoxelEngine.Rect&)", Rect>(this);
}

Vector2 RectTransform::anchorMin() const
{
    return GetValueByCall<"MoxelEngine.RectTransform::INTERNAL_get_anchorMin(MoxelEngine.Vector2&)", Vector2>(this);
}

void RectTransform::set_anchorMin(Vector2 value)
{
    SetValueByCall<"MoxelEngine.RectTransform::INTERNAL_set_anchorMin(MoxelEngine.Vector2&)">(this, value);
}

Vector2 RectTransform::anchorMax() const
{
    return GetValueByCall<"MoxelEngine.RectTransform::INTERNAL_get_anchorMax(MoxelEngine.Vector2&)", Vector2>(this);
}

void RectTransform::set_anchorMax(Vector2 value)
{
    SetValueByCall<"MoxelEngine.RectTransform::INTERNAL_set_anchorMax(MoxelEngine.Vector2&)">(this, value);
}

Vector2 RectTransform::anchoredPosition() const
{
    return GetValueByCall<"MoxelEngine.RectTransform::INTERNAL_get_anchoredPosition(MoxelEngine.Vector2&)", Vector2>(this);
}

void RectTransform::set_anchoredPosition(Vector2 value)
{
    SetValueByCall<"MoxelEngine.RectTransform::INTERNAL_set_anchoredPosition(MoxelEngine.Vector2&)">(this, value);
}

Vector2 RectTransform::sizeDelta() const
{
    return GetValueByCall<"MoxelEngine.RectTransform::INTERNAL_get_sizeDelta(MoxelEngine.Vector2&)", Vector2>(this);
}

void RectTransform::set_sizeDelta(Vector2 value)
{
    SetValueByCall<"MoxelEngine.RectTransform::INTERNAL_set_sizeDelta(MoxelEngine.Vector2&)">(this, value);
}

Vector2 RectTransform::pivot() const
{
    return GetValueByCall<"MoxelEngine.RectTransform::INTERNAL_get_pivot(MoxelEngine.Vector2&)", Vector2>(this);
}

void RectTransform::set_pivot(Vector2 value)
{
    SetValueByCall<"MoxelEngine.RectTransform::INTERNAL_set_pivot(MoxelEngine.Vector2&)">(this, value);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::RectTransform, MoxelEngine::Transform, "RectTransform")
{
    OSTRAC_METHOD(SendReapplyDrivenProperties);
}
