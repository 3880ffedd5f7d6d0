// ParticleAnimator: the legacy stage that ages, fades, pushes, spins, grows
// and removes the particles of its game object's emitter, and may destroy
// the game object once they are gone.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"

// c0 + (c1 − c0)·u / 256 per 8-bit channel of two packed colours, two
// channels at a time, as the colour table blends them.
inline ColorRGBA32 BlendPackedColors(uint32_t c0, uint32_t c1, uint32_t u)
{
    // Each channel has 8 spare bits above it, where the product's fraction lands before the mask
    // drops it. A falling channel wraps around and comes out right: 200 to 100 at u = 128 gives
    // 150. u must not exceed 256; at 255 the result can stop just short of c1.
    const uint32_t low = ((c0 & 0x00FF00FFu) + ((((c1 & 0x00FF00FFu) - (c0 & 0x00FF00FFu)) * u) >> 8)) & 0x00FF00FFu;
    // The other two channels are shifted down first to gain the same spare bits.
    const uint32_t high =
        (((c0 & 0xFF00FF00u) >> 8) + (((((c1 & 0xFF00FF00u) >> 8) - ((c0 & 0xFF00FF00u) >> 8)) * u) >> 8)) &
        0x00FF00FFu;
    const uint32_t packed = low | (high << 8);
    return ColorRGBA32(static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                       static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24));
}

// The setters store values as given; only reading through Transfer replaces non-finite ones.
class ParticleAnimator : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(ParticleAnimator, Moxel::Component, 12, false)
public:
    // Five keys divide a lifetime into four equal spans.
    static constexpr int kColorKeyCount = 5;
    // Turning autodestruct on arms it, and the first update that finds particles moves it to
    // kAutodestructAfterParticles. Turning it off resets either state.
    enum AutodestructState
    {
        kAutodestructOff = 0,
        kAutodestructArmed = 1,
        kAutodestructAfterParticles = 2
    };

    ParticleAnimator(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass();

    void AnimateParticles(LegacyParticleArray& particles, LegacyParticleFrameState& state, float deltaTime);
    bool WouldAutodestruct(const LegacyParticleFrameState& state) const;

    void SetColorKey(int key, const ColorRGBA32& color);
    void SetAnimatesColor(bool animates) { m_DoesAnimateColor = animates; }
    void SetForce(const Vector3f& force) { m_Force = force; }
    void SetRandomForce(const Vector3f& force) { m_RndForce = force; }
    void SetRotationAxes(const Vector3f& world, const Vector3f& local)
    {
        m_WorldRotationAxis = world;
        m_LocalRotationAxis = local;
    }
    // The share of velocity kept after one second.
    void SetDamping(float damping) { m_Damping = damping; }
    void SetSizeGrow(float grow) { m_SizeGrow = grow; }
    void SetStopSimulation(bool stop) { m_StopSimulation = stop; }
    void SetAutodestruct(bool autodestruct);
    int GetAutodestructState() const { return m_AutodestructState; }

private:
    Vector3f SpinAxis(bool worldSpace) const;

    bool m_DoesAnimateColor = true;
    ColorRGBA32 m_ColorAnimation[kColorKeyCount];
    // The axis's length is the turning rate in radians per second.
    Vector3f m_WorldRotationAxis = Vector3f(0, 0, 0);
    Vector3f m_LocalRotationAxis = Vector3f(0, 0, 0);
    float m_SizeGrow = 0.0f;
    // The largest random push per axis, in either direction.
    Vector3f m_RndForce = Vector3f(0, 0, 0);
    Vector3f m_Force = Vector3f(0, 0, 0);
    float m_Damping = 1.0f;
    bool m_StopSimulation = false;
    // Holds an AutodestructState value.
    int m_AutodestructState = kAutodestructOff;
};
