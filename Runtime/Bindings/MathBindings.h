// The internal calls of the math value types: Quaternion, Matrix4x4,
// Bounds, Rendering.SphericalHarmonicsL2, and the native half of Gradient.
#pragma once

void RegisterMathBindings();
