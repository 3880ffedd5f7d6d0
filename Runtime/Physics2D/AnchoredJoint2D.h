// AnchoredJoint2D: a 2D joint held at two anchors, one in the own body's
// frame and one in the connected body's (or the world's), each scaled by
// its game object's world scale when the joint is made.
#pragma once

#include <box2d/b2_math.h>

#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Physics2D/Joint2D.h"

class AnchoredJoint2D : public Joint2D
{
    DECLARE_OBJECT_CLASS(AnchoredJoint2D, Joint2D, 229, true)
public:
    AnchoredJoint2D(MemLabelIdentifier label, ObjectCreationMode mode) : Joint2D(label, mode) {}

    // An anchor that is not finite becomes (0, 0), each on its own.
    void CheckConsistency() override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Vector2f& GetAnchor() const { return m_Anchor; }
    void SetAnchor(const Vector2f& anchor) { ChangeSetting(m_Anchor, anchor); }
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    void SetConnectedAnchor(const Vector2f& anchor) { ChangeSetting(m_ConnectedAnchor, anchor); }

protected:
    // The common gate passed and both bodies at hand (made on demand): the
    // definition gets the scaled anchors and true is returned.
    template <class Definition>
    bool StartDefinition(Definition& definition, b2Body*& own, b2Body*& other) const
    {
        if (!PassesCreationGate())
            return false;
        own = GetOwnBody();
        other = GetOtherBody();
        if (own == nullptr || other == nullptr)
            return false;
        definition.localAnchorA = GetScaledAnchor();
        definition.localAnchorB = GetScaledConnectedAnchor();
        return true;
    }
    // FinishCreateJoint with the anchors among the checked settings.
    template <class Definition>
    void FinishAnchoredJoint(Definition& definition, std::initializer_list<float> settings)
    {
        FinishCreateJoint(definition, settings,
                          {definition.localAnchorA.x, definition.localAnchorA.y, definition.localAnchorB.x,
                           definition.localAnchorB.y});
    }

private:
    // The anchors as the library takes them: scaled by the own and the
    // connected game object's world scale ((1, 1) for the ground body).
    b2Vec2 GetScaledAnchor() const;
    b2Vec2 GetScaledConnectedAnchor() const;

    Vector2f m_Anchor{0.0f, 0.0f};
    Vector2f m_ConnectedAnchor{0.0f, 0.0f};
};
