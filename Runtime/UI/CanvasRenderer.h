// UI::CanvasRenderer: the component that keeps a UI graphic's finished
// geometry, colour, material, texture and mask flag for its canvas. It
// draws nothing itself: a change sets dirty bits and registers the renderer
// with the canvas manager, and the canvas copies the state into the
// renderer's records (a main one, and a pop one for masks) before it is
// drawn. A mask owns two materials derived from its own, one writing the
// mask into the stencil and one removing it again.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/UI/CanvasElementList.h"
#include "Runtime/UI/UIVertex.h"

namespace UI
{
class Canvas;

class CanvasRenderer : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(CanvasRenderer, Moxel::Component, 222, false)
public:
    // What a sync brings up to date in the records.
    enum DirtyBits : uint16_t
    {
        kDirtyCanvasRect = 0x001,
        kDirtyMatrix = 0x002,
        kDirtyLocalBounds = 0x004,
        kDirtyMaterial = 0x008,
        kDirtyMaskRole = 0x010,
        kDirtyVertices = 0x020,
        kDirtyColor = 0x040,
        kDirtyGroupAlpha = 0x080,
        kDirtyOwnerIndex = 0x100,
        // Sync even while the game object is inactive.
        kDirtyEvenInactive = 0x200,
        kDirtyAllRecordData = 0x1FF,
    };
    // Which slot AttachToCanvasList attaches.
    static constexpr int kAttachPopSlot = 0x2;

    CanvasRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    ~CanvasRenderer() override;

    // Message handlers.
    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void CleanupBeforeDestroy() override;

    // Always marks the colour, even when it is unchanged.
    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetIsMask(bool isMask);
    bool IsMask() const { return m_IsMask; }
    // Either may be null (none).
    void SetMaterial(Object* material, Object* texture);
    int32_t GetMaterialID() const { return m_MaterialID; }
    int32_t GetTextureID() const { return m_TextureID; }
    int32_t GetMaskMaterialID() const { return m_MaskMaterialID; }
    int32_t GetMaskPopMaterialID() const { return m_MaskPopMaterialID; }

    // Copies whole quads of `count` vertices (rounded down to a multiple of
    // 4, with a warning naming the renderer once); a negative count or null
    // vertices hold none.
    void SetVertices(const UIVertex* vertices, int count);
    const std::vector<UIVertex>& GetVertices() const { return m_Vertices; }
    // Drops the vertices, material and texture and makes the colour white,
    // reaching the records even while inactive; the mask flag stays.
    void Clear();

    // The main slot's place in the canvas tree's drawing order; -1 while it
    // is not attached.
    int GetAbsoluteDepth() const { return m_MainSlot.IsAttached() ? m_MainSlot.absoluteDepth : -1; }

    uint16_t GetDirtyBits() const { return m_DirtyBits; }
    Canvas* GetCanvas() const;
    const ElementSlot& GetMainSlot() const { return m_MainSlot; }
    const ElementSlot& GetPopSlot() const { return m_PopSlot; }

    // Brings the attached records up to date with the dirty bits.
    void SyncElements();
    // Finds the renderer's canvas; when it is `canvas`, attaches the main
    // slot (or the pop slot) to its list and marks everything dirty.
    Canvas* AttachToCanvasList(Canvas& canvas, int which);

private:
    void MarkDirty(uint16_t bits);
    void DeriveMaskMaterials();
    void DestroyMaskMaterials();
    void HandleTransformChanged(int mask);
    // Sets the hierarchy-dirty bytes of the canvas and of its parents up to
    // the first that has records.
    static void MarkCanvasHierarchyDirty(Canvas& canvas);
    // Points the attached records at the renderer's vertices at once, so no
    // record keeps a freed array until the next sync.
    void RefreshRecordVertices();
    void SetCanvas(Canvas* canvas);

    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<UIVertex> m_Vertices;
    int32_t m_MaterialID = 0;
    int32_t m_MaskMaterialID = 0;
    int32_t m_MaskPopMaterialID = 0;
    int32_t m_TextureID = 0;
    uint16_t m_DirtyBits = 0;
    bool m_IsMask = false;
    bool m_WarnedPartialQuad = false;
    // By instance ID, so a destroyed canvas is never reached.
    int32_t m_CanvasID = 0;
    ElementSlot m_MainSlot;
    ElementSlot m_PopSlot;
};
}  // namespace UI
