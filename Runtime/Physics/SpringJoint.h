// SpringJoint: keeps the distance between its anchor and the connected
// anchor within a band and pulls it back with a spring, through the kit's
// distance joint, which it keeps across re-creations.
#pragma once

#include "Runtime/Physics/Joint.h"

class SpringJoint : public Joint
{
    DECLARE_OBJECT_CLASS(SpringJoint, Joint, 145, false)
public:
    static constexpr float kDefaultSpring = 10.0f;
    static constexpr float kDefaultDamper = 0.2f;

    SpringJoint(MemLabelIdentifier label, ObjectCreationMode mode) : Joint(label, mode) {}

    void Create() override;
    void Reset() override;

    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    float GetSpring() const { return m_Spring; }
    float GetDamper() const { return m_Damper; }
    // Each stores, then reconfigures a live kit joint.
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetSpring(float spring);
    void SetDamper(float damper);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void Reconfigure();

    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    float m_Spring = kDefaultSpring;
    float m_Damper = kDefaultDamper;
};
