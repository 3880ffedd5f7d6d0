// Writing evaluated values through an Animator's scene bindings.
#include "Runtime/Animation/AnimatorSceneValues.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Objects/Transform.h"

using namespace kinetra;

namespace
{
constexpr float kShortestRotation = 1e-10f;

// Runs of changed properties on one object notify it once.
class ChangeNotifier
{
public:
    explicit ChangeNotifier(bool flagRectTransforms) : m_FlagRectTransforms(flagRectTransforms) {}

    // The last run's object.
    void Finish()
    {
        if (m_Notified != nullptr)
            m_Notified->AwakeFromLoad(kAnimatedAwakeMode);
        m_Notified = nullptr;
    }
    void Changed(Object& target)
    {
        if (&target != m_Notified)
        {
            if (m_Notified != nullptr)
                m_Notified->AwakeFromLoad(kAnimatedAwakeMode);
            m_Notified = &target;
            // Asked once per run of one object's properties.
            m_NotifiedIsRectTransform =
                m_FlagRectTransforms && target.IsDerivedFrom(AnimationBindingClass::kRectTransform);
        }
        if (m_NotifiedIsRectTransform)
            static_cast<Transform&>(target).AddPendingChanges(kPositionChanged);
    }

private:
    Object* m_Notified = nullptr;
    bool m_NotifiedIsRectTransform = false;
    bool m_FlagRectTransforms;
};

// Whether any of the side-by-side fields differs from its value (as floats
// compare: 0 and -0 are equal, NaN never is), the values stored; field k
// takes the value at valueIndexes[k]. Fields are read and written as bytes,
// since they sit inside objects of any type. The values are gathered into
// registers: four single stores read back as one load would stall.
bool WriteFloatBlock(char* fields, const float* values, const uint32_t* valueIndexes, uint32_t count)
{
    uint32_t k = 0;
    bool differs = false;
#if defined(__SSE2__)
    // Unordered lanes (NaN) count as different, as != does.
    __m128 any = _mm_setzero_ps();
    for (; k + 4 <= count; k += 4)
    {
        float* at = reinterpret_cast<float*>(fields + k * sizeof(float));
        const __m128 value = _mm_setr_ps(values[valueIndexes[k]], values[valueIndexes[k + 1]],
                                         values[valueIndexes[k + 2]], values[valueIndexes[k + 3]]);
        any = _mm_or_ps(any, _mm_cmpneq_ps(_mm_loadu_ps(at), value));
        _mm_storeu_ps(at, value);
    }
    differs = _mm_movemask_ps(any) != 0;
#endif
    for (; k < count; ++k)
    {
        char* at = fields + k * sizeof(float);
        const float value = values[valueIndexes[k]];
        float before;
        std::memcpy(&before, at, sizeof(before));
        differs |= before != value;
        std::memcpy(at, &value, sizeof(value));
    }
    return differs;
}

template <class Write>
void ApplyProperties(const BoundProperty* properties, uint32_t begin, uint32_t end, ChangeNotifier& notifier,
                     Write write)
{
    for (uint32_t i = begin; i < end; ++i)
    {
        const BoundProperty& property = properties[i];
        if (property.bindType != kBoundPropertyUnbound && write(property, i))
            notifier.Changed(*property.targetObject);
    }
}

bool ValueIndexHeld(int32_t index, uint32_t count) { return index >= 0 && static_cast<uint32_t>(index) < count; }

void WritePosition(Transform& transform, const ValueArray& values, int32_t index)
{
    if (!ValueIndexHeld(index, values.m_PositionValues.size()))
        return;
    const math::float4& p = values.m_PositionValues[index];
    transform.SetLocalPositionWithoutNotification(Vector3f(p.x, p.y, p.z));
}

void WriteRotation(Transform& transform, const ValueArray& values, int32_t index)
{
    if (!ValueIndexHeld(index, values.m_QuaternionValues.size()))
        return;
    transform.SetLocalRotationWithoutNotification(NormalizeAnimatedRotation(values.m_QuaternionValues[index]));
}

void WriteScale(Transform& transform, const ValueArray& values, int32_t index)
{
    if (!ValueIndexHeld(index, values.m_ScaleValues.size()))
        return;
    const math::float4& s = values.m_ScaleValues[index];
    transform.SetLocalScaleWithoutNotification(Vector3f(s.x, s.y, s.z));
    transform.RecalculateTransformType();
}

// Every write through its transform, as the binding lists them.
void ApplyTransformValuesByTransform(const AnimatorSceneBinding& binding, const ValueArray& values, Transform& root)
{
    for (uint32_t i = 0; i < binding.transformWriteCount; ++i)
    {
        const TransformValueWrite& write = binding.transformWrites[i];
        Transform* transform = write.transform;
        if (transform == nullptr || transform == &root)
            continue;
        if (ValueIndexHeld(write.position, values.m_PositionValues.size()) &&
            ValueIndexHeld(write.rotation, values.m_QuaternionValues.size()))
        {
            const math::float4& p = values.m_PositionValues[write.position];
            transform->SetLocalPositionAndRotationWithoutNotification(
                Vector3f(p.x, p.y, p.z), NormalizeAnimatedRotation(values.m_QuaternionValues[write.rotation]));
        }
        else
        {
            WritePosition(*transform, values, write.position);
            WriteRotation(*transform, values, write.rotation);
        }
        WriteScale(*transform, values, write.scale);
    }
}

// Whether the anchor's set is as it was when the slots were resolved.
bool TransformSlotsCurrent(const TransformSlotCache& slots, const Transform& root)
{
    return slots.arrays != nullptr && slots.root == &root && &slots.anchor->GetHierarchyArrays() == slots.arrays &&
           slots.arrays->GetLayoutStamp() == slots.layoutStamp;
}

// Unresolved when no transform but the root is bound. Transforms found in
// several sets leave the slots split, keeping the anchor's set and stamp:
// they can only come together in one set by changing that set or by the
// anchor's leaving it, so nothing is resolved again until then.
void ResolveTransformSlots(const AnimatorSceneBinding& binding, const Transform& root, TransformSlotCache& slots)
{
    slots.arrays = nullptr;
    slots.split = false;
    const TransformHierarchyArrays* arrays = nullptr;
    uint32_t count = 0;
    for (uint32_t i = 0; i < binding.transformWriteCount && !slots.split; ++i)
    {
        const TransformValueWrite& write = binding.transformWrites[i];
        const Transform* transform = write.transform;
        if (transform == nullptr || transform == &root)
            continue;
        if (arrays == nullptr)
        {
            arrays = &transform->GetHierarchyArrays();
            slots.anchor = transform;
        }
        slots.split = &transform->GetHierarchyArrays() != arrays;
        slots.writes[count++] = {transform->GetHierarchyIndex(), write.position, write.rotation, write.scale};
    }
    if (arrays == nullptr)
        return;
    slots.root = &root;
    slots.layoutStamp = arrays->GetLayoutStamp();
    slots.arrays = arrays;
    if (slots.split)
        return;
    // One transform's writes keep their order, so a second binding of an
    // attribute still writes after the first.
    std::stable_sort(slots.writes, slots.writes + count,
                     [](const TransformSlotWrite& a, const TransformSlotWrite& b) { return a.slot < b.slot; });
    slots.uniform = true;
    slots.highestPosition = -1;
    slots.highestRotation = -1;
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransformSlotWrite& write = slots.writes[i];
        slots.uniform &= write.position >= 0 && write.rotation >= 0 && write.scale < 0 &&
                         (i == 0 || write.slot != slots.writes[i - 1].slot);
        slots.highestPosition = std::max(slots.highestPosition, write.position);
        slots.highestRotation = std::max(slots.highestRotation, write.rotation);
    }
    slots.count = count;
}

#if defined(__SSE2__)
// Four rotations side by side (x, y, z and w of each in one register), each
// lane taking the operations of NormalizeAnimatedRotation in its order, so
// that the results are the same.
void NormalizeFourRotations(__m128& x, __m128& y, __m128& z, __m128& w)
{
    const __m128 one = _mm_set1_ps(1.0f);
    __m128 squared = _mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y));
    squared = _mm_add_ps(squared, _mm_mul_ps(z, z));
    squared = _mm_add_ps(squared, _mm_mul_ps(w, w));
    // Finite and long enough; NaN fails both tests.
    const __m128 usable = _mm_and_ps(_mm_cmplt_ps(squared, _mm_set1_ps(std::numeric_limits<float>::infinity())),
                                     _mm_cmpge_ps(squared, _mm_set1_ps(kShortestRotation)));
    const __m128 scale = _mm_div_ps(one, _mm_sqrt_ps(squared));
    x = _mm_and_ps(usable, _mm_mul_ps(x, scale));
    y = _mm_and_ps(usable, _mm_mul_ps(y, scale));
    z = _mm_and_ps(usable, _mm_mul_ps(z, scale));
    w = _mm_or_ps(_mm_and_ps(usable, _mm_mul_ps(w, scale)), _mm_andnot_ps(usable, one));
}

// Four squared lengths, term by term in Dot's order.
__m128 FourSquaredLengths(__m128 x, __m128 y, __m128 z, __m128 w)
{
    __m128 sum = _mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y));
    sum = _mm_add_ps(sum, _mm_mul_ps(z, z));
    return _mm_add_ps(sum, _mm_mul_ps(w, w));
}
#endif

// Rotations normalised ahead of the writes that compare them, four at a
// time where SSE2 is there. A write without a held rotation gets the
// identity, which it does not write.
constexpr uint32_t kRotationBlock = 64;

void NormalizeSlotRotations(const ValueArray& values, const TransformSlotWrite* writes, uint32_t count,
                            Quaternionf* normalized)
{
    const auto rotationAt = [&](uint32_t k) {
        return ValueIndexHeld(writes[k].rotation, values.m_QuaternionValues.size())
                   ? values.m_QuaternionValues[writes[k].rotation]
                   : math::float4{0.0f, 0.0f, 0.0f, 1.0f};
    };
    uint32_t k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= count; k += 4)
    {
        const math::float4 r0 = rotationAt(k), r1 = rotationAt(k + 1), r2 = rotationAt(k + 2), r3 = rotationAt(k + 3);
        __m128 x = _mm_loadu_ps(&r0.x), y = _mm_loadu_ps(&r1.x), z = _mm_loadu_ps(&r2.x), w = _mm_loadu_ps(&r3.x);
        _MM_TRANSPOSE4_PS(x, y, z, w);
        NormalizeFourRotations(x, y, z, w);
        _MM_TRANSPOSE4_PS(x, y, z, w);
        _mm_storeu_ps(&normalized[k].x, x);
        _mm_storeu_ps(&normalized[k + 1].x, y);
        _mm_storeu_ps(&normalized[k + 2].x, z);
        _mm_storeu_ps(&normalized[k + 3].x, w);
    }
#endif
    for (; k < count; ++k)
        normalized[k] = NormalizeAnimatedRotation(rotationAt(k));
}

// One write into the set's columns, with the change tests and marks of the
// transforms' silent setters; returns the change bits.
uint8_t WriteSlot(const TransformNodeColumns& columns, const TransformSlotWrite& write, const ValueArray& values,
                  const Quaternionf& normalized)
{
    TransformPositionAndState& node = columns.m_PositionsAndStates[write.slot];
    uint8_t changed = 0;
    if (ValueIndexHeld(write.position, values.m_PositionValues.size()))
    {
        const math::float4& p = values.m_PositionValues[write.position];
        const Vector3f position(p.x, p.y, p.z);
        if (Transform::SilentlyMoved(position, node.position))
        {
            node.position = position;
            changed |= kPositionChanged;
        }
    }
    Quaternionf& rotation = columns.m_Rotations[write.slot];
    if (ValueIndexHeld(write.rotation, values.m_QuaternionValues.size()) &&
        Transform::SilentlyTurned(normalized, rotation))
    {
        rotation = normalized;
        changed |= kRotationChanged;
    }
    if (ValueIndexHeld(write.scale, values.m_ScaleValues.size()))
    {
        const math::float4& s = values.m_ScaleValues[write.scale];
        const Vector3f scale(s.x, s.y, s.z);
        Vector3f& local = columns.m_Scales[write.slot];
        if (Transform::SilentlyMoved(scale, local))
        {
            local = scale;
            changed |= kScaleChanged;
        }
        node.state.localType = ClassifyLocalScale(local);
    }
    node.state.pending |= changed;
    return changed;
}

// Writes [first, end) one by one; returns the flags of the changed nodes.
uint8_t WriteSlotsOneByOne(const TransformSlotCache& slots, uint32_t first, uint32_t end, const ValueArray& values)
{
    const TransformNodeColumns& columns = *slots.arrays;
    uint8_t changedFlags = 0;
    Quaternionf normalized[kRotationBlock];
    for (; first < end; first += kRotationBlock)
    {
        const uint32_t n = std::min(kRotationBlock, end - first);
        const TransformSlotWrite* writes = slots.writes + first;
        NormalizeSlotRotations(values, writes, n, normalized);
        for (uint32_t k = 0; k < n; ++k)
        {
            if (WriteSlot(columns, writes[k], values, normalized[k]) != 0)
                changedFlags |= columns.m_PositionsAndStates[writes[k].slot].state.flags;
        }
    }
    return changedFlags;
}

// Whether every write has a position and a rotation that the values hold,
// no scale, and a slot of its own: the shape of a frame the writes can take
// four at a time.
bool WritesAreUniform(const TransformSlotCache& slots, const ValueArray& values)
{
    return slots.uniform && slots.highestPosition < static_cast<int64_t>(values.m_PositionValues.size()) &&
           slots.highestRotation < static_cast<int64_t>(values.m_QuaternionValues.size());
}

#if defined(__SSE2__)
// Four writes side by side: their values and the nodes' are compared lane
// by lane in the silent setters' order of operations, and each node takes
// its changed values and change bits. Returns the flags of the changed
// nodes. No two of the writes share a slot.
uint8_t WriteFourSlots(const TransformNodeColumns& columns, const TransformSlotWrite* writes, const ValueArray& values)
{
    const __m128 epsilon = _mm_set1_ps(Transform::kSilentChangeEpsilon);
    Quaternionf* const rotations = columns.m_Rotations;
    TransformPositionAndState* const nodes = columns.m_PositionsAndStates;
    const int32_t s0 = writes[0].slot, s1 = writes[1].slot, s2 = writes[2].slot, s3 = writes[3].slot;

    __m128 qx = _mm_loadu_ps(&values.m_QuaternionValues[writes[0].rotation].x);
    __m128 qy = _mm_loadu_ps(&values.m_QuaternionValues[writes[1].rotation].x);
    __m128 qz = _mm_loadu_ps(&values.m_QuaternionValues[writes[2].rotation].x);
    __m128 qw = _mm_loadu_ps(&values.m_QuaternionValues[writes[3].rotation].x);
    _MM_TRANSPOSE4_PS(qx, qy, qz, qw);
    NormalizeFourRotations(qx, qy, qz, qw);
    __m128 cx = _mm_loadu_ps(&rotations[s0].x), cy = _mm_loadu_ps(&rotations[s1].x),
           cz = _mm_loadu_ps(&rotations[s2].x), cw = _mm_loadu_ps(&rotations[s3].x);
    _MM_TRANSPOSE4_PS(cx, cy, cz, cw);
    // As IsSameRotationWithin: the difference's and the sum's squared lengths.
    const __m128 apart =
        FourSquaredLengths(_mm_sub_ps(qx, cx), _mm_sub_ps(qy, cy), _mm_sub_ps(qz, cz), _mm_sub_ps(qw, cw));
    const __m128 opposite =
        FourSquaredLengths(_mm_add_ps(qx, cx), _mm_add_ps(qy, cy), _mm_add_ps(qz, cz), _mm_add_ps(qw, cw));
    const int turned = _mm_movemask_ps(_mm_and_ps(_mm_cmpnle_ps(apart, epsilon), _mm_cmpnle_ps(opposite, epsilon)));

    __m128 p0 = _mm_loadu_ps(&values.m_PositionValues[writes[0].position].x);
    __m128 p1 = _mm_loadu_ps(&values.m_PositionValues[writes[1].position].x);
    __m128 p2 = _mm_loadu_ps(&values.m_PositionValues[writes[2].position].x);
    __m128 p3 = _mm_loadu_ps(&values.m_PositionValues[writes[3].position].x);
    // Each node's position with its state in the last lane.
    const __m128 n0 = _mm_loadu_ps(&nodes[s0].position.x), n1 = _mm_loadu_ps(&nodes[s1].position.x),
                 n2 = _mm_loadu_ps(&nodes[s2].position.x), n3 = _mm_loadu_ps(&nodes[s3].position.x);
    __m128 px = p0, py = p1, pz = p2, pw = p3;
    _MM_TRANSPOSE4_PS(px, py, pz, pw);
    __m128 nx = n0, ny = n1, nz = n2, ns = n3;
    _MM_TRANSPOSE4_PS(nx, ny, nz, ns);
    const __m128 dx = _mm_sub_ps(px, nx), dy = _mm_sub_ps(py, ny), dz = _mm_sub_ps(pz, nz);
    const __m128 distance = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    const int moved = _mm_movemask_ps(_mm_cmpnle_ps(distance, epsilon));

    _MM_TRANSPOSE4_PS(qx, qy, qz, qw);
    const __m128 normalized[4] = {qx, qy, qz, qw};
    const __m128 positions[4] = {p0, p1, p2, p3};
    const __m128 before[4] = {n0, n1, n2, n3};
    const int32_t slots[4] = {s0, s1, s2, s3};
    uint8_t changedFlags = 0;
    for (int j = 0; j < 4; ++j)
    {
        uint8_t changed = 0;
        if (moved & (1 << j))
        {
            // The value's x, y and z beside the node's state.
            const __m128 zw = _mm_unpackhi_ps(positions[j], before[j]);
            _mm_storeu_ps(&nodes[slots[j]].position.x, _mm_shuffle_ps(positions[j], zw, _MM_SHUFFLE(3, 0, 1, 0)));
            changed |= kPositionChanged;
        }
        if (turned & (1 << j))
        {
            _mm_storeu_ps(&rotations[slots[j]].x, normalized[j]);
            changed |= kRotationChanged;
        }
        TransformNodeState& state = nodes[slots[j]].state;
        state.pending |= changed;
        changedFlags |= changed != 0 ? state.flags : 0;
    }
    return changedFlags;
}
#endif

// The writes straight into the set's columns. A changed node that an
// earlier notification left marked as an invalid subtree must lose that
// mark (and its marked ancestors theirs); that is rare, so the marks are
// gathered and the transforms asked once after the pass.
void WriteTransformSlots(const TransformSlotCache& slots, const ValueArray& values)
{
    MOXEL_ASSERT(slots.arrays != nullptr && !slots.split);
    uint32_t first = 0;
    uint8_t changedFlags = 0;
#if defined(__SSE2__)
    if (WritesAreUniform(slots, values))
    {
        for (; first + 4 <= slots.count; first += 4)
            changedFlags |= WriteFourSlots(*slots.arrays, slots.writes + first, values);
    }
#endif
    changedFlags |= WriteSlotsOneByOne(slots, first, slots.count, values);
    if ((changedFlags & kNodeSubtreeAlreadyInvalid) == 0) [[likely]]
        return;
    // A marked subtree had nothing pending, so a marked node with pending
    // changes is one written here.
    const TransformHierarchyArrays& arrays = *slots.arrays;
    for (uint32_t i = 0; i < slots.count; ++i)
    {
        const TransformNodeState& state = arrays.StateAt(slots.writes[i].slot);
        if ((state.flags & kNodeSubtreeAlreadyInvalid) != 0 && state.pending != 0)
            arrays.GetTransform(slots.writes[i].slot)->AddPendingChanges(state.pending);
    }
}
}  // namespace

Quaternionf NormalizeAnimatedRotation(const math::float4& rotation)
{
    const float squared =
        rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
    // A degenerate evaluation would spread NaN through every world matrix below.
    if (!std::isfinite(squared) || squared < kShortestRotation)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    const float scale = 1.0f / std::sqrt(squared);
    return Quaternionf(rotation.x * scale, rotation.y * scale, rotation.z * scale, rotation.w * scale);
}

void ApplyFloatValues(const AnimatorSceneBinding& binding, const ValueArray& values)
{
    ChangeNotifier notifier(true);
    const uint32_t valueCount = std::min(binding.floatCount, values.m_FloatValues.size());
    for (uint32_t r = 0; r < binding.floatRunCount; ++r)
    {
        const FloatPropertyRun& run = binding.floatRuns[r];
        const uint32_t end = std::min(run.end, valueCount);
        if (run.fieldOwner == nullptr)
        {
            ApplyProperties(binding.floats, run.begin, end, notifier, [&](const BoundProperty& property, uint32_t i) {
                return WriteBoundFloat(property, values.m_FloatValues[i]);
            });
            continue;
        }
        // One object's fields: it is notified when any of them changed.
        bool changed = false;
        // A block needs every one of its values.
        if (run.sideBySide && run.end == end)
        {
            changed =
                WriteFloatBlock(reinterpret_cast<char*>(run.fieldOwner) + run.offset, values.m_FloatValues.begin(),
                                binding.floatBlockValues + run.begin, run.end - run.begin);
        }
        else
        {
            for (uint32_t i = run.begin; i < end; ++i)
                changed |=
                    WriteNativeFloatField(run.fieldOwner, binding.floats[i].valueHandle, values.m_FloatValues[i]);
        }
        if (changed)
            notifier.Changed(*run.fieldOwner);
    }
    notifier.Finish();
}

void ApplyReferenceValues(const AnimatorSceneBinding& binding, const ValueArray& values)
{
    ChangeNotifier notifier(false);
    ApplyProperties(binding.references, 0, std::min(binding.referenceCount, values.m_IntValues.size()), notifier,
                    [&](const BoundProperty& property, uint32_t i) {
                        return WriteBoundReference(property, values.m_IntValues[i]);
                    });
    notifier.Finish();
}

bool HasRootTransformValues(const AnimatorSceneBinding& binding, bool applyRootMotion)
{
    if (binding.rootScaleIndex != -1)
        return true;
    return !applyRootMotion && (binding.rootPositionIndex != -1 || binding.rootRotationIndex != -1);
}

void ApplyRootTransformValues(const AnimatorSceneBinding& binding, const ValueArray& values, Transform& root,
                              bool applyRootMotion)
{
    if (!applyRootMotion)
    {
        WritePosition(root, values, binding.rootPositionIndex);
        WriteRotation(root, values, binding.rootRotationIndex);
    }
    WriteScale(root, values, binding.rootScaleIndex);
    SendPendingTransformChanges(root);
}

void ApplyTransformValues(const AnimatorSceneBinding& binding, const ValueArray& values, Transform& root)
{
    TransformSlotCache* slots = binding.transformSlots;
    if (slots != nullptr && !TransformSlotsCurrent(*slots, root))
        ResolveTransformSlots(binding, root, *slots);
    if (slots != nullptr && slots->arrays != nullptr && !slots->split)
        WriteTransformSlots(*slots, values);
    else
        ApplyTransformValuesByTransform(binding, values, root);
}

void ApplyHumanSkeletonPose(const SkeletonTransformBinding& binding, const math::xform* pose, uint32_t nodeCount)
{
    for (uint32_t node = 1; node < binding.nodeCount && node < nodeCount; ++node)
    {
        Transform* transform = binding.nodes[node];
        if (transform == nullptr)
            continue;
        const math::float4& t = pose[node].t;
        transform->SetLocalPositionWithoutNotification(Vector3f(t.x, t.y, t.z));
        transform->SetLocalRotationWithoutNotification(NormalizeAnimatedRotation(pose[node].q));
    }
}

void ApplyExposedTransformPose(const SkeletonTransformBinding& exposed, const AnimatorSceneBinding& binding,
                               const math::xform* globalPose, uint32_t nodeCount)
{
    for (uint32_t i = 0; i < exposed.exposedCount; ++i)
    {
        const ExposedTransform& entry = exposed.exposed[i];
        if (entry.transform == nullptr || entry.poseNode < 0 || static_cast<uint32_t>(entry.poseNode) >= nodeCount)
            continue;
        const math::xform& pose = globalPose[entry.poseNode];
        entry.transform->SetPositionAndRotation(Vector3f(pose.t.x, pose.t.y, pose.t.z),
                                                NormalizeAnimatedRotation(pose.q));
        if (i >= binding.exposedScaleCount || !binding.exposedScale[i])
            continue;
        const Transform* parent = entry.transform->GetParent();
        const Vector3f parentScale = parent != nullptr ? parent->GetLocalScale() : Vector3f(1, 1, 1);
        entry.transform->SetLocalScale(
            Vector3f(pose.s.x / parentScale.x, pose.s.y / parentScale.y, pose.s.z / parentScale.z));
    }
}

void SendPendingTransformChanges(Transform& transform) { transform.FlushPendingChanges(); }
