// The arithmetic that turns evaluated value sets into one: the weighted
// blend of a blend node's or transition's inputs, one layer applied onto
// the controller output (override or additive, with the layer weight), and
// additive differences made against a reference set and applied. Every
// operand is made from one ValueArrayConstant, and every operation writes
// only where its mask is set; bools are never touched. Quaternions are
// (x, y, z, w) with Hamilton products, normalised by a refined reciprocal
// square root; a zero quaternion normalises to the identity.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
// Positions, scales and floats: the weighted sum, completed by the defaults
// (when given) up to a total weight of 1; quaternions: the sign-aligned
// weighted sum so completed, normalised; integers: those of the input with
// the largest weight (the first on ties, input 0 for fewer than two).
void WeightedBlendValues(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs,
                         const float* weights, uint32_t count, const ValueArrayMask& mask);

// One layer into the output where layerMask is set, against the default
// value where `unwritten` is still set (then cleared) and the output's
// otherwise. A weight that is not a number counts as not below 1 and not
// above 0.5.
void ApplyLayerToValues(const ValueArray& defaults, const ValueArray& layerValues, const ValueArrayMask& layerMask,
                        bool additive, ValueArray& output, ValueArrayMask& unwritten, float weight);

// values − reference in place (quaternions: conj(reference) ⊗ value,
// normalised; scales subtracted, not divided); integers are not touched.
void SubtractReferenceValues(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);

// output + weight·(a − b) (quaternions: output ⊗ the weighted
// conj(b) ⊗ a, normalised); integers are not touched.
void AddWeightedValueDifference(const ValueArray& a, const ValueArray& b, ValueArray& output,
                                const ValueArrayMask& mask, float weight);
}  // namespace kinetra
