// Sprite (least form): a named asset cutting a rectangle out of a texture.
// Only what a RectTransform's reset reads exists yet: the rectangle, the
// pivot offset, pixels-per-unit and the bounds they give.
#pragma once
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/NamedObject.h"

class Sprite : public NamedObject
{
    DECLARE_OBJECT_CLASS(Sprite, NamedObject, 213, false)
public:
    Sprite(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    void SetRect(const Rectf& rect) { m_Rect = rect; }
    void SetOffset(const Vector2f& offset) { m_Offset = offset; }
    void SetPixelsToUnits(float pixelsToUnits) { m_PixelsToUnits = pixelsToUnits; }

    // Around the pivot, in world units; flat in z. A non-positive
    // pixels-per-unit gives the zero box.
    AABB GetBounds() const;

private:
    Rectf m_Rect;
    // The pivot's offset from the rectangle's centre, in pixels.
    Vector2f m_Offset{0.0f, 0.0f};
    float m_PixelsToUnits = 100.0f;
};
