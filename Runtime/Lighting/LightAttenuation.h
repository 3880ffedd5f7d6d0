// The falloff of point and spot lights: the fixed-function quadratic term,
// the importance weight over the squared distance, and the curve the
// built-in attenuation lookup texture holds.
#pragma once

class Light;

// The range's quadratic attenuation term of fixed-function lighting.
float LightQuadraticAttenuation(float range);
// 1 / (1 + 25 d² / range²) for a squared distance d².
float LightAttenuationAt(const Light& light, float squaredDistance);
// The built-in attenuation curve at x = d² / range²: 1 / (1 + 25x), falling
// linearly to 0 between x = 0.64 and 1, and 0 beyond.
float LightAttenuateNormalized(float x);
