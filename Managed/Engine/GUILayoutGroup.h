// MoxelEngine.GUILayoutGroup: a layout entry holding entries, stacked
// vertically or side by side. Sizing runs bottom-up (a group's range
// combines its children's), placing top-down (a group shares its rectangle
// out among its children). In events after Layout the same calls walk the
// children again with the cursor.
#pragma once

#include <cstdint>

#include "Managed/Engine/GUILayoutEntry.h"
#include "Managed/Engine/RectOffset.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine
{
class GUILayoutGroup : public GUILayoutEntry
{
public:
    // A vertical group with sizes 0 and GUIStyle.none.
    static ostrac::Ref<GUILayoutGroup> Create();
    // The parameterless constructor, also run for groups made by type.
    void Init();

    void Add(GUILayoutEntry* e);
    void ResetCursor() { cursor = 0; }
    // The child at the cursor, which then moves on; past the last child
    // raises System.ArgumentException naming the cursor and the event.
    ostrac::Ref<GUILayoutEntry> GetNext();

    ostrac::Ref<RectOffset> margin() override { return m_Margin; }
    void CalcWidth() override;
    void CalcHeight() override;
    void SetHorizontal(float x, float width) override;
    void SetVertical(float y, float height) override;
    void ApplyStyleSettings(GUIStyle* _style) override;
    void ApplyOptions(const GUILayoutOptions& options) override;
    // The entry's line, then each child's text indented by four more spaces.
    ostrac::Ref<ostrac::String> ToString() override;

    ostrac::Ref<ostrac::List<ostrac::Ref<GUILayoutEntry>>> entries;
    bool isVertical = true;
    bool resetCoords = false;
    float spacing = 0.0f;
    bool sameSize = true;
    bool isWindow = false;
    int32_t windowID = -1;
    int32_t cursor = 0;
    int32_t stretchableCountX = 100;
    int32_t stretchableCountY = 100;
    bool userSpecifiedWidth = false;
    bool userSpecifiedHeight = false;
    float childMinWidth = 100.0f;
    float childMaxWidth = 100.0f;
    float childMinHeight = 100.0f;
    float childMaxHeight = 100.0f;
    ostrac::Ref<RectOffset> m_Margin;

private:
    bool HasStyle() const;
    int32_t Count() const { return entries->Count(); }
    GUILayoutEntry& Child(int32_t index) { return Deref((*entries)[index]); }
};
}  // namespace MoxelEngine
