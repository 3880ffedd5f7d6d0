// DistanceJoint2D: holds its two anchors at a distance, rigidly, or at most
// that far apart as a rope when only the maximum is kept.
#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"

class DistanceJoint2D : public AnchoredJoint2D
{
    DECLARE_OBJECT_CLASS(DistanceJoint2D, AnchoredJoint2D, 232, false)
public:
    static constexpr float kShortestDistance = 0.005f;

    DistanceJoint2D(MemLabelIdentifier label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    void CheckConsistency() override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance) { ChangeSetting(m_Distance, distance); }
    bool GetMaxDistanceOnly() const { return m_MaxDistanceOnly; }
    void SetMaxDistanceOnly(bool maxOnly) { ChangeSetting(m_MaxDistanceOnly, maxOnly); }

protected:
    void CreateJoint() override;

private:
    float m_Distance = 1.0f;
    bool m_MaxDistanceOnly = false;
};
