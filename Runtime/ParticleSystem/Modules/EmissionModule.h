// EmissionModule: how many particles a step emits, from a rate per second
// of playback time or per unit of emitter travel, plus up to four bursts at
// fixed playback times. The fractional carry and the spacing live in the
// caller's emission state.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/Vector3.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

enum EmissionType : int32_t
{
    kEmissionByTime = 0,
    kEmissionByDistance = 1,
};

struct EmissionCounts
{
    uint32_t total = 0;
    // The part spread over the step; the bursts are not.
    uint32_t interpolated = 0;
};

class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;

    EmissionModule() : ParticleSystemModule(true) {}
    static const char* GetTypeString() { return "EmissionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency();
    // state[0] receives the spacing, state[1] is the carry.
    EmissionCounts ComputeEmission(const Vector3f& emitterVelocity, float t0, float t1, float dt, float duration,
                                   float state[2]);
    bool EmitsByDistance() const { return m_Type != kEmissionByTime; }

    int32_t m_Type = kEmissionByTime;
    MinMaxCurve rate;
    float burstTimes[kMaxBursts] = {0, 0, 0, 0};
    uint16_t burstCounts[kMaxBursts] = {30, 30, 30, 30};
    uint8_t m_BurstCount = 0;

private:
    float RateAt(float u) { return rate.EvaluateMax(u); }
};
