// InitialModule: the start values of new particles (lifetime, speed,
// colour, size, rotation), gravity, the share of the emitter's velocity new
// particles inherit, and the particle limit. Always enabled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/ParticleRandom.h"

class ParticleBuffer;
struct Matrix4x4f;
struct ParticleSystemConfig;
struct ParticleSystemPlayback;
struct RecordedEmission;

// The offset of the start speed's per-particle random value.
constexpr uint32_t kStartSpeedRandomOffset = 0x96AA4DE3u;

class InitialModule : public ParticleSystemModule
{
public:
    static constexpr float kMinLifetime = 0.05f;
    static constexpr float kMaxLifetime = 100000.0f;

    InitialModule() : ParticleSystemModule(true) {}
    static const char* GetTypeString() { return "InitialModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency();
    void ResetSeed(const ParticleSystemConfig& config);
    Vector3f GetGravity(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback) const;
    // Gravity into velocity and the per-step module values cleared, for [first, end).
    void Update(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback, ParticleBuffer& particles,
                size_t first, size_t end, float dt) const;
    // Start values for [first, count) emitted at system time `time`.
    void InitializeParticles(const ParticleSystemConfig& config, ParticleBuffer& particles,
                             const Matrix4x4f& emissionMatrix, size_t first, float time);

    // A closed-form batch's particles into [first, first + batch.count),
    // which the caller made room for: those whose lifetime is already over
    // at the batch's age are left out. Returns the end of the created ones.
    size_t CreateBatchParticles(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                                ParticleBuffer& particles, const RecordedEmission& batch, size_t first);

    // Forgets that the missing-physics warning was shown (tests only).
    static void ResetGravityWarningForTests();

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    int32_t maxNumParticles = 1000;
    ParticleRandomState random;

private:
    // Where and when new particles start: the emission's normalized time,
    // as a gradient time too, and the emission frame's origin and forward axis.
    struct StartFrame
    {
        float u;
        uint32_t gradientTime;
        Vector3f origin;
        Vector3f forward;
    };
    static StartFrame MakeStartFrame(const ParticleSystemConfig& config, const Matrix4x4f& emissionMatrix, float time);
    // Slot i's start values from one draw, less its lifetime and random
    // seed; returns the lifetime the draw gives.
    float WriteStartValues(const StartFrame& frame, ParticleBuffer& particles, size_t i);
};

// Normalized time as a 16-bit gradient time: saturated, NaN as 0.
uint32_t GradientTimeOf(float normalizedTime);
