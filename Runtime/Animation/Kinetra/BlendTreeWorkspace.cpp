// The blend-tree records of a motion set and the weights of the blend types.
#include "Runtime/Animation/Kinetra/BlendTreeWorkspace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kinetra
{
// Turns a blend tree and its parameter values into a flat list of weighted leaf clips and one
// blended duration. EvaluateBlendTreeLeaves gives the root weight 1 and walks the nodes in array
// order: an inner node's child weights come from ComputeBlendTreeWeights, or directly from
// parameters for the direct type, and are multiplied by the node's own weight, while a leaf goes
// into the list through PlaceBlendLeaf. The walk relies on parents standing before their children.
// List and scratch are allocated beforehand, and the scratch must cover the tree's node count or
// the tree is not evaluated.
BlendTreeParameters* CreateBlendTreeParameters(memory::Allocator& allocator)
{
    return NewInArena<BlendTreeParameters>(allocator);
}

// Only the record is handed back here; the value table and value constant it points to are not
// touched.
void DestroyBlendTreeParameters(BlendTreeParameters* parameters, memory::Allocator& allocator)
{
    DeallocateIfAny(allocator, parameters);
}

// A capacity of 0 is valid and gives a list without arrays; null means that the allocator refused.
BlendLeafList* CreateBlendLeafList(uint32_t capacity, memory::Allocator& allocator)
{
    auto* output = NewInArena<BlendLeafList>(allocator);
    if (output == nullptr || capacity == 0)
        return output;
    output->capacity = capacity;
    // One refused array gives up the whole list, so a caller gets either every array or null.
    if (!NewArraysInArena(allocator, capacity, output->clipID, output->weight, output->timeScale, output->mirror,
                          output->cycleOffset))
    {
        DestroyBlendLeafList(output, allocator);
        return nullptr;
    }
    // An entry whose clip ID is kNoBlendID is unused; EvaluateBlendTreeLeaves restores this state
    // before it fills the list.
    std::fill_n(output->clipID, capacity, kNoBlendID);
    return output;
}

void DestroyBlendLeafList(BlendLeafList* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DeallocateArrays(allocator, output->clipID, output->weight, output->timeScale, output->mirror, output->cycleOffset);
    allocator.Deallocate(output);
}

BlendTreeScratch* CreateBlendTreeScratch(uint32_t nodeCount, memory::Allocator& allocator)
{
    auto* scratch = NewInArena<BlendTreeScratch>(allocator);
    if (scratch == nullptr || nodeCount == 0)
        return scratch;
    if (!NewArraysInArena(allocator, nodeCount, scratch->nodeWeights, scratch->childWeights, scratch->childInputs))
    {
        DestroyBlendTreeScratch(scratch, allocator);
        return nullptr;
    }
    // Set only once the arrays exist, because EvaluateBlendTreeLeaves takes this count as the room
    // in each of them.
    scratch->nodeCount = nodeCount;
    return scratch;
}

void DestroyBlendTreeScratch(BlendTreeScratch* scratch, memory::Allocator& allocator)
{
    if (scratch == nullptr)
        return;
    DeallocateArrays(allocator, scratch->nodeWeights, scratch->childWeights, scratch->childInputs);
    allocator.Deallocate(scratch);
}

namespace
{
// A float parameter's value; 0 when the table holds no float of that ID or it is not a number.
float BlendParameterValue(const BlendTreeParameters& parameters, uint32_t id)
{
    const int32_t entry = FindValueByID(parameters.valuesConstant, id);
    if (entry < 0 || parameters.values == nullptr)
        return 0.0f;
    const ValueConstant& constant = parameters.valuesConstant->m_ValueArray[static_cast<uint32_t>(entry)];
    const uint32_t index = constant.m_Index;
    // m_Index counts within the values of one type, so it may index the float array only after the
    // type has been confirmed.
    if (constant.m_Type != kFloatValueType || index >= parameters.values->m_FloatValues.size())
        return 0.0f;
    const float value = parameters.values->m_FloatValues[index];
    // Infinity passes through here; the 1D blend clamps it and the 2D blends replace it by the
    // centre.
    return std::isnan(value) ? 0.0f : value;
}

bool IsZeroPosition(const Vector2f& p) { return p.x == 0.0f && p.y == 0.0f; }

float Dot2(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }

// Entry `out` of the list, or, once the list is full, the lightest entry
// dropped for a heavier leaf appended last; false when the leaf is lighter
// than every entry.
bool PlaceBlendLeaf(BlendLeafList& list, uint32_t& out, float weight, uint32_t& place)
{
    if (out < list.capacity)
    {
        place = out++;
        return true;
    }
    if (list.capacity == 0)
        return false;
    // The list is full here, so the caller has already written every weight compared; of equal
    // weights the first is picked.
    const uint32_t lightest =
        static_cast<uint32_t>(std::min_element(list.weight, list.weight + list.capacity) - list.weight);
    // On a tie the entry already listed stays.
    if (!(weight > list.weight[lightest]))
        return false;
    // Closing the gap keeps the remaining leaves in node order. With room for two, weights 0.2 and
    // 0.5 and a new leaf of 0.3, the 0.2 is dropped and the list becomes 0.5, 0.3.
    for (uint32_t i = lightest; i + 1 < list.capacity; ++i)
    {
        list.clipID[i] = list.clipID[i + 1];
        list.weight[i] = list.weight[i + 1];
        list.timeScale[i] = list.timeScale[i + 1];
        list.mirror[i] = list.mirror[i + 1];
        list.cycleOffset[i] = list.cycleOffset[i + 1];
    }
    place = list.capacity - 1;
    return true;
}
}  // namespace

// Linear interpolation between the two thresholds around x, seen from one child; thresholds must
// ascend. For thresholds 0, 1, 3 and x = 1.5, child 1 gets (1.5 - 3) / (1 - 3) = 0.75, child 2
// gets (1.5 - 1) / (3 - 1) = 0.25 and child 0 gets 0.
float Get1DChildWeight(const float* thresholds, uint32_t count, uint32_t child, float x)
{
    const float t = thresholds[child];
    if (t <= x)
    {
        // An earlier child at the same threshold has taken the weight.
        if (child > 0 && thresholds[child - 1] == t && t == x)
            return 0.0f;
        if (child + 1 == count)
            return 1.0f;
        const float next = thresholds[child + 1];
        if (next < x)
            return 0.0f;
        // Reached only when x lies exactly on a shared threshold; returning here also keeps the
        // division below from having a zero divisor.
        if (next == t)
            return 1.0f;
        return (x - next) / (t - next);
    }
    if (child == 0)
        return 1.0f;
    const float previous = thresholds[child - 1];
    if (previous > x)
        return 0.0f;
    return (x - previous) / (t - previous);
}

void Compute1DWeights(const Blend1dDataConstant& data, float* weights, float x)
{
    const uint32_t count = data.m_ChildThresholdArray.size();
    if (count == 0)
        return;
    const float* thresholds = data.m_ChildThresholdArray.begin();
    // Beyond the ends the nearest threshold decides. With thresholds 1, 3, 3 and x = 5, x becomes
    // 3 and the first child at 3 takes the whole weight.
    x = std::max(x, thresholds[0]);
    x = std::min(x, thresholds[count - 1]);
    for (uint32_t i = 0; i < count; ++i)
        weights[i] = Get1DChildWeight(thresholds, count, i, x);
}

void ComputeSimpleDirectionalWeights(const Blend2dDataConstant& data, float* weights, float x, float y)
{
    const uint32_t n = data.m_ChildPositionArray.size();
    if (weights == nullptr || n == 0)
        return;
    const Vector2f* p = data.m_ChildPositionArray.begin();
    std::fill_n(weights, n, 0.0f);
    if (n == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    // A zero input has no direction to compare with, so a child at the origin takes everything, or
    // all children share evenly.
    if (x == 0.0f && y == 0.0f)
    {
        const Vector2f* centre = std::find_if(p, p + n, IsZeroPosition);
        if (centre != p + n)
            weights[centre - p] = 1.0f;
        else
            std::fill_n(weights, n, 1.0f / static_cast<float>(n));
        return;
    }
    float bestLeft = -100000.0f;
    float bestRight = -100000.0f;
    int32_t left = -1;
    int32_t right = -1;
    int32_t centre = -1;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (IsZeroPosition(p[i]))
        {
            // Two centres leave nothing to weight.
            if (centre >= 0)
            {
                std::fill_n(weights, n, 0.0f);
                return;
            }
            centre = static_cast<int32_t>(i);
            // Skipped before the normalisation below, which would divide by a length of 0.
            continue;
        }
        const float length = std::sqrt(Dot2(p[i], p[i]));
        const Vector2f u(p[i].x / length, p[i].y / length);
        // The projection of the input on the child's direction; for a given input it grows as the
        // angle between them shrinks, so the largest one marks the nearest child.
        const float d = u.x * x + u.y * y;
        // The sign of the cross product tells on which side of the child the input lies; a child
        // exactly in line with the input counts as a right one.
        const float side = u.x * y - u.y * x;
        if (side > 0.0f && d > bestLeft)
        {
            bestLeft = d;
            left = static_cast<int32_t>(i);
        }
        if (side <= 0.0f && d > bestRight)
        {
            bestRight = d;
            right = static_cast<int32_t>(i);
        }
    }
    // Stays 1 when children are found on one side only, so the centre, or all children evenly,
    // then take the full weight.
    float wc = 1.0f;
    if (left >= 0 && right >= 0)
    {
        const Vector2f& a = p[left];
        const Vector2f& b = p[right];
        const float det = a.x * b.y - a.y * b.x;
        float wa = (b.y * x - b.x * y) / det;
        float wb = (a.x * y - a.y * x) / det;
        // What the two neighbours leave over. With a = (1, 0), b = (0, 1) and input (0.25, 0.5),
        // wa is 0.25, wb is 0.5 and 0.25 remains.
        wc = 1.0f - wa - wb;
        // The input lies beyond the line through both children, so their weights are scaled back
        // to a sum of 1: input (1, 3) in the same example gives 0.25 and 0.75.
        if (wc < 0.0f)
        {
            const float sum = wa + wb;
            wa /= sum;
            wb /= sum;
            wc = 0.0f;
        }
        else if (wc > 1.0f)
        {
            // Here wa + wb is negative, which means the input points away from the pair, and
            // neither child gets a share of its own.
            wa = wb = 0.0f;
            wc = 1.0f;
        }
        weights[left] = wa;
        weights[right] = wb;
    }
    // Without a centre child the rest is added on top of wa and wb: with four children and a rest
    // of 0.25 each gains 0.0625.
    if (centre >= 0)
        weights[centre] = wc;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += wc / static_cast<float>(n);
}

// How far child i still holds against neighbour j: 1 minus the input's progress along the stored
// pair vector, which runs over angle and scaled magnitude. Both components of inputs[i] are 0 when
// the input sits on a child away from the origin, which gives 1. `inputs` must already be filled
// for all children, since inputs[j] may be read too.
float GetDirectionalPairWeight(const Blend2dDataConstant& data, const Vector2f* inputs, uint32_t i, uint32_t j, float x,
                               float y)
{
    const uint32_t n = data.m_ChildPositionArray.size();
    const Vector2f* p = data.m_ChildPositionArray.begin();
    const Vector2f pair = data.m_ChildPairVectorArray[j * n + i];
    const float factor = data.m_ChildPairAvgMagInvArray[j * n + i];
    float px = pair.x;
    float ax = inputs[i].x;
    const float ay = inputs[i].y;
    // A child at the origin has no angle of its own, so the angle part is taken from the other
    // child's input instead of the stored pair.
    if (IsZeroPosition(p[i]))
        px = inputs[j].x;
    else if (IsZeroPosition(p[j]))
        px = ax;
    else if (px == 0.0f || (x == 0.0f && y == 0.0f))
        ax = px;
    return 1.0f - (px * ax + pair.y * (ay * factor)) / (px * px + pair.y * pair.y);
}

// Each child's weight is the smallest it reaches against its neighbours, and the weights are then
// scaled to a sum of 1. `inputs` needs room for one entry per child and receives the signed angle
// to the input and the difference in magnitude.
void ComputeFreeformDirectionalWeights(const Blend2dDataConstant& data, float* weights, Vector2f* inputs, float x,
                                       float y)
{
    const uint32_t n = data.m_ChildPositionArray.size();
    if (n == 0)
        return;
    const Vector2f* p = data.m_ChildPositionArray.begin();
    const float* magnitudes = data.m_ChildMagnitudeArray.begin();
    const Vector2f v(x, y);
    const float h = std::sqrt(Dot2(v, v));
    for (uint32_t i = 0; i < n; ++i)
    {
        if (IsZeroPosition(v) || IsZeroPosition(p[i]))
        {
            inputs[i] = Vector2f(0.0f, h - magnitudes[i]);
            continue;
        }
        // Rounding can push the cosine slightly outside -1 to 1, where acos would give NaN.
        float angle = std::acos(std::clamp(Dot2(p[i], v) / (h * std::sqrt(Dot2(p[i], p[i]))), -1.0f, 1.0f));
        // acos gives no sign; the cross product makes the angle negative when the input lies
        // clockwise of the child.
        if (p[i].x * y - p[i].y * x < 0.0f)
            angle = -angle;
        inputs[i] = Vector2f(angle, h - magnitudes[i]);
    }
    const uint32_t lists = data.m_ChildNeighborListArray.size();
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        const float angle = IsZeroPosition(v) || IsZeroPosition(p[i]) ? 0.0f : inputs[i].x;
        // The weight starts out by angle alone: 1 straight at the child, 0.5 at a right angle, 0
        // on the opposite side. Neighbours can only lower it.
        float w = 1.0f - std::fabs(angle) / std::numbers::pi_v<float>;
        if (i < lists)
            for (uint32_t j : data.m_ChildNeighborListArray[i].m_NeighborArray)
            {
                const float g = GetDirectionalPairWeight(data, inputs, i, j, x, y);
                if (g <= 0.0f)
                {
                    // No later neighbour could raise the minimum again, so the search ends.
                    w = 0.0f;
                    break;
                }
                w = std::min(w, g);
            }
        weights[i] = w;
        sum += w;
    }
    if (sum > 0.0f)
        for (uint32_t i = 0; i < n; ++i)
            weights[i] *= 1.0f / sum;
    else
        std::fill_n(weights, n, 1.0f / static_cast<float>(n));
}

// Works like the directional version but on plain offsets from child to input, so angles play no
// part. `inputs` needs one entry per child.
void ComputeFreeformCartesianWeights(const Blend2dDataConstant& data, float* weights, Vector2f* inputs, float x,
                                     float y)
{
    const uint32_t n = data.m_ChildPositionArray.size();
    if (n == 0)
        return;
    const Vector2f* p = data.m_ChildPositionArray.begin();
    for (uint32_t i = 0; i < n; ++i)
        inputs[i] = Vector2f(x - p[i].x, y - p[i].y);
    const uint32_t lists = data.m_ChildNeighborListArray.size();
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        float w = 1.0f;
        if (i < lists)
            for (uint32_t j : data.m_ChildNeighborListArray[i].m_NeighborArray)
            {
                if (j == i)
                    continue;
                // For a stored pair vector (2, 0) with factor 0.25, an offset of (0.5, 0) gives 1
                // - 0.25 * 1 = 0.75, and an offset of (2, 0) gives 0.
                const float g = 1.0f - data.m_ChildPairAvgMagInvArray[j * n + i] *
                                           Dot2(inputs[i], data.m_ChildPairVectorArray[j * n + i]);
                if (g < 0.0f)
                {
                    w = 0.0f;
                    break;
                }
                w = std::min(w, g);
            }
        weights[i] = w;
        sum += w;
    }
    // Odd data can leave every child without weight; they then share it evenly.
    if (sum > 0.0f)
        for (uint32_t i = 0; i < n; ++i)
            weights[i] /= sum;
    else
        std::fill_n(weights, n, 1.0f / static_cast<float>(n));
}

void ComputeBlendTreeWeights(const BlendTreeNodeConstant& node, BlendTreeScratch& scratch, float* childWeights, float x,
                             float y)
{
    const uint32_t children = node.m_ChildIndices.size();
    // A node whose data is absent keeps these zeros, so nothing below it receives weight.
    std::fill_n(childWeights, children, 0.0f);
    // A 2D input that is not finite has no direction; it counts as the centre.
    if (node.m_BlendType != kBlend1D && !(std::isfinite(x) && std::isfinite(y)))
        x = y = 0.0f;
    switch (node.m_BlendType)
    {
        // An infinite x needs no replacement for this type, since Compute1DWeights clamps it to
        // the first or last threshold.
        case kBlend1D:
            if (const Blend1dDataConstant* data = node.m_Blend1dData.Get())
                Compute1DWeights(*data, childWeights, x);
            break;
        case kBlendSimpleDirectional2D:
            if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
                ComputeSimpleDirectionalWeights(*data, childWeights, x, y);
            break;
        case kBlendFreeformDirectional2D:
            if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
                ComputeFreeformDirectionalWeights(*data, childWeights, scratch.childInputs, x, y);
            break;
        case kBlendFreeformCartesian2D:
            if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
                ComputeFreeformCartesianWeights(*data, childWeights, scratch.childInputs, x, y);
            break;
        // Direct nodes end here with zero weights; EvaluateBlendTreeLeaves reads their weights
        // from the parameters itself.
        default:
            break;
    }
}

void EvaluateBlendTreeLeaves(const BlendTreeConstant& tree, const BlendTreeParameters& parameters, BlendLeafList& list,
                             BlendTreeScratch& scratch, const ClipMuscleConstant* const* clips, uint32_t clipCount,
                             uint32_t indexOffset)
{
    std::fill_n(list.clipID, list.capacity, kNoBlendID);
    list.duration = 0.0f;
    const uint32_t nodeCount = tree.m_NodeArray.size();
    uint32_t out = 0;
    float total = 0.0f;
    float duration = 0.0f;
    // With too little scratch the tree is skipped, which leaves an empty list and a duration of 1.
    if (nodeCount != 0 && nodeCount <= scratch.nodeCount)
    {
        float* nodeWeights = scratch.nodeWeights;
        float* childWeights = scratch.childWeights;
        std::fill_n(nodeWeights, nodeCount, 0.0f);
        nodeWeights[0] = 1.0f;
        uint32_t leaf = 0;
        for (uint32_t k = 0; k < nodeCount; ++k)
        {
            const BlendTreeNodeConstant* node = tree.m_NodeArray[k].Get();
            if (node == nullptr)
                continue;
            if (node->IsLeaf())
            {
                const float w = nodeWeights[k];
                // The leaf is counted before its weight is tested, because a leaf's clip is found
                // by its position among all leaves; skipping weightless ones would shift every
                // later clip. The 64-bit sum cannot wrap.
                const uint64_t clipIndex = uint64_t(indexOffset) + leaf++;
                uint32_t place = 0;
                if (!(w > 0.0f))
                    continue;
                const ClipMuscleConstant* clip = clips != nullptr && clipIndex < clipCount ? clips[clipIndex] : nullptr;
                const float length = clip != nullptr ? clip->m_StopTime - clip->m_StartTime : 0.0f;
                // Added before the leaf is placed, so a leaf that finds no room still counts
                // towards the duration. A clip of 2 seconds with factor 1.5 and weight 0.5 adds
                // 1.5; a leaf without a clip adds weight but no time.
                duration += std::fabs(length * node->m_Duration) * w;
                total += w;
                if (!PlaceBlendLeaf(list, out, w, place))
                    continue;
                list.clipID[place] = node->m_ClipID;
                list.weight[place] = w;
                list.timeScale[place] = node->PlaybackRate();
                list.mirror[place] = node->m_Mirror;
                list.cycleOffset[place] = node->m_CycleOffset;
                continue;
            }
            const uint32_t children = node->m_ChildIndices.size();
            // childWeights and childInputs hold scratch.nodeCount entries, so a node with more
            // children is passed over.
            if (children == 0 || children > scratch.nodeCount)
                continue;
            if (node->m_BlendType == kBlendDirect)
            {
                std::fill_n(childWeights, children, 0.0f);
                const BlendDirectDataConstant* direct = node->m_BlendDirectData.Get();
                if (direct != nullptr && direct->m_ChildBlendEventIDArray.size() != 0)
                {
                    // Children without an ID of their own keep the weight 0 from the fill above.
                    const uint32_t ids = std::min(children, direct->m_ChildBlendEventIDArray.size());
                    float sum = 0.0f;
                    for (uint32_t l = 0; l < ids; ++l)
                    {
                        const uint32_t id = direct->m_ChildBlendEventIDArray[l];
                        const float v = id == kNoBlendID ? 0.0f : BlendParameterValue(parameters, id);
                        childWeights[l] = std::max(v, 0.0f);
                        sum += v;
                    }
                    // Normalising only scales down: values 1 and 3 become 0.25 and 0.75, while 0.2
                    // and 0.3 stay as they are.
                    if (direct->m_NormalizedBlendValues && sum > 1.0f)
                        for (uint32_t l = 0; l < ids; ++l)
                            childWeights[l] /= sum;
                }
            }
            else
            {
                const float x = BlendParameterValue(parameters, node->m_BlendEventID);
                const float y =
                    node->m_BlendType == kBlend1D ? 0.0f : BlendParameterValue(parameters, node->m_BlendEventYID);
                ComputeBlendTreeWeights(*node, scratch, childWeights, x, y);
            }
            for (uint32_t l = 0; l < children; ++l)
            {
                const uint32_t child = node->m_ChildIndices[l];
                // Weights multiply down the tree: a child given 0.5 by a node of weight 0.75 ends
                // up with 0.375. It is visited later in this loop, when its parent's weight is
                // already in place.
                if (child < nodeCount)
                    nodeWeights[child] = childWeights[l] * nodeWeights[k];
            }
        }
    }
    // No leaf had weight, so a duration of 1 stands in and the division below is avoided.
    if (total == 0.0f)
        list.duration = 1.0f;
    else if (total < 1.0f)
        list.duration = duration / total;
    else
        list.duration = duration;
}
}  // namespace kinetra
