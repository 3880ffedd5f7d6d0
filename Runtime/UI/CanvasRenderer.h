// UI::CanvasRenderer: the component that keeps a UI graphic's finished
// geometry, colour, material, texture and mask flag for its canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/UI/UIVertex.h"

namespace UI
{
class Canvas;

class CanvasRenderer : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(CanvasRenderer, Moxel::Component, 222, false)
public:
    CanvasRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetIsMask(bool isMask) { m_IsMask = isMask; }
    bool IsMask() const { return m_IsMask; }
    // Either may be null (none).
    void SetMaterial(Object* material, Object* texture);
    int32_t GetMaterialID() const { return m_MaterialID; }
    int32_t GetTextureID() const { return m_TextureID; }

    // Copies `count` vertices; a negative count or null vertices hold none.
    void SetVertices(const UIVertex* vertices, int count);
    const std::vector<UIVertex>& GetVertices() const { return m_Vertices; }
    // Drops the vertices, material and texture and makes the colour white;
    // the mask flag stays.
    void Clear();

    // The renderer's place among the renderers of its canvas, depth first
    // in hierarchy order; -1 outside an active canvas.
    int GetAbsoluteDepth() const;

private:
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<UIVertex> m_Vertices;
    int32_t m_MaterialID = 0;
    int32_t m_TextureID = 0;
    bool m_IsMask = false;
};
}  // namespace UI
