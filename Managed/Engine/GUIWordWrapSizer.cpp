// GUIWordWrapSizer: measuring wrapped content with its style, the width
// range from the words and the height at the width the layout gave.
#include "Managed/Engine/GUIWordWrapSizer.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<GUIWordWrapSizer> GUIWordWrapSizer::Create(GUIStyle* _style, GUIContent* _content,
                                                       const GUILayoutOptions& options)
{
    ostrac::Ref<GUIWordWrapSizer> sizer = ostrac::New<GUIWordWrapSizer>();
    // Zero in the four size limits means "not set", which is how CalcWidth and CalcHeight read
    // them.
    sizer->Construct(0.0f, 0.0f, 0.0f, 0.0f, _style);
    sizer->content = GUIContent::Create(&Deref(_content));
    sizer->GUILayoutEntry::ApplyOptions(options);
    // The heights are saved because CalcHeight overwrites minHeight and maxHeight. Without the
    // copies, a measured height would look like a forced one on the next run and never be measured
    // again.
    sizer->forcedMinHeight = sizer->minHeight;
    sizer->forcedMaxHeight = sizer->maxHeight;
    return sizer;
}

void GUIWordWrapSizer::CalcWidth()
{
    if (minWidth != 0.0f && maxWidth != 0.0f)
        return;
    float measuredMin = 0.0f;
    float measuredMax = 0.0f;
    Deref(m_Style).CalcMinMaxWidth(content.Get(), &measuredMin, &measuredMax);
    // Each limit is filled only if unset: with a minimum of 50, no maximum and a measured range of
    // 30 to 200, the result is 50 to 200.
    if (minWidth == 0.0f)
        minWidth = measuredMin;
    if (maxWidth == 0.0f)
        maxWidth = measuredMax;
}

void GUIWordWrapSizer::CalcHeight()
{
    if (forcedMinHeight != 0.0f && forcedMaxHeight != 0.0f)
        return;
    // Needs rect's width to be final, so this must run after the horizontal layout.
    const float height = Deref(m_Style).CalcHeight(content.Get(), rect.width());
    // With a forced minimum of 40, no forced maximum and a measured height of 60, the range
    // becomes 40 to 60.
    minHeight = forcedMinHeight != 0.0f ? forcedMinHeight : height;
    maxHeight = forcedMaxHeight != 0.0f ? forcedMaxHeight : height;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUIWordWrapSizer, MoxelEngine::GUILayoutEntry)
{
    OSTRAC_FIELDS(content, forcedMinHeight, forcedMaxHeight);
}
