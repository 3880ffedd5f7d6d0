// A small particle buffer for the module tests: n particles at rest at the
// origin, half-way through a two-second life unless a test says otherwise,
// each with its own seed.
#pragma once

#include <cstddef>

#include "Runtime/ParticleSystem/ParticleBuffer.h"

inline void FillParticles(ParticleBuffer& particles, size_t n, float startLifetime = 2.0f, float lifetime = 1.0f)
{
    ASSERT_TRUE(particles.Resize(n));
    for (size_t i = 0; i < n; ++i)
    {
        particles.position[i] = particles.velocity[i] = particles.moduleVelocity[i] = Vector3f(0, 0, 0);
        particles.rotation[i] = 0.0f;
        particles.size[i] = 1.0f;
        particles.color[i] = ColorRGBA32(255, 255, 255, 255);
        particles.randomSeed[i] = static_cast<uint32_t>(1000 + 7 * i);
        particles.startLifetime[i] = startLifetime;
        particles.lifetime[i] = lifetime;
        if (float* angular = particles.angularVelocity())
            angular[i] = 0.0f;
    }
}
