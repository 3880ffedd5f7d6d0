// The guarded reciprocal.
#include "Runtime/Player/RuntimeHelpers.h"

float SafeReciprocal(float x) { return x > 0.00001f ? 1.0f / x : 1.0f; }
