// Blending value sets, stacking layers and additive differences, with the
// four-float slots as SSE2 lanes.
#include "Runtime/Animation/Kinetra/ValueArrayBlending.h"

#include <emmintrin.h>

#include "Runtime/Core/Assert.h"

namespace kinetra::lanes
{
inline __m128 Load(const math::float4& value) { return _mm_load_ps(&value.x); }
inline void Store(math::float4& value, __m128 lanes) { _mm_store_ps(&value.x, lanes); }

// The dot product in every lane.
inline __m128 Dot(__m128 a, __m128 b)
{
    const __m128 products = _mm_mul_ps(a, b);
    const __m128 pairs = _mm_add_ps(products, _mm_shuffle_ps(products, products, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_add_ps(pairs, _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(1, 0, 3, 2)));
}

inline __m128 SignBits(__m128 value) { return _mm_and_ps(value, _mm_set1_ps(-0.0f)); }

// q scaled to unit length by the estimate of 1/sqrt refined by two Newton
// steps; a zero quaternion, which has no direction, becomes the identity.
inline __m128 Normalize(__m128 q)
{
    const __m128 squared = Dot(q, q);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 threeHalves = _mm_set1_ps(1.5f);
    __m128 estimate = _mm_rsqrt_ps(squared);
    for (int step = 0; step < 2; ++step)
        estimate = _mm_mul_ps(
            estimate, _mm_sub_ps(threeHalves, _mm_mul_ps(_mm_mul_ps(half, squared), _mm_mul_ps(estimate, estimate))));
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
    const __m128 bwzyx = _mm_mul_ps(_mm_shuffle_ps(b, b, _MM_SHUFFLE(0, 1, 2, 3)), _mm_setr_ps(1, -1, 1, -1));
    const __m128 bzwxy = _mm_mul_ps(_mm_shuffle_ps(b, b, _MM_SHUFFLE(1, 0, 3, 2)), _mm_setr_ps(1, 1, -1, -1));
    const __m128 byxwz = _mm_mul_ps(_mm_shuffle_ps(b, b, _MM_SHUFFLE(2, 3, 0, 1)), _mm_setr_ps(-1, 1, 1, -1));
    __m128 result = _mm_mul_ps(aw, b);
    result = _mm_add_ps(result, _mm_mul_ps(ax, bwzyx));
    result = _mm_add_ps(result, _mm_mul_ps(ay, bzwxy));
    return _mm_add_ps(result, _mm_mul_ps(az, byxwz));
}

inline __m128 Conjugate(__m128 q) { return _mm_xor_ps(q, _mm_setr_ps(-0.0f, -0.0f, -0.0f, 0.0f)); }

// The rotation scaled towards the identity: (w·x, w·y, w·z, qw), normalised.
inline __m128 Weighted(__m128 q, float weight)
{
    return Normalize(_mm_mul_ps(q, _mm_setr_ps(weight, weight, weight, 1.0f)));
}

// acc + w·q, or acc − w·q when q points away from acc (the sign bit of
// their dot product set), so that q and −q add the same rotation.
inline __m128 AccumulateAligned(__m128 accumulated, __m128 weight, __m128 q)
{
    return _mm_add_ps(accumulated, _mm_xor_ps(_mm_mul_ps(weight, q), SignBits(Dot(accumulated, q))));
}
}  // namespace kinetra::lanes

namespace kinetra
{
namespace
{
bool FlagSet(const ValueArrayMask& mask, ValueArraySlot slot, uint32_t index)
{
    return index < mask.counts[slot] && mask.masks[slot][index] != 0;
}

// The linear weighted sum of one slot, completed by the defaults.
template <class T, class Madd>
void BlendLinearSlot(OffsetPtrArray<T> ValueArray::*slotValues, ValueArraySlot slot, const ValueArray* defaults,
                     ValueArray& output, const ValueArray* const* inputs, const float* weights, uint32_t count,
                     float totalWeight, const ValueArrayMask& mask, Madd multiplyAdd)
{
    const OffsetPtrArray<T>& into = output.*slotValues;
    const bool completeWithDefaults = defaults != nullptr && totalWeight < 1.0f;
    for (uint32_t i = 0; i < into.size(); ++i)
    {
        if (!FlagSet(mask, slot, i))
            continue;
        T sum{};
        for (uint32_t k = 0; k < count; ++k)
            sum = multiplyAdd(sum, weights[k], (inputs[k]->*slotValues)[i]);
        if (completeWithDefaults)
            sum = multiplyAdd(sum, 1.0f - totalWeight, (defaults->*slotValues)[i]);
        into[i] = sum;
    }
}

math::float4 MultiplyAddLanes(const math::float4& sum, float weight, const math::float4& value)
{
    math::float4 result;
    lanes::Store(result, _mm_add_ps(lanes::Load(sum), _mm_mul_ps(_mm_set1_ps(weight), lanes::Load(value))));
    return result;
}
float MultiplyAddFloat(float sum, float weight, float value) { return sum + weight * value; }

// Calls visit(slot, that slot's array of ValueArray) for the three four-lane
// slots whose arithmetic is linear.
template <class Visit>
void VisitLinearLaneSlots(Visit&& visit)
{
    visit(kPositionValues, &ValueArray::m_PositionValues);
    visit(kScaleValues, &ValueArray::m_ScaleValues);
}
}  // namespace

void WeightedBlendValues(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs,
                         const float* weights, uint32_t count, const ValueArrayMask& mask)
{
    float totalWeight = 0.0f;
    for (uint32_t k = 0; k < count; ++k)
        totalWeight += weights[k];
    const bool completeWithDefaults = defaults != nullptr && totalWeight < 1.0f;

    BlendLinearSlot(&ValueArray::m_PositionValues, kPositionValues, defaults, output, inputs, weights, count,
                    totalWeight, mask, MultiplyAddLanes);
    for (uint32_t i = 0; i < output.m_QuaternionValues.size(); ++i)
    {
        if (!FlagSet(mask, kRotationValues, i))
            continue;
        __m128 accumulated = _mm_setzero_ps();
        for (uint32_t k = 0; k < count; ++k)
            accumulated = lanes::AccumulateAligned(accumulated, _mm_set1_ps(weights[k]),
                                                   lanes::Load(inputs[k]->m_QuaternionValues[i]));
        if (completeWithDefaults)
            accumulated = lanes::AccumulateAligned(accumulated, _mm_set1_ps(1.0f - totalWeight),
                                                   lanes::Load(defaults->m_QuaternionValues[i]));
        lanes::Store(output.m_QuaternionValues[i], lanes::Normalize(accumulated));
    }
    BlendLinearSlot(&ValueArray::m_ScaleValues, kScaleValues, defaults, output, inputs, weights, count, totalWeight,
                    mask, MultiplyAddLanes);
    BlendLinearSlot(&ValueArray::m_FloatValues, kFloatValues, defaults, output, inputs, weights, count, totalWeight,
                    mask, MultiplyAddFloat);

    if (count == 0)
        return;
    uint32_t heaviest = 0;
    for (uint32_t k = 1; k < count; ++k)
        if (weights[k] > weights[heaviest])
            heaviest = k;
    for (uint32_t i = 0; i < output.m_IntValues.size(); ++i)
        if (FlagSet(mask, kIntValues, i))
            output.m_IntValues[i] = inputs[heaviest]->m_IntValues[i];
}

void ApplyLayerToValues(const ValueArray& defaults, const ValueArray& layerValues, const ValueArrayMask& layerMask,
                        bool additive, ValueArray& output, ValueArrayMask& unwritten, float weight)
{
    const bool partial = weight < 1.0f;
    const __m128 weights = _mm_set1_ps(weight);
    // The value a layer blends against: the default until a layer wrote it.
    auto baseOf = [&](ValueArraySlot slot, uint32_t i, const auto& defaultValue, const auto& outputValue) {
        const bool untouched = FlagSet(unwritten, slot, i);
        if (i < unwritten.counts[slot])
            unwritten.masks[slot][i] = 0;
        return untouched ? defaultValue : outputValue;
    };

    const auto applyLinearLanes = [&](ValueArraySlot slot, OffsetPtrArray<math::float4> ValueArray::*values) {
        OffsetPtrArray<math::float4>& into = output.*values;
        for (uint32_t i = 0; i < into.size(); ++i)
        {
            if (!FlagSet(layerMask, slot, i))
                continue;
            const __m128 layer = lanes::Load((layerValues.*values)[i]);
            const __m128 base = lanes::Load(baseOf(slot, i, (defaults.*values)[i], into[i]));
            __m128 result = layer;
            if (additive)
                result = _mm_add_ps(_mm_mul_ps(weights, layer), base);
            else if (partial)
                result = _mm_add_ps(base, _mm_mul_ps(weights, _mm_sub_ps(layer, base)));
            lanes::Store(into[i], result);
        }
    };

    applyLinearLanes(kPositionValues, &ValueArray::m_PositionValues);
    for (uint32_t i = 0; i < output.m_QuaternionValues.size(); ++i)
    {
        if (!FlagSet(layerMask, kRotationValues, i))
            continue;
        const __m128 layer = lanes::Load(layerValues.m_QuaternionValues[i]);
        const __m128 base =
            lanes::Load(baseOf(kRotationValues, i, defaults.m_QuaternionValues[i], output.m_QuaternionValues[i]));
        __m128 result = layer;
        if (additive)
            result = lanes::Multiply(base, lanes::Weighted(layer, weight));
        else if (partial)
        {
            const __m128 aligned = _mm_xor_ps(layer, lanes::SignBits(lanes::Dot(layer, base)));
            result = lanes::Normalize(_mm_add_ps(base, _mm_mul_ps(weights, _mm_sub_ps(aligned, base))));
        }
        lanes::Store(output.m_QuaternionValues[i], result);
    }
    applyLinearLanes(kScaleValues, &ValueArray::m_ScaleValues);
    for (uint32_t i = 0; i < output.m_FloatValues.size(); ++i)
    {
        if (!FlagSet(layerMask, kFloatValues, i))
            continue;
        const float layer = layerValues.m_FloatValues[i];
        const float base = baseOf(kFloatValues, i, defaults.m_FloatValues[i], output.m_FloatValues[i]);
        if (additive)
            output.m_FloatValues[i] = layer * weight + base;
        else if (partial)
            output.m_FloatValues[i] = layer * weight + (1.0f - weight) * base;
        else
            output.m_FloatValues[i] = layer;
    }
    for (uint32_t i = 0; i < output.m_IntValues.size(); ++i)
    {
        if (!FlagSet(layerMask, kIntValues, i))
            continue;
        const int32_t base = baseOf(kIntValues, i, defaults.m_IntValues[i], output.m_IntValues[i]);
        output.m_IntValues[i] = weight > 0.5f ? layerValues.m_IntValues[i] : base;
    }
}

void SubtractReferenceValues(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    VisitLinearLaneSlots([&](ValueArraySlot slot, OffsetPtrArray<math::float4> ValueArray::*slotValues) {
        OffsetPtrArray<math::float4>& into = values.*slotValues;
        for (uint32_t i = 0; i < into.size(); ++i)
            if (FlagSet(mask, slot, i))
                lanes::Store(into[i], _mm_sub_ps(lanes::Load(into[i]), lanes::Load((reference.*slotValues)[i])));
    });
    for (uint32_t i = 0; i < values.m_QuaternionValues.size(); ++i)
        if (FlagSet(mask, kRotationValues, i))
            lanes::Store(
                values.m_QuaternionValues[i],
                lanes::Normalize(lanes::Multiply(lanes::Conjugate(lanes::Load(reference.m_QuaternionValues[i])),
                                                 lanes::Load(values.m_QuaternionValues[i]))));
    for (uint32_t i = 0; i < values.m_FloatValues.size(); ++i)
        if (FlagSet(mask, kFloatValues, i))
            values.m_FloatValues[i] -= reference.m_FloatValues[i];
}

void AddWeightedValueDifference(const ValueArray& a, const ValueArray& b, ValueArray& output,
                                const ValueArrayMask& mask, float weight)
{
    const __m128 weights = _mm_set1_ps(weight);
    VisitLinearLaneSlots([&](ValueArraySlot slot, OffsetPtrArray<math::float4> ValueArray::*slotValues) {
        OffsetPtrArray<math::float4>& into = output.*slotValues;
        for (uint32_t i = 0; i < into.size(); ++i)
        {
            if (!FlagSet(mask, slot, i))
                continue;
            const __m128 difference = _mm_sub_ps(lanes::Load((a.*slotValues)[i]), lanes::Load((b.*slotValues)[i]));
            lanes::Store(into[i], _mm_add_ps(lanes::Load(into[i]), _mm_mul_ps(weights, difference)));
        }
    });
    for (uint32_t i = 0; i < output.m_QuaternionValues.size(); ++i)
    {
        if (!FlagSet(mask, kRotationValues, i))
            continue;
        const __m128 difference = lanes::Multiply(lanes::Conjugate(lanes::Load(b.m_QuaternionValues[i])),
                                                  lanes::Load(a.m_QuaternionValues[i]));
        lanes::Store(output.m_QuaternionValues[i],
                     lanes::Normalize(lanes::Multiply(lanes::Load(output.m_QuaternionValues[i]),
                                                      lanes::Weighted(difference, weight))));
    }
    for (uint32_t i = 0; i < output.m_FloatValues.size(); ++i)
        if (FlagSet(mask, kFloatValues, i))
            output.m_FloatValues[i] += weight * (a.m_FloatValues[i] - b.m_FloatValues[i]);
}
}  // namespace kinetra
