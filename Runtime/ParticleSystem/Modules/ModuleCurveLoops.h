// The per-particle loops the modules share: one curve by the fast-path
// rules, three curves (x, y, z) chosen together, each picked once per call
// so that constant and baked curves skip the key search, and the
// per-particle driving values (normalized age, speed) they run on.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Runtime/Numerics/Vector3.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleBuffer.h"
#include "Runtime/ParticleSystem/ParticleRandom.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

// 0 at birth, 1 at death.
inline float NormalizedAge(const ParticleBuffer& particles, size_t i)
{
    return (particles.startLifetime[i] - particles.lifetime[i]) / particles.startLifetime[i];
}

inline float LerpValue(float a, float b, float r) { return (1.0f - r) * a + r * b; }

// The first, second and third outputs of the generator seeded with
// seed + offset, one per axis.
inline Vector3f ParticleRandomAxes(uint32_t seed, uint32_t offset)
{
    ParticleRandomState state;
    state.Seed(seed + offset);
    const float x = RandomBitsTo01(state.Next());
    const float y = RandomBitsTo01(state.Next());
    return Vector3f(x, y, RandomBitsTo01(state.Next()));
}

inline Vector3f ToSimulationSpace(const ModuleSpace& space, const Vector3f& v)
{
    return space.converted ? space.matrix.MultiplyVector3(v) : v;
}

// apply(i, value) for [first, end), the curve at drive(i) by the fast-path
// rules, with the random value of `offset` drawn only where a loop needs it.
template <class Drive, class Apply>
void ForEachCurveValue(MinMaxCurve& curve, uint32_t offset, const ParticleBuffer& particles, size_t first, size_t end,
                       Drive drive, Apply apply)
{
    if (curve.minMaxState == kMinMaxScalar)
    {
        for (size_t i = first; i < end; ++i)
            apply(i, curve.scalar);
    }
    else if (!curve.baked)
    {
        for (size_t i = first; i < end; ++i)
        {
            const float t = drive(i);
            const float high = curve.scalar * curve.maxCurve.Evaluate(t);
            if (curve.minMaxState == kMinMaxTwoCurves)
                apply(i, LerpValue(curve.scalar * curve.minCurve.Evaluate(t), high,
                                   ParticleRandom01(particles.randomSeed[i], offset)));
            else
                apply(i, high);
        }
    }
    else if (curve.minMaxState == kMinMaxTwoCurves || curve.minMaxState == kMinMaxTwoScalars)
    {
        for (size_t i = first; i < end; ++i)
        {
            const float t = drive(i);
            apply(i, LerpValue(curve.bakedMin.Evaluate(t), curve.bakedMax.Evaluate(t),
                               ParticleRandom01(particles.randomSeed[i], offset)));
        }
    }
    else
    {
        for (size_t i = first; i < end; ++i)
            apply(i, curve.bakedMax.Evaluate(drive(i)));
    }
}

// apply(i, vector) for [first, end): three curves at the normalized age by
// the loop all three choose together, converted into the simulation space.
// The curves are not const: an unbaked curve keeps its evaluation cache.
template <class Apply>
void ForEachCurveVector(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z, uint32_t offset,
                        const ParticleBuffer& particles, size_t first, size_t end, const ModuleSpace& space,
                        Apply apply)
{
    MinMaxCurve* curves[3] = {&x, &y, &z};
    auto all = [&curves](auto test) { return test(*curves[0]) && test(*curves[1]) && test(*curves[2]); };
    if (all([](const MinMaxCurve& c) { return c.minMaxState == kMinMaxScalar; }))
    {
        const Vector3f value = ToSimulationSpace(space, Vector3f(x.scalar, y.scalar, z.scalar));
        for (size_t i = first; i < end; ++i)
            apply(i, value);
        return;
    }
    const bool baked = all([](const MinMaxCurve& c) { return c.baked; });
    const bool random = all(
        [](const MinMaxCurve& c) { return c.minMaxState == kMinMaxTwoCurves || c.minMaxState == kMinMaxTwoScalars; });
    const bool anyTwoCurves = !all([](const MinMaxCurve& c) { return c.minMaxState != kMinMaxTwoCurves; });
    for (size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles, i);
        Vector3f value;
        if (baked && random)
        {
            const Vector3f r = ParticleRandomAxes(particles.randomSeed[i], offset);
            value = Vector3f(LerpValue(x.bakedMin.Evaluate(t), x.bakedMax.Evaluate(t), r.x),
                             LerpValue(y.bakedMin.Evaluate(t), y.bakedMax.Evaluate(t), r.y),
                             LerpValue(z.bakedMin.Evaluate(t), z.bakedMax.Evaluate(t), r.z));
        }
        else if (baked)
            value = Vector3f(x.bakedMax.Evaluate(t), y.bakedMax.Evaluate(t), z.bakedMax.Evaluate(t));
        else
        {
            const Vector3f r = anyTwoCurves ? ParticleRandomAxes(particles.randomSeed[i], offset) : Vector3f(0, 0, 0);
            const float rs[3] = {r.x, r.y, r.z};
            float v[3];
            for (int axis = 0; axis < 3; ++axis)
            {
                MinMaxCurve& c = *curves[axis];
                v[axis] = c.scalar * c.maxCurve.Evaluate(t);
                if (c.minMaxState == kMinMaxTwoCurves)
                    v[axis] = LerpValue(c.scalar * c.minCurve.Evaluate(t), v[axis], rs[axis]);
            }
            value = Vector3f(v[0], v[1], v[2]);
        }
        apply(i, ToSimulationSpace(space, value));
    }
}
