// The shadow and outline effects and their registration.
#include "Managed/EngineUI/Shadow.h"

#include <algorithm>

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Builds shadows and outlines by adding copies to a graphic's vertex list. ApplyShadow appends
// each original vertex and turns the one in place into its shadow, so shadows come first in the
// list. Shadow makes one pass and Outline four, and the setters mark the vertices dirty.
void Shadow::set_effectColor(Color value)
{
    m_EffectColor = value;
    SetGraphicVerticesDirty();
}

// Clamps before comparing, so repeating an out-of-range value causes no rebuild.
void Shadow::set_effectDistance(Vector2 value)
{
    value.x = std::clamp(value.x, -kMaxEffectDistance, kMaxEffectDistance);
    value.y = std::clamp(value.y, -kMaxEffectDistance, kMaxEffectDistance);
    if (m_EffectDistance == value)
        return;
    m_EffectDistance = value;
    SetGraphicVerticesDirty();
}

void Shadow::set_useGraphicAlpha(bool value)
{
    m_UseGraphicAlpha = value;
    SetGraphicVerticesDirty();
}

void Shadow::ApplyShadow(ostrac::List<UIVertex>& verts, Color32 color, int32_t start, int32_t end, float x, float y)
{
    for (int32_t i = start; i < end; ++i)
    {
        UIVertex vertex = verts[i];
        verts.Add(vertex);
        vertex.position.x += x;
        vertex.position.y += y;
        Color32 tint = color;
        // Scales the shadow's alpha by the vertex's own: 128 and 128 give 16384 / 255 = 64.
        // verts[i] still holds the original here.
        if (m_UseGraphicAlpha)
            tint.a = static_cast<uint8_t>(color.a * verts[i].color.a / 255);
        vertex.color = tint;
        verts[i] = vertex;
    }
}

void Shadow::ModifyVertices(ostrac::List<UIVertex>* verts)
{
    if (!IsActive())
        return;
    // The count is taken before the call, so appended vertices are not shadowed again.
    ApplyShadow(*verts, Color32(m_EffectColor), 0, verts->Count(), m_EffectDistance.x, m_EffectDistance.y);
}

void Outline::ModifyVertices(ostrac::List<UIVertex>* verts)
{
    if (!IsActive())
        return;
    // Fixed before the passes: 4 vertices grow to 20, with the originals at 16 to 19.
    const int32_t count = verts->Count();
    const Color32 color(effectColor());
    const Vector2 d = effectDistance();
    const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    // Each pass shadows the untouched block the previous one appended.
    for (int32_t pass = 0; pass < 4; ++pass)
        ApplyShadow(*verts, color, pass * count, (pass + 1) * count, offsets[pass].x, offsets[pass].y);
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::Shadow, MoxelEngine::UI::BaseVertexEffect)
{
    OSTRAC_FIELDS(m_EffectColor, m_EffectDistance, m_UseGraphicAlpha)
        .Private()
        .Attribute<MoxelEngine::SerializeField>();
}
MOXEL_UI_CLASS(MoxelEngine::UI::Outline, MoxelEngine::UI::Shadow) {}
