// SpringJoint2D: pulls its two anchors towards a distance through a spring
// of a frequency and damping ratio, which it keeps when a body's mass
// changes; a frequency of 0 holds the distance rigidly.
#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"

class SpringJoint2D : public AnchoredJoint2D
{
    DECLARE_OBJECT_CLASS(SpringJoint2D, AnchoredJoint2D, 231, false)
public:
    SpringJoint2D(MemLabelIdentifier label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    void CheckConsistency() override;
    void Reset() override;
    void BodyMassChanged() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance) { ChangeSetting(m_Distance, distance); }
    float GetDampingRatio() const { return m_DampingRatio; }
    void SetDampingRatio(float ratio) { ChangeSetting(m_DampingRatio, ratio); }
    float GetFrequency() const { return m_Frequency; }
    void SetFrequency(float frequency) { ChangeSetting(m_Frequency, frequency); }

protected:
    void CreateJoint() override;

private:
    float m_Distance = 1.0f;
    float m_DampingRatio = 0.0f;
    float m_Frequency = 1.0f;
};
