// The emission counts of a step: the rate with its carry, and the bursts.
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"

namespace
{
// Amounts below this keep a spacing of 1 instead of taking a reciprocal, so an amount of zero is
// never divided by.
constexpr float kMinSpreadAmount = 0.0001f;
constexpr float kWrapBurstMargin = 0.0001f;
}  // namespace

template <class TransferFunction>
void EmissionModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(m_Type);
    TRANSFER(rate);
    static const char* const kCountNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
    static const char* const kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstCounts[i], kCountNames[i]);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstTimes[i], kTimeNames[i]);
    TRANSFER(m_BurstCount);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        CheckConsistency();
}

void EmissionModule::CheckConsistency()
{
    // Written as a negated comparison so that a NaN rate becomes 0 too.
    if (!(rate.scalar >= 0.0f))
        rate.scalar = 0.0f;
    // Baked again because the clamp above may have changed the scalar.
    rate.baked = rate.Bake(rate.scalar);
    // The module holds four bursts and the count drives the loops over them.
    m_BurstCount = std::min<uint8_t>(m_BurstCount, kMaxBursts);
    for (int i = 0; i < m_BurstCount; ++i)
        if (!(burstTimes[i] >= 0.0f))
            burstTimes[i] = 0.0f;
}

EmissionCounts EmissionModule::ComputeEmission(const Vector3f& emitterVelocity, float t0, float t1, float dt,
                                               float duration, float state[2])
{
    float amount;
    const float a = std::max(t0, 0.0f);
    float b = std::max(t1, 0.0f);
    // Playback that looped within the step shows as an end time below the start time.
    const bool wrapped = b < a;
    if (EmitsByDistance())
        amount = Magnitude(emitterVelocity) * std::max(RateAt(t1 / duration), 0.0f) * dt;
    else if (wrapped)
        amount = b * std::max(RateAt(b / duration), 0.0f) + (duration - a) * std::max(RateAt(1.0f), 0.0f);
    else
        amount = (b - a) * std::max(RateAt(b / duration), 0.0f);
    // An infinite or NaN amount would otherwise enter the carry and spoil the following steps.
    if (!std::isfinite(amount))
        amount = 0.0f;
    // The spacing is a fraction of the step: an amount of 4 gives 0.25.
    state[0] = amount >= kMinSpreadAmount ? 1.0f / amount : 1.0f;
    // With an amount of 2.4 and a carry of 0.7 the total is 3.1, so 3 particles are emitted and
    // about 0.1 is carried on.
    const float total = amount + state[1];
    // A total beyond the count's range emits the most a step can name; the
    // particle limit cuts it down anyway.
    const float whole = std::min(std::floor(total), 4294967040.0f);
    state[1] = std::clamp(total - whole, 0.0f, 1.0f);
    EmissionCounts counts;
    counts.interpolated = counts.total = static_cast<uint32_t>(whole);
    if (EmitsByDistance())
        return counts;
    const int bursts = std::min<int>(m_BurstCount, kMaxBursts);
    // The range is half open, so a burst on the boundary of two steps fires in the later one only.
    auto fire = [&](float from, float to) {
        for (int i = 0; i < bursts; ++i)
            if (burstTimes[i] >= from && burstTimes[i] < to)
                counts.total += burstCounts[i];
    };
    if (wrapped)
    {
        // For a duration of 5, a step from 4.9 to 0.1 fires [0, 0.1) here and [4.9, 5.0001) below.
        // The margin lets in a burst set exactly at the duration, which a half-open range ending
        // there would leave out.
        fire(0.0f, b);
        b = duration + kWrapBurstMargin;
    }
    fire(a, b);
    return counts;
}

#include "Runtime/Objects/ObjectTransfers.h"
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(EmissionModule);
