// Value-set blending over a set of 64 positions, 64 quaternions, 64 scales
// and 256 floats: WeightedBlendValues of four inputs and ApplyLayerToValues
// (a partial override), each beside the same arithmetic written with Eigen
// (Array4f, Quaternionf with normalisation) over the same arrays, with a
// floor that copies the output slots with memcpy. After the table, prints
// each row's time as a ratio of its Eigen peer's and of the floor's.
#include <benchmark/benchmark.h>

#include <Eigen/Geometry>

#include <cstdio>
#include <cstring>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Animation/Kinetra/ValueArrayBlending.h"

namespace
{
using namespace kinetra;

// The same count serves positions, rotations and scales, so the layout has 64 * 3 + 256 = 448
// entries in all.
constexpr uint32_t kVectorCount = 64;
constexpr uint32_t kFloatCount = 256;
constexpr uint32_t kInputCount = 4;
// Strictly between 0 and 1, so the layer row has to mix two values rather than copy one: a base of
// 1 and a layer value of 2 give 1 + 0.6 * (2 - 1) = 1.6.
constexpr float kLayerWeight = 0.6f;
// The weights add up to 1, so a blend is a plain weighted average. The x of position 0 is 0.1,
// 0.2, 0.3 and 0.4 in the four inputs and blends to 0.04 + 0.06 + 0.06 + 0.04 = 0.2.
const float kWeights[kInputCount] = {0.4f, 0.3f, 0.2f, 0.1f};

// Heap blocks at 16 bytes, freed with the set.
class BlockAllocator : public memory::Allocator
{
public:
    // The second argument is ignored and each block is aligned to 16. Memory from the aligned
    // operator new has to go back through the aligned operator delete with the same alignment, so
    // the two 16s must change together.
    void* Allocate(uint64_t size, uint64_t) override { return ::operator new(size_t(size), std::align_val_t(16)); }
    void Deallocate(void* pointer) override { ::operator delete(pointer, std::align_val_t(16)); }
};

// Owns the layout, the four inputs, the defaults, the output and both masks. All of them come from
// the one allocator member and go back to it in the destructor.
struct BlendSet
{
    // Fills in the layout first, because each value array and mask below is made from it.
    BlendSet()
    {
        constant = MakeValueArrayConstant(kNoValueType, kVectorCount * 3 + kFloatCount, allocator);
        uint32_t entry = 0;
        // The entry counter runs on through all the loops while the index restarts for each type:
        // entries 0-63 are positions, 64-127 rotations, 128-191 scales and 192-447 floats. Entry
        // 130 is therefore scale 2.
        for (uint32_t type : {kPositionValueType, kRotationValueType, kScaleValueType})
            for (uint32_t i = 0; i < kVectorCount; ++i, ++entry)
            {
                constant->m_ValueArray[entry].m_Type = type;
                constant->m_ValueArray[entry].m_Index = i;
            }
        for (uint32_t i = 0; i < kFloatCount; ++i, ++entry)
        {
            constant->m_ValueArray[entry].m_Type = kFloatValueType;
            constant->m_ValueArray[entry].m_Index = i;
        }
        for (uint32_t k = 0; k < kInputCount; ++k)
        {
            inputs[k] = MakeValueArray(*constant, allocator);
            for (uint32_t i = 0; i < kVectorCount; ++i)
            {
                // Differs per input and per element. Input 1, element 10 gives 0.2 + 0.1 = 0.3,
                // hence position (0.3, -0.3, 0.6, 0) and scale (1.3, 0.7, 1, 1).
                const float v = float(k + 1) * 0.1f + float(i) * 0.01f;
                inputs[k]->m_PositionValues[i] = {v, -v, 2 * v, 0};
                inputs[k]->m_ScaleValues[i] = {1 + v, 1 - v, 1, 1};
                // Every other input points the other way, as blends meet it.
                const float sign = (k & 1) != 0 ? -1.0f : 1.0f;
                // Inputs 1 and 3 are negated, so their dot product with an even input is below
                // zero and the sign correction in the blend has work to do. The values are not
                // unit length: element 0 of input 0 has a squared length of 0.87.
                inputs[k]->m_QuaternionValues[i] = {sign * v, sign * 0.2f, sign * 0.1f, sign * 0.9f};
            }
            // With the weights above, float i blends to 0.3 + 0.4 + 0.3 + i * 0.5, so element 0
            // gives 1.0.
            for (uint32_t i = 0; i < kFloatCount; ++i)
                inputs[k]->m_FloatValues[i] = float(k) + float(i) * 0.5f;
        }
        defaults = MakeValueArray(*constant, allocator);
        output = MakeValueArray(*constant, allocator);
        mask = MakeValueArrayMask(*constant, allocator);
        // Selects every element, so the mask tests in the Eigen rows run but skip nothing.
        FillValueArrayMask(*mask, 1);
        // Not filled here, because both layer rows reset it at the start of each iteration. A
        // nonzero flag means the output element has not been written yet and the default stands in
        // as its base.
        unwritten = MakeValueArrayMask(*constant, allocator);
    }
    ~BlendSet()
    {
        for (ValueArray* values : inputs)
            FreeValueArray(values, allocator);
        FreeValueArray(defaults, allocator);
        FreeValueArray(output, allocator);
        FreeValueArrayMask(mask, allocator);
        FreeValueArrayMask(unwritten, allocator);
        FreeValueArrayConstant(constant, allocator);
    }

    BlockAllocator allocator;
    ValueArrayConstant* constant = nullptr;
    ValueArray* inputs[kInputCount] = {};
    ValueArray* defaults = nullptr;
    ValueArray* output = nullptr;
    ValueArrayMask* mask = nullptr;
    ValueArrayMask* unwritten = nullptr;
};

// One set, built on the first call and shared by all the rows. The rows call it ahead of their
// timing loop, so the build is not timed. Output and the unwritten flags carry over from one row
// to the next; the Eigen rows and the memcpy row leave the inputs alone.
BlendSet& Set()
{
    static BlendSet set;
    return set;
}

// A view, not a copy: assigning to the result writes into the value. It relies on four floats
// lying in a row from x, and the value must outlive the view.
Eigen::Map<Eigen::Array4f> Lanes(math::float4& value) { return Eigen::Map<Eigen::Array4f>(&value.x); }
// The float slot and its flags as fixed-size arrays, so that no temporary
// reaches the heap.
using FloatArray = Eigen::Array<float, kFloatCount, 1>;
using Floats = Eigen::Map<FloatArray>;
using ConstFloats = Eigen::Map<const FloatArray>;
using FlagArray = Eigen::Map<Eigen::Array<uint8_t, kFloatCount, 1>>;

void BM_WeightedBlendValues(benchmark::State& state)
{
    BlendSet& set = Set();
    for (auto _ : state)
    {
        WeightedBlendValues(nullptr, *set.output, set.inputs, kWeights, kInputCount, *set.mask);
        // Makes the compiler assume all memory may be read here, so the stores into the output
        // cannot be dropped or merged across iterations.
        benchmark::ClobberMemory();
    }
}

void BM_EigenWeightedBlend(benchmark::State& state)
{
    BlendSet& set = Set();
    ValueArray& output = *set.output;
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kVectorCount; ++i)
        {
            // The mask holds only ones, yet the test stays part of the timed work for each
            // element.
            if (set.mask->masks[kPositionValues][i] == 0)
                continue;
            Eigen::Array4f sum = Eigen::Array4f::Zero();
            for (uint32_t k = 0; k < kInputCount; ++k)
                sum += kWeights[k] * Lanes(set.inputs[k]->m_PositionValues[i]);
            Lanes(output.m_PositionValues[i]) = sum;
        }
        for (uint32_t i = 0; i < kVectorCount; ++i)
        {
            if (set.mask->masks[kRotationValues][i] == 0)
                continue;
            Eigen::Vector4f sum = Eigen::Vector4f::Zero();
            for (uint32_t k = 0; k < kInputCount; ++k)
            {
                const Eigen::Vector4f q = Lanes(set.inputs[k]->m_QuaternionValues[i]).matrix();
                // Flips an input that points away from the running sum, as q and -q are the same
                // rotation. The first dot product is 0 and keeps its weight; input 1 then gives a
                // negative one and is added with -0.3. Without the flip the weights would act as
                // 0.4 - 0.3 + 0.2 - 0.1 = 0.2 and the inputs would nearly cancel.
                sum += (sum.dot(q) < 0.0f ? -kWeights[k] : kWeights[k]) * q;
            }
            // The constructor takes w first, while coeffs() below returns x, y, z, w, which is the
            // order of the lanes.
            Eigen::Quaternionf blended(sum.w(), sum.x(), sum.y(), sum.z());
            // The weighted sum is not of unit length, since neither the inputs nor their average
            // are, so it must be scaled back to be a rotation.
            blended.normalize();
            Lanes(output.m_QuaternionValues[i]) = blended.coeffs().array();
        }
        for (uint32_t i = 0; i < kVectorCount; ++i)
        {
            if (set.mask->masks[kScaleValues][i] == 0)
                continue;
            Eigen::Array4f sum = Eigen::Array4f::Zero();
            for (uint32_t k = 0; k < kInputCount; ++k)
                sum += kWeights[k] * Lanes(set.inputs[k]->m_ScaleValues[i]);
            Lanes(output.m_ScaleValues[i]) = sum;
        }
        const FlagArray floatFlags(set.mask->masks[kFloatValues]);
        FloatArray sum = FloatArray::Zero();
        for (uint32_t k = 0; k < kInputCount; ++k)
            sum += kWeights[k] * ConstFloats(set.inputs[k]->m_FloatValues.begin());
        Floats floats(output.m_FloatValues.begin());
        // Elements whose flag is 0 keep the value they had. The sum is complete by now, so the
        // output is written once.
        floats = (floatFlags != 0).select(sum, floats);
        benchmark::ClobberMemory();
    }
}

void BM_ApplyLayerToValues(benchmark::State& state)
{
    BlendSet& set = Set();
    for (auto _ : state)
    {
        // Clears the flags in each iteration, inside the timed region; the Eigen row does the
        // same, so both carry that cost.
        FillValueArrayMask(*set.unwritten, 0);
        ApplyLayerToValues(*set.defaults, *set.inputs[0], *set.mask, false, *set.output, *set.unwritten, kLayerWeight);
        benchmark::ClobberMemory();
    }
}

// With the flags cleared, each iteration blends onto the output of the one before. The gap between
// output and layer shrinks to 0.4 of itself each time for positions, scales and floats: 1, 0.4,
// 0.16 and so on.
void BM_EigenApplyLayer(benchmark::State& state)
{
    BlendSet& set = Set();
    ValueArray& output = *set.output;
    const ValueArray& layer = *set.inputs[0];
    const ValueArray& defaults = *set.defaults;
    // The value a layer blends against, as the runtime picks it.
    auto baseOf = [&](ValueArraySlot slot, uint32_t i, math::float4& value, const math::float4& fallback) {
        // Taken by reference, because picking the base also clears the flag.
        uint8_t& untouched = set.unwritten->masks[slot][i];
        // The const_cast is there only because Lanes takes a mutable reference; the fallback is
        // read, never written. The result is a copy, so writing the output afterwards does not
        // change it.
        const Eigen::Array4f base = untouched != 0 ? Lanes(const_cast<math::float4&>(fallback)) : Lanes(value);
        // From here on the element counts as written. A second call for the same element would
        // pick the output value, so call this once per element and only after the mask test.
        untouched = 0;
        return base;
    };
    for (auto _ : state)
    {
        FillValueArrayMask(*set.unwritten, 0);
        for (uint32_t i = 0; i < kVectorCount; ++i)
        {
            if (set.mask->masks[kPositionValues][i] == 0)
                continue;
            const Eigen::Array4f base =
                baseOf(kPositionValues, i, output.m_PositionValues[i], defaults.m_PositionValues[i]);
            Lanes(output.m_PositionValues[i]) = base + kLayerWeight * (Lanes(layer.m_PositionValues[i]) - base);
        }
        for (uint32_t i = 0; i < kVectorCount; ++i)
        {
            if (set.mask->masks[kRotationValues][i] == 0)
                continue;
            // The array returned is a temporary; the copy into a Vector4f is made before it goes
            // away.
            const Eigen::Vector4f base =
                baseOf(kRotationValues, i, output.m_QuaternionValues[i], defaults.m_QuaternionValues[i]).matrix();
            Eigen::Vector4f target = Lanes(layer.m_QuaternionValues[i]).matrix();
            // Turns the layer's rotation to the side of the base, so that the mix takes the
            // shorter way round.
            if (target.dot(base) < 0.0f)
                target = -target;
            // A straight-line mix of the four components, which falls short of unit length between
            // two different rotations; hence the normalisation that follows.
            const Eigen::Vector4f mixed = base + kLayerWeight * (target - base);
            Eigen::Quaternionf blended(mixed.w(), mixed.x(), mixed.y(), mixed.z());
            blended.normalize();
            Lanes(output.m_QuaternionValues[i]) = blended.coeffs().array();
        }
        for (uint32_t i = 0; i < kVectorCount; ++i)
        {
            if (set.mask->masks[kScaleValues][i] == 0)
                continue;
            const Eigen::Array4f base = baseOf(kScaleValues, i, output.m_ScaleValues[i], defaults.m_ScaleValues[i]);
            Lanes(output.m_ScaleValues[i]) = base + kLayerWeight * (Lanes(layer.m_ScaleValues[i]) - base);
        }
        FlagArray untouched(set.unwritten->masks[kFloatValues]);
        const FlagArray written(set.mask->masks[kFloatValues]);
        Floats floats(output.m_FloatValues.begin());
        // Stored as a real array, not as an expression, so the base is fixed before the output and
        // the flags it was read from are overwritten.
        const FloatArray base = (untouched != 0).select(ConstFloats(defaults.m_FloatValues.begin()), floats);
        // The same mix as base + w * (layer - base), written as two products: 0.6 * 2 + 0.4 * 1 =
        // 1.6.
        floats =
            (written != 0)
                .select(kLayerWeight * ConstFloats(layer.m_FloatValues.begin()) + (1.0f - kLayerWeight) * base, floats);
        // Clears the flag just where a float was written; the others stay as they were. This must
        // follow the choice of base, which reads these flags.
        untouched = (written != 0).select(uint8_t(0), untouched);
        benchmark::ClobberMemory();
    }
}

// Ignores the mask and does no arithmetic. At 16 bytes per vector it moves 3 * 64 * 16 + 256 * 4 =
// 4096 bytes per iteration, from an input distinct from the output, so the ranges do not overlap.
void BM_MemcpyOutputSlots(benchmark::State& state)
{
    BlendSet& set = Set();
    const ValueArray& from = *set.inputs[1];
    ValueArray& to = *set.output;
    for (auto _ : state)
    {
        std::memcpy(to.m_PositionValues.begin(), from.m_PositionValues.begin(), kVectorCount * sizeof(math::float4));
        std::memcpy(to.m_QuaternionValues.begin(), from.m_QuaternionValues.begin(),
                    kVectorCount * sizeof(math::float4));
        std::memcpy(to.m_ScaleValues.begin(), from.m_ScaleValues.begin(), kVectorCount * sizeof(math::float4));
        std::memcpy(to.m_FloatValues.begin(), from.m_FloatValues.begin(), kFloatCount * sizeof(float));
        benchmark::ClobberMemory();
    }
}

// Each row is registered under its function's name, and PrintRatios looks times up by the same
// strings, so a rename has to be made in both places.
BENCHMARK(BM_WeightedBlendValues);
BENCHMARK(BM_EigenWeightedBlend);
BENCHMARK(BM_ApplyLayerToValues);
BENCHMARK(BM_EigenApplyLayer);
BENCHMARK(BM_MemcpyOutputSlots);

void PrintRatios(const RatioReporter& reporter)
{
    const double floor = reporter.Time("BM_MemcpyOutputSlots");
    const std::pair<const char*, const char*> rows[] = {{"BM_WeightedBlendValues", "BM_EigenWeightedBlend"},
                                                        {"BM_ApplyLayerToValues", "BM_EigenApplyLayer"}};
    for (const auto& [ours, peer] : rows)
    {
        const double time = reporter.Time(ours);
        const double peerTime = reporter.Time(peer);
        // Needs all three times above zero, so neither division has a zero below the line. Without
        // a time for the floor, neither row prints a ratio.
        if (time > 0 && peerTime > 0 && floor > 0)
            std::printf("%s / Eigen: %.2f; / memcpy floor: %.2f\n", ours, time / peerTime, time / floor);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatios(reporter); });
}
