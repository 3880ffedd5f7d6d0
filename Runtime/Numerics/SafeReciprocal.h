// A reciprocal guarded against division by (nearly) zero.
#pragma once

// 1 / x when x is greater than kZeroTolerance (0.00001), else 1.
float SafeReciprocal(float x);
