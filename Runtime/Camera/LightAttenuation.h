// The falloff of point and spot lights over the squared distance divided by
// the squared range, as the attenuation lookup texture holds it.
#pragma once

// 1 / (1 + 25x), faded linearly to 0 between x = 0.64 and x = 1, 0 beyond.
inline float LightAttenuateNormalized(float distanceSquared)
{
    constexpr float kFadeStart = 0.64f;
    if (distanceSquared >= 1.0f)
        return 0.0f;
    const float attenuation = 1.0f / (1.0f + 25.0f * distanceSquared);
    if (distanceSquared <= kFadeStart)
        return attenuation;
    return attenuation * (1.0f - (distanceSquared - kFadeStart) / (1.0f - kFadeStart));
}
