// Blending value sets, stacking layers and additive differences, with the
// four-float slots as SSE2 lanes.
#include "Runtime/Animation/Kinetra/ValueArrayBlending.h"

#include <emmintrin.h>

#include <algorithm>

#include "Runtime/Core/Assert.h"

namespace kinetra::lanes
{
// The load reads all four floats starting at x and, like the store below, needs a 16-byte aligned
// address; an unaligned one faults.
inline __m128 Load(const math::float4& value) { return _mm_load_ps(&value.x); }
inline void Store(math::float4& value, __m128 lanes) { _mm_store_ps(&value.x, lanes); }

// The dot product in every lane.
inline __m128 Dot(__m128 a, __m128 b)
{
    // The first shuffle swaps neighbouring lanes and the second swaps the halves. Products (1, 2,
    // 3, 4) give pairs (3, 3, 7, 7), then 10 in every lane, so callers can use the result lane by
    // lane without a broadcast.
    const __m128 products = _mm_mul_ps(a, b);
    const __m128 pairs = _mm_add_ps(products, _mm_shuffle_ps(products, products, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_add_ps(pairs, _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(1, 0, 3, 2)));
}

// The result is made to be exclusive-ored onto a vector: −0.0 has only its sign bit set, so a
// negative lane flips the sign it meets and a positive one leaves it alone.
inline __m128 SignBits(__m128 value) { return _mm_and_ps(value, _mm_set1_ps(-0.0f)); }

// q scaled to unit length by the estimate of 1/sqrt refined by two Newton
// steps; a zero quaternion, which has no direction, becomes the identity.
inline __m128 Normalize(__m128 q)
{
    const __m128 squared = Dot(q, q);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 threeHalves = _mm_set1_ps(1.5f);
    // Each step computes e·(1.5 − 0.5·s·e²), whose fixed point is 1/sqrt(s). For s = 4, an
    // estimate of 0.49 becomes about 0.4997, closing in on 0.5.
    __m128 estimate = _mm_rsqrt_ps(squared);
    for (int step = 0; step < 2; ++step)
        estimate = _mm_mul_ps(
            estimate, _mm_sub_ps(threeHalves, _mm_mul_ps(_mm_mul_ps(half, squared), _mm_mul_ps(estimate, estimate))));
    // For a zero q the estimate is infinite and q times it is not a number, so that product must
    // be masked out rather than used. Dot fills all lanes alike, so the mask picks the whole
    // identity or the whole product.
    const __m128 zero = _mm_cmpeq_ps(squared, _mm_setzero_ps());
    const __m128 identity = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
    return _mm_or_ps(_mm_and_ps(zero, identity), _mm_andnot_ps(zero, _mm_mul_ps(q, estimate)));
}

// The Hamilton product a ⊗ b.
inline __m128 Multiply(__m128 a, __m128 b)
{
    const __m128 ax = _mm_shuffle_ps(a, a, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 ay = _mm_shuffle_ps(a, a, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 az = _mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 2, 2, 2));
    const __m128 aw = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 3, 3, 3));
    // Each of these three rows is b reordered and signed for one component of a; the row for aw is
    // b itself. With a = (1, 0, 0, 0) and b = (0, 1, 0, 0), only ax times this row counts and
    // gives (0, 0, 1, 0). Swapping the operands would negate that, so argument order matters at
    // every call.
    const __m128 bwzyx = _mm_mul_ps(_mm_shuffle_ps(b, b, _MM_SHUFFLE(0, 1, 2, 3)), _mm_setr_ps(1, -1, 1, -1));
    const __m128 bzwxy = _mm_mul_ps(_mm_shuffle_ps(b, b, _MM_SHUFFLE(1, 0, 3, 2)), _mm_setr_ps(1, 1, -1, -1));
    const __m128 byxwz = _mm_mul_ps(_mm_shuffle_ps(b, b, _MM_SHUFFLE(2, 3, 0, 1)), _mm_setr_ps(-1, 1, 1, -1));
    __m128 result = _mm_mul_ps(aw, b);
    result = _mm_add_ps(result, _mm_mul_ps(ax, bwzyx));
    result = _mm_add_ps(result, _mm_mul_ps(ay, bzwxy));
    return _mm_add_ps(result, _mm_mul_ps(az, byxwz));
}

// For a unit quaternion this is the inverse rotation; for another length it is the inverse only up
// to scale, which is why the differences built from it are normalised afterwards.
inline __m128 Conjugate(__m128 q) { return _mm_xor_ps(q, _mm_setr_ps(-0.0f, -0.0f, -0.0f, 0.0f)); }

// The rotation scaled towards the identity: (w·x, w·y, w·z, qw), normalised.
inline __m128 Weighted(__m128 q, float weight)
{
    // This is not an even split of the angle: a 90° turn about z, (0, 0, 0.707, 0.707), at weight
    // 0.5 becomes about 53°, not 45°. Weight 0 gives the identity rotation. Since q and −q lead to
    // the same rotation here, callers need no sign alignment first.
    return Normalize(_mm_mul_ps(q, _mm_setr_ps(weight, weight, weight, 1.0f)));
}

// acc + w·q, or acc − w·q when q points away from acc (the sign bit of
// their dot product set), so that q and −q add the same rotation.
inline __m128 AccumulateAligned(__m128 accumulated, __m128 weight, __m128 q)
{
    // The sign comes from the unweighted q, so the weight's own sign does not affect the choice.
    // Against a cleared sum the dot is a zero of either sign, so the first input may enter as q or
    // −q, which is harmless.
    return _mm_add_ps(accumulated, _mm_xor_ps(_mm_mul_ps(weight, q), SignBits(Dot(accumulated, q))));
}
}  // namespace kinetra::lanes

namespace kinetra
{
namespace
{
// The elements of one slot that a mask can admit (those it has flags for),
// reached through plain pointers so the loops stream the arrays.
template <class T>
struct MaskedSlot
{
    // Both pointers are borrowed from the value set and the mask, and are valid only while those
    // live.
    T* values;
    const uint8_t* flags;
    uint32_t count;
};
template <class T>
MaskedSlot<T> Masked(const OffsetPtrArray<T>& values, const ValueArrayMask& mask, ValueArraySlot slot)
{
    // The smaller count bounds every loop: 10 values with 8 flags give 8, and the last two values
    // are neither read nor written. Only this pair is checked, so the other operands must hold at
    // least as many elements.
    return {values.begin(), mask.masks[slot], std::min(values.size(), mask.counts[slot])};
}

inline math::float4 MultiplyAdd(const math::float4& sum, float weight, const math::float4& value)
{
    math::float4 result;
    lanes::Store(result, _mm_add_ps(lanes::Load(sum), _mm_mul_ps(_mm_set1_ps(weight), lanes::Load(value))));
    return result;
}
inline float MultiplyAdd(float sum, float weight, float value) { return sum + weight * value; }

// output = Σ weight·input where flagged, the inputs outermost so that each
// pass streams one array.
template <class T>
void BlendLinearSlot(OffsetPtrArray<T> ValueArray::*slotValues, ValueArraySlot slot, const ValueArray* defaults,
                     ValueArray& output, const ValueArray* const* inputs, const float* weights, uint32_t count,
                     float totalWeight, const ValueArrayMask& mask)
{
    // Flagged elements are cleared before any input is read, so the output must not also be one of
    // the inputs or the defaults. Unflagged elements are stored back with their own value.
    const MaskedSlot<T> into = Masked(output.*slotValues, mask, slot);
    for (uint32_t i = 0; i < into.count; ++i)
        into.values[i] = into.flags[i] != 0 ? T{} : into.values[i];
    auto accumulate = [&](const ValueArray& input, float weight) {
        const T* from = (input.*slotValues).begin();
        for (uint32_t i = 0; i < into.count; ++i)
            into.values[i] = into.flags[i] != 0 ? MultiplyAdd(into.values[i], weight, from[i]) : into.values[i];
    };
    for (uint32_t k = 0; k < count; ++k)
        accumulate(*inputs[k], weights[k]);
    // Weights 0.5 and 0.3 leave 0.2 for the defaults. A total above 1 is not scaled down: 0.8 and
    // 0.7 sum to 1.5 times a shared value. With no inputs the defaults enter at full weight.
    if (defaults != nullptr && totalWeight < 1.0f)
        accumulate(*defaults, 1.0f - totalWeight);
}

// One layer's slot onto the output where the layer's mask is set, against
// the default where `unwritten` is still set (then cleared).
template <class T, class Combine>
void ApplyLayerSlot(OffsetPtrArray<T> ValueArray::*slotValues, ValueArraySlot slot, const ValueArray& defaults,
                    const ValueArray& layerValues, const ValueArrayMask& layerMask, ValueArray& output,
                    ValueArrayMask& unwritten, Combine combine)
{
    const MaskedSlot<T> into = Masked(output.*slotValues, layerMask, slot);
    const T* layer = (layerValues.*slotValues).begin();
    const T* fallback = (defaults.*slotValues).begin();
    uint8_t* untouched = unwritten.masks[slot];
    // Elements past the end of `unwritten` have no record of being written, so the second loop
    // combines them with the output's current value. With 6 admitted elements and 4 tracked flags,
    // elements 4 and 5 go that way.
    const uint32_t tracked = std::min(into.count, unwritten.counts[slot]);
    for (uint32_t i = 0; i < tracked; ++i)
    {
        if (into.flags[i] == 0)
            continue;
        // The first layer to reach an element meets the default, not whatever the output held
        // before; later layers meet the result of the earlier ones. Layers must therefore be
        // applied in stacking order with the same `unwritten` mask.
        const T& base = untouched[i] != 0 ? fallback[i] : into.values[i];
        into.values[i] = combine(layer[i], base);
        // The flag is cleared whatever the weight, even when `combine` hands back the base. A
        // layer at weight 0 thus still writes the default into an untouched element.
        untouched[i] = 0;
    }
    for (uint32_t i = tracked; i < into.count; ++i)
        if (into.flags[i] != 0)
            into.values[i] = combine(layer[i], into.values[i]);
}

// Calls visit(slot, that slot's array of ValueArray) for the two four-lane
// slots whose arithmetic is linear.
template <class Visit>
void VisitLinearLaneSlots(Visit&& visit)
{
    visit(kPositionValues, &ValueArray::m_PositionValues);
    visit(kScaleValues, &ValueArray::m_ScaleValues);
}

inline math::float4 StoredLanes(__m128 lanes)
{
    math::float4 value;
    lanes::Store(value, lanes);
    return value;
}
}  // namespace

void WeightedBlendValues(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs,
                         const float* weights, uint32_t count, const ValueArrayMask& mask)
{
    // The sum is taken once, over all inputs, so every slot completes with the same share of
    // defaults.
    float totalWeight = 0.0f;
    for (uint32_t k = 0; k < count; ++k)
        totalWeight += weights[k];

    BlendLinearSlot(&ValueArray::m_PositionValues, kPositionValues, defaults, output, inputs, weights, count,
                    totalWeight, mask);
    // The rotations accumulate in the output, each input aligned to the sum so far.
    const MaskedSlot<math::float4> rotations = Masked(output.m_QuaternionValues, mask, kRotationValues);
    // As in the linear slots, the output is the accumulator, so it must be distinct from the
    // inputs and the defaults.
    for (uint32_t i = 0; i < rotations.count; ++i)
        if (rotations.flags[i] != 0)
            rotations.values[i] = math::float4{};
    auto accumulate = [&](const ValueArray& input, float weight) {
        const math::float4* from = input.m_QuaternionValues.begin();
        const __m128 lanes = _mm_set1_ps(weight);
        for (uint32_t i = 0; i < rotations.count; ++i)
            if (rotations.flags[i] != 0)
                lanes::Store(rotations.values[i],
                             lanes::AccumulateAligned(lanes::Load(rotations.values[i]), lanes, lanes::Load(from[i])));
    };
    // Input order matters: each quaternion is aligned to the sum of those before it, and the
    // defaults come last.
    for (uint32_t k = 0; k < count; ++k)
        accumulate(*inputs[k], weights[k]);
    if (defaults != nullptr && totalWeight < 1.0f)
        accumulate(*defaults, 1.0f - totalWeight);
    // Normalising waits until the whole sum is in, because scaling in between would change the
    // relative weights. It also absorbs a total above 1: equal inputs at 0.8 and 0.7 give 1.5·q,
    // which returns to q. A sum of zero becomes the identity.
    for (uint32_t i = 0; i < rotations.count; ++i)
        if (rotations.flags[i] != 0)
            lanes::Store(rotations.values[i], lanes::Normalize(lanes::Load(rotations.values[i])));
    BlendLinearSlot(&ValueArray::m_ScaleValues, kScaleValues, defaults, output, inputs, weights, count, totalWeight,
                    mask);
    BlendLinearSlot(&ValueArray::m_FloatValues, kFloatValues, defaults, output, inputs, weights, count, totalWeight,
                    mask);

    // Without inputs there is no integer set to choose, so the output's integers stay as they
    // were, although the other slots have been rewritten.
    if (count == 0)
        return;
    // The defaults do not compete: a single input at weight 0.1 still supplies the integers while
    // the defaults supply 0.9 of the floats. The strict comparison keeps the earlier input, so
    // 0.4, 0.4, 0.2 selects input 0.
    uint32_t heaviest = 0;
    for (uint32_t k = 1; k < count; ++k)
        if (weights[k] > weights[heaviest])
            heaviest = k;
    const MaskedSlot<int32_t> integers = Masked(output.m_IntValues, mask, kIntValues);
    const int32_t* from = inputs[heaviest]->m_IntValues.begin();
    for (uint32_t i = 0; i < integers.count; ++i)
        if (integers.flags[i] != 0)
            integers.values[i] = from[i];
}

void ApplyLayerToValues(const ValueArray& defaults, const ValueArray& layerValues, const ValueArrayMask& layerMask,
                        bool additive, ValueArray& output, ValueArrayMask& unwritten, float weight)
{
    const __m128 weights = _mm_set1_ps(weight);
    // Every slot goes through this one call, so `combine` always receives the layer's value first
    // and the base second, and the `unwritten` bookkeeping stays the same for all kinds.
    auto apply = [&](auto slotValues, ValueArraySlot slot, auto combine) {
        ApplyLayerSlot(slotValues, slot, defaults, layerValues, layerMask, output, unwritten, combine);
    };
    // The additive flag and the weight choose one loop per slot.
    auto applyLinearLanes = [&](ValueArraySlot slot, OffsetPtrArray<math::float4> ValueArray::*slotValues) {
        // Additive is tested before the weight, so an additive layer above weight 1 is still
        // scaled, whereas an override at 1 or more copies the layer and never extrapolates.
        if (additive)
            apply(slotValues, slot, [&](const math::float4& layer, const math::float4& base) {
                // Scales are added too, matching differences made by subtraction: a base of 1 with
                // a difference of 0.5 at weight 0.5 gives 1.25.
                return StoredLanes(_mm_add_ps(_mm_mul_ps(weights, lanes::Load(layer)), lanes::Load(base)));
            });
        else if (weight < 1.0f)
            apply(slotValues, slot, [&](const math::float4& layer, const math::float4& base) {
                // A base of 2 and a layer of 6 at weight 0.25 give 2 + 0.25·4 = 3.
                const __m128 from = lanes::Load(base);
                return StoredLanes(_mm_add_ps(from, _mm_mul_ps(weights, _mm_sub_ps(lanes::Load(layer), from))));
            });
        else
            apply(slotValues, slot, [](const math::float4& layer, const math::float4&) { return layer; });
    };

    applyLinearLanes(kPositionValues, &ValueArray::m_PositionValues);
    const auto rotations = &ValueArray::m_QuaternionValues;
    if (additive)
        apply(rotations, kRotationValues, [&](const math::float4& layer, const math::float4& base) {
            // The weighted layer stands on the right because SubtractReferenceValues builds its
            // difference as conj(reference) ⊗ value; on the left it would turn about different
            // axes. That factor has unit length, so the product keeps the length of the base.
            return StoredLanes(lanes::Multiply(lanes::Load(base), lanes::Weighted(lanes::Load(layer), weight)));
        });
    else if (weight < 1.0f)
        apply(rotations, kRotationValues, [&](const math::float4& layer, const math::float4& base) {
            const __m128 from = lanes::Load(base);
            const __m128 to = lanes::Load(layer);
            // Flipping the layer towards the base makes the blend take the shorter way. For base
            // (0, 0, 0, 1) and layer (0, 0, −0.6, −0.8) at weight 0.5, the midpoint is (0, 0, 0.3,
            // 0.9); unflipped it would be (0, 0, −0.3, 0.1), a quite different rotation.
            const __m128 aligned = _mm_xor_ps(to, lanes::SignBits(lanes::Dot(to, from)));
            return StoredLanes(lanes::Normalize(_mm_add_ps(from, _mm_mul_ps(weights, _mm_sub_ps(aligned, from)))));
        });
    else
        apply(rotations, kRotationValues, [](const math::float4& layer, const math::float4&) { return layer; });
    applyLinearLanes(kScaleValues, &ValueArray::m_ScaleValues);

    const auto floats = &ValueArray::m_FloatValues;
    if (additive)
        apply(floats, kFloatValues, [&](float layer, float base) { return layer * weight + base; });
    else if (weight < 1.0f)
        apply(floats, kFloatValues, [&](float layer, float base) { return layer * weight + (1.0f - weight) * base; });
    else
        apply(floats, kFloatValues, [](float layer, float) { return layer; });
    // Integers switch instead of mixing, and at exactly 0.5 the base stays. The additive flag
    // plays no part here: an additive layer above 0.5 replaces the integer rather than adding to
    // it.
    const bool takeLayer = weight > 0.5f;
    apply(&ValueArray::m_IntValues, kIntValues, [&](int32_t layer, int32_t base) { return takeLayer ? layer : base; });
}

// The result is the input an additive layer expects: applied at weight 1 onto the reference, it
// gives the original values back, apart from rounding and the sign of a quaternion. A value equal
// to its reference leaves zero, or the identity for a rotation.
void SubtractReferenceValues(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    VisitLinearLaneSlots([&](ValueArraySlot slot, OffsetPtrArray<math::float4> ValueArray::*slotValues) {
        const MaskedSlot<math::float4> into = Masked(values.*slotValues, mask, slot);
        const math::float4* from = (reference.*slotValues).begin();
        for (uint32_t i = 0; i < into.count; ++i)
            if (into.flags[i] != 0)
                lanes::Store(into.values[i], _mm_sub_ps(lanes::Load(into.values[i]), lanes::Load(from[i])));
    });
    const MaskedSlot<math::float4> rotations = Masked(values.m_QuaternionValues, mask, kRotationValues);
    for (uint32_t i = 0; i < rotations.count; ++i)
        if (rotations.flags[i] != 0)
            lanes::Store(rotations.values[i], lanes::Normalize(lanes::Multiply(
                                                  lanes::Conjugate(lanes::Load(reference.m_QuaternionValues[i])),
                                                  lanes::Load(rotations.values[i]))));
    const MaskedSlot<float> floats = Masked(values.m_FloatValues, mask, kFloatValues);
    for (uint32_t i = 0; i < floats.count; ++i)
        if (floats.flags[i] != 0)
            floats.values[i] -= reference.m_FloatValues[i];
}

// With an output equal to `b`, weight 1 arrives at `a` and weight 0 changes no rotation or value
// beyond rounding. Each element of `a` and `b` is read before the same output element is stored,
// so the output may be either of them, unlike in WeightedBlendValues.
void AddWeightedValueDifference(const ValueArray& a, const ValueArray& b, ValueArray& output,
                                const ValueArrayMask& mask, float weight)
{
    const __m128 weights = _mm_set1_ps(weight);
    VisitLinearLaneSlots([&](ValueArraySlot slot, OffsetPtrArray<math::float4> ValueArray::*slotValues) {
        const MaskedSlot<math::float4> into = Masked(output.*slotValues, mask, slot);
        for (uint32_t i = 0; i < into.count; ++i)
        {
            if (into.flags[i] == 0)
                continue;
            const __m128 difference = _mm_sub_ps(lanes::Load((a.*slotValues)[i]), lanes::Load((b.*slotValues)[i]));
            lanes::Store(into.values[i], _mm_add_ps(lanes::Load(into.values[i]), _mm_mul_ps(weights, difference)));
        }
    });
    const MaskedSlot<math::float4> rotations = Masked(output.m_QuaternionValues, mask, kRotationValues);
    for (uint32_t i = 0; i < rotations.count; ++i)
    {
        if (rotations.flags[i] == 0)
            continue;
        // This is the turn that leads from b to a when multiplied on the right: b ⊗ conj(b) ⊗ a =
        // a for a unit b.
        const __m128 difference = lanes::Multiply(lanes::Conjugate(lanes::Load(b.m_QuaternionValues[i])),
                                                  lanes::Load(a.m_QuaternionValues[i]));
        // Normalising the product keeps length errors from building up when differences are added
        // to the same output repeatedly.
        lanes::Store(rotations.values[i], lanes::Normalize(lanes::Multiply(lanes::Load(rotations.values[i]),
                                                                           lanes::Weighted(difference, weight))));
    }
    const MaskedSlot<float> floats = Masked(output.m_FloatValues, mask, kFloatValues);
    for (uint32_t i = 0; i < floats.count; ++i)
        if (floats.flags[i] != 0)
            floats.values[i] += weight * (a.m_FloatValues[i] - b.m_FloatValues[i]);
}
}  // namespace kinetra
