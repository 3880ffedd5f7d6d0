// OcclusionPortal: a box that the occlusion data treats as a door. While it
// is closed the occlusion culling does not see through it. The portal
// pushes its state into the renderer scene's portal states when it wakes
// up and opens itself there when it is deactivated; the occlusion module
// gives it its index in the data when it builds the portal states. A portal
// the data does not hold (index -1) never reaches the occlusion module.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Component.h"

class OcclusionPortal : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(OcclusionPortal, Moxel::Component, 41, false)
public:
    OcclusionPortal(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int operation) override;

    // Open without a game object, with an inactive one, or with the open flag set.
    bool IsOpenForCulling() const;

    bool GetOpen() const { return m_Open; }
    void SetOpen(bool open) { m_Open = open; }
    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetSize() const { return m_Size; }
    int GetPortalIndex() const { return m_PortalIndex; }
    void SetPortalIndex(int index) { m_PortalIndex = index; }

private:
    void PushState(bool open) const;

    bool m_Open = true;
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
    Vector3f m_Size{1.0f, 1.0f, 1.0f};
    int32_t m_PortalIndex = -1;
};
