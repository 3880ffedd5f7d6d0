// OcclusionArea: a box of the scene for occlusion culling, and whether
// cameras may stand in it. The player keeps it as data only.
#pragma once

#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Component.h"

class OcclusionArea : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(OcclusionArea, Moxel::Component, 192, false)
public:
    OcclusionArea(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void Reset() override;

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size) { m_Size = size; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    bool IsViewVolume() const { return m_IsViewVolume; }
    void SetViewVolume(bool viewVolume) { m_IsViewVolume = viewVolume; }

private:
    Vector3f m_Size{1.0f, 1.0f, 1.0f};
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
    bool m_IsViewVolume = true;
};
