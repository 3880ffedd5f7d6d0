// Shadow and Outline: vertex effects that draw tinted, offset copies of a
// graphic's mesh behind it; a shadow one copy, an outline four, one along
// each diagonal. The copies take the effect's colour, their alpha scaled
// by each source vertex's alpha unless told otherwise.
#pragma once

#include <cstdint>

#include "Managed/Engine/Color.h"
#include "Managed/Engine/Color32.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/EngineUI/BaseVertexEffect.h"

namespace MoxelEngine::UI
{
class Shadow : public BaseVertexEffect
{
public:
    // No offset component goes past this, either way.
    static constexpr float kMaxEffectDistance = 600.0f;

    Color effectColor() const { return m_EffectColor; }
    void set_effectColor(Color value);
    Vector2 effectDistance() const { return m_EffectDistance; }
    // Each component clamped to the limit; an equal offset marks nothing.
    void set_effectDistance(Vector2 value);
    bool useGraphicAlpha() const { return m_UseGraphicAlpha; }
    void set_useGraphicAlpha(bool value);

    void ModifyVertices(ostrac::List<UIVertex>* verts) override;

protected:
    // Appends an untouched copy of each vertex in [start, end) and turns the
    // vertex itself into the shadow: moved by (x, y), in the colour.
    void ApplyShadow(ostrac::List<UIVertex>& verts, Color32 color, int32_t start, int32_t end, float x, float y);

private:
    OSTRAC_REGISTRATION_ACCESS;

    Color m_EffectColor = Color(0.0f, 0.0f, 0.0f, 0.5f);
    Vector2 m_EffectDistance = Vector2(1.0f, -1.0f);
    bool m_UseGraphicAlpha = true;
};

class Outline : public Shadow
{
public:
    // Four shadow blocks, (+x, +y), (+x, -y), (-x, +y), (-x, -y), then the untouched mesh.
    void ModifyVertices(ostrac::List<UIVertex>* verts) override;
};
}  // namespace MoxelEngine::UI
