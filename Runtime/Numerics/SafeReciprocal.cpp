// The guarded reciprocal.
#include "Runtime/Numerics/SafeReciprocal.h"

#include "Runtime/Numerics/MathConstants.h"

// Divides only above the tolerance; negative and NaN inputs give 1.
float SafeReciprocal(float x) { return x > kZeroTolerance ? 1.0f / x : 1.0f; }
