// MoxelEngine.GUIWordWrapSizer: a layout entry whose height depends on its
// width, such as word-wrapped text. Its width range is measured first; its
// height once the layout has given it a width.
#pragma once

#include "Managed/Engine/GUIContent.h"
#include "Managed/Engine/GUILayoutEntry.h"

namespace MoxelEngine
{
class GUIWordWrapSizer : public GUILayoutEntry
{
public:
    // Only the height options the caller gives survive as forced heights.
    static ostrac::Ref<GUIWordWrapSizer> Create(GUIStyle* _style, GUIContent* _content,
                                                const GUILayoutOptions& options);

    void CalcWidth() override;
    void CalcHeight() override;

    ostrac::Ref<GUIContent> content;
    float forcedMinHeight = 0.0f;
    float forcedMaxHeight = 0.0f;
};
}  // namespace MoxelEngine
