// ParticleEmitter: the abstract legacy emitter. It owns the particle array
// that the animator, collider and renderer of its game object share, decides
// how many particles each frame makes and gives them their shared start
// values; a concrete emitter places them.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Matrix3x3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticle.h"

using LegacyParticleArray = DynamicArray<LegacyParticle>;

class ParticleEmitter : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(ParticleEmitter, Moxel::Component, 88, true)
public:
    ParticleEmitter(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int operation) override;

    // Places particles [first, end) of the array, which start zeroed.
    virtual void InitParticles(LegacyParticleArray& particles, const Vector3f& baseVelocity, const Matrix3x3f& rotation,
                               size_t first) = 0;

    // Emission for one frame by the rate or one burst.
    void Emit(float deltaTime);
    void SpawnParticles(size_t count, float invDeltaTime);
    void SetActive(bool active);
    bool IsInActiveList() const { return m_ActiveNode.IsInList(); }
    // The instance IDs of the active emitters, in list order.
    static DynamicArray<int32_t> SnapshotActiveEmitters();

    // Rewritten at the start of each of the emitter's updates.
    void UpdateFrameState();

    LegacyParticleArray& GetParticles() { return m_Particles; }
    const LegacyParticleArray& GetParticles() const { return m_Particles; }
    LegacyParticleFrameState& GetFrameState() { return m_FrameState; }
    const LegacyParticleFrameState& GetFrameState() const { return m_FrameState; }

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool GetEmit() const { return m_Emit; }
    void SetEmit(bool emit) { m_Emit = emit; }
    bool IsOneShot() const { return m_OneShot; }
    void SetOneShot(bool oneShot) { m_OneShot = oneShot; }
    void SetEnergy(float minEnergy, float maxEnergy);
    void SetEmission(float minEmission, float maxEmission);
    void SetSize(float minSize, float maxSize);
    float GetEmitterVelocityScale() const { return m_EmitterVelocityScale; }
    void SetEmitterVelocityShare(float scale) { m_EmitterVelocityScale = FiniteOrDefault(scale, 0.05f); }
    float GetCarriedEmission() const { return m_CarriedEmission; }

protected:
    // The start values every emitter shares, drawn in this order: energy,
    // start place, then the concrete emitter's offset, motion, size.
    struct SpawnFrame
    {
        Vector3f baseVelocity;
        Matrix3x3f rotation;
        float deltaTime;
    };
    void DrawEnergy(LegacyParticle& particle, LegacyRandom& random, float deltaTime) const;
    void DrawStartPlace(LegacyParticle& particle, LegacyRandom& random, const SpawnFrame& frame) const;
    // Velocity = start velocity plus the random velocity; rotation, spin, colour.
    void DrawMotion(LegacyParticle& particle, LegacyRandom& random, const SpawnFrame& frame,
                    const Vector3f& startVelocity) const;
    void DrawSize(LegacyParticle& particle, LegacyRandom& random) const;
    SpawnFrame CurrentSpawnFrame(const Vector3f& baseVelocity, const Matrix3x3f& rotation) const;
    void CheckConsistency();

    bool m_Enabled = true;
    bool m_Emit = true;
    float m_MinSize = 0.1f;
    float m_MaxSize = 0.1f;
    float m_MinEnergy = 3.0f;
    float m_MaxEnergy = 3.0f;
    float m_MinEmission = 50.0f;
    float m_MaxEmission = 50.0f;
    Vector3f m_WorldVelocity = Vector3f(0, 0, 0);
    Vector3f m_LocalVelocity = Vector3f(0, 0, 0);
    Vector3f m_RndVelocity = Vector3f(0, 0, 0);
    float m_EmitterVelocityScale = 0.05f;
    Vector3f m_TangentVelocity = Vector3f(0, 0, 0);
    float m_AngularVelocity = 0.0f;
    float m_RndAngularVelocity = 0.0f;
    bool m_RndRotation = false;
    bool m_UseWorldSpace = true;
    bool m_OneShot = false;

private:
    Vector3f CurrentEmitterPosition() const;

    LegacyParticleFrameState m_FrameState{};
    Vector3f m_EmitterPosition = Vector3f(0, 0, 0);
    Vector3f m_PreviousEmitterPosition = Vector3f(0, 0, 0);
    float m_CarriedEmission = 0.0f;
    float m_SpawnDeltaTime = 0.0f;
    bool m_FirstUpdate = true;
    ListNode<ParticleEmitter> m_ActiveNode;
    LegacyParticleArray m_Particles;
};
