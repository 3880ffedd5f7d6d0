// PointEffector2D: attracts (negative magnitude) or repels the dynamic
// bodies touching its colliders along the line from a source point, with a
// constant force or one falling with the scaled distance or its square, a
// random variation of the magnitude each step, and drags.
#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/EffectorRandom.h"

class PointEffector2D : public Effector2D
{
    DECLARE_OBJECT_CLASS(PointEffector2D, Effector2D, 250, false)
public:
    // Where the source and the target sit: the body's centre or origin, or
    // the centre of the shape's bounding box.
    enum Anchor : uint8_t
    {
        kAtBody = 0,
        kAtCollider = 1
    };
    enum ForceMode : uint8_t
    {
        kConstant = 0,
        kInverseLinear = 1,
        kInverseSquared = 2
    };
    static constexpr float kSmallestDistanceScale = 0.0001f;

    PointEffector2D(MemLabelIdentifier label, ObjectCreationMode mode) : Effector2D(label, mode) {}

    void CheckConsistency() override;
    void Reset() override;
    void ApplyForces(float fixedDeltaTime) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The setters clamp as the stored values are clamped; a value that is
    // not finite takes its default.
    float GetForceMagnitude() const { return m_ForceMagnitude; }
    void SetForceMagnitude(float magnitude);
    float GetForceVariation() const { return m_ForceVariation; }
    void SetForceVariation(float variation);
    float GetDistanceScale() const { return m_DistanceScale; }
    void SetDistanceScale(float scale);
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    uint8_t GetForceSource() const { return m_ForceSource; }
    void SetForceSource(uint8_t source);
    uint8_t GetForceTarget() const { return m_ForceTarget; }
    void SetForceTarget(uint8_t target);
    uint8_t GetForceMode() const { return m_ForceMode; }
    void SetForceMode(uint8_t mode);

private:
    b2Vec2 SourceOf(const EffectorContact2D& record) const;

    float m_ForceMagnitude = -10.0f;
    float m_ForceVariation = 0.0f;
    float m_DistanceScale = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.0f;
    uint8_t m_ForceSource = kAtBody;
    uint8_t m_ForceTarget = kAtBody;
    uint8_t m_ForceMode = kConstant;
    EffectorRandom m_Random;
};
