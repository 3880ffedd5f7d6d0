// UI::RectTransform: the transform of user-interface elements. Its local x
// and y position follow from a rectangle placed inside the parent's
// rectangle by anchors, an anchored position, a size delta and a pivot; it
// keeps that rectangle cached and turns direct moves of the local position
// into a new anchored position.
#pragma once
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Objects/Transform.h"

namespace UI
{
class RectTransform : public Transform
{
    DECLARE_OBJECT_CLASS(RectTransform, Transform, 224, false)
public:
    // Bits answered by UpdateRectTransformSilently.
    static constexpr int kLocalPositionChanged = 1;
    static constexpr int kRectChanged = 2;

    RectTransform(MemLabelIdentifier label, ObjectCreationMode mode);

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void SmartReset() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(int operation) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The class's message handler and stored-field rename.
    static void InitializeClass();

    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    // Each stores unless approximately equal, then updates the rectangle.
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);

    // The cached rectangle, computed first when it never was.
    const Rectf& GetRect();
    Rectf CalculateRectInParent();
    Vector3f CalculatePivotPosition(const Rectf& rectInParent) const;
    int UpdateRectTransformSilently();
    void UpdateRectTransform();
    void UpdateChildRects();
    void HandleTransformChanged(int changeMask);

    // Keeping the rectangle's size and world position over a re-parenting.
    void RecordBeforeReparent(Rectf& rect, Vector3f& worldPosition);
    void RestoreAfterReparent(const Rectf& rect, const Vector3f& worldPosition);

    // Driving-object bookkeeping of the canvas: nothing is driven here.
    Object* GetDrivingObject() const { return nullptr; }
    void SetDrivingObject(Object*) {}
    void SetDrivenProperties(uint32_t) {}

    // Asks scripts to re-apply the values they drive on this transform,
    // through the call the scripting glue installs (nothing without one).
    void SendReapplyDrivenProperties();
    using ReapplyDrivenPropertiesFunction = void (*)(RectTransform& transform);
    static void SetReapplyDrivenPropertiesFunction(ReapplyDrivenPropertiesFunction function);

private:
    void StoreAndUpdate(Vector2f& field, const Vector2f& value);

    Rectf m_Rect;
    Vector2f m_AnchorMin{0.5f, 0.5f};
    Vector2f m_AnchorMax{0.5f, 0.5f};
    Vector2f m_AnchoredPosition{0.0f, 0.0f};
    Vector2f m_SizeDelta{100.0f, 100.0f};
    Vector2f m_Pivot{0.5f, 0.5f};
};
}  // namespace UI

// The component when its class derives from UI::RectTransform, else null.
UI::RectTransform* IsRectTransform(Object* component);

// The class record: the name "RectTransform" and the registry's extra flag.
void RegisterRectTransformClassInfo();
