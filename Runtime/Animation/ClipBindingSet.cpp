// Merging the bindings of a controller's clips into one binding set.
#include "Runtime/Animation/ClipBindingSet.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/BuiltinNames.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/TempString.h"

using namespace kinetra;

namespace
{
// Curve maps hold signed 16-bit curve indexes.
constexpr uint32_t kMaxMappedCurves = 32767;
// A float binding of the Animator with this custom type gets no value slot.
constexpr uint8_t kAnimatorUnslottedCustomType = 8;
// The builder's marker in the controller clip record.
constexpr int32_t kBuiltCurveMapKind = 4;
// Bounds the value arrays below. MergeClip copies a binding's whole curve count into them, so that
// count must not exceed this.
constexpr int kMaxCurvesPerBinding = 4;

// A record moves only forward, from new to constant to animated. MergeClip settles each new record
// before it goes on to the next binding.
enum BindingState
{
    kNewBinding = 0,
    kConstantBinding = 2,
    kAnimatedBinding = 3,
};

// One distinct binding across all clips, filled in two stages: MergeClip sets the binding, curve
// count, state and values, then CreateClipBindingSet sets the value type and index once every clip
// is merged.
struct WorkingBinding
{
    GenericBinding binding;
    uint32_t valueType = kNoValueType;
    // Position among the values of the same slot; -1 while unassigned and for bindings that get no
    // slot.
    int32_t valueIndex = -1;
    int curveCount = 1;
    BindingState state = kNewBinding;
    // Meaningful only in the constant state.
    float values[kMaxCurvesPerBinding] = {};
};

using WorkingMap = std::map<GenericBinding, WorkingBinding, GenericBindingOrder>;

// Curves are numbered through the streamed, then the dense, then the constant data. With 10, 5 and
// 3 of them the total is 18 and the first constant curve is 15.
uint32_t TotalCurveCount(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    if (clip == nullptr)
        return 0;
    return clip->m_StreamedClip.curveCount + clip->m_DenseClip.m_CurveCount + clip->m_ConstantClip.data.size();
}

uint32_t FirstConstantCurve(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    return clip != nullptr ? clip->m_StreamedClip.curveCount + clip->m_DenseClip.m_CurveCount : 0;
}

// Bindings whose curves the clip does not hold, or past what the 16-bit
// maps reach, would read and map outside the clip's data.
bool BindingsFitTheCurves(const ClipBindingSource& source)
{
    // Summed in 64 bits so that a long binding list cannot wrap around and pass the test.
    uint64_t curves = 0;
    for (const GenericBinding& binding : source.bindings->genericBindings)
        curves += static_cast<uint64_t>(GetBindingCurveCount(binding));
    // A clip may hold more curves than it binds. With at most 32767 bound, the highest curve index
    // is 32766, which fits the signed 16-bit maps.
    if (curves <= TotalCurveCount(*source.constant) && curves <= kMaxMappedCurves)
        return true;
    LogError(FormatTempString("The animation clip '%s' binds %llu curves but holds %u; it is left out of the "
                              "controller's bindings",
                              source.name, static_cast<unsigned long long>(curves), TotalCurveCount(*source.constant))
                 .c_str());
    return false;
}

bool IsUnslotted(const GenericBinding& binding)
{
    return binding.classID == AnimationBindingClass::kAnimator && binding.customType == kAnimatorUnslottedCustomType &&
           !binding.isPPtrCurve;
}

// The unslotted test has to come first, or such a binding would be typed as a plain float.
uint32_t ValueTypeOf(const GenericBinding& binding)
{
    if (IsUnslotted(binding))
        return kNoValueType;
    if (!IsTransformBinding(binding))
        return binding.isPPtrCurve ? kIntValueType : kFloatValueType;
    switch (binding.attribute)
    {
    case kTransformBindingPosition:
        return kPositionValueType;
    case kTransformBindingRotation:
        return kRotationValueType;
    case kTransformBindingScale:
        return kScaleValueType;
    default:
        return kNoValueType;
    }
}

// Walks the bindings in step with the clip's curves. A transform binding stays constant only if
// each clip that has it holds the same constant values; clips without it have no say. Relies on
// BindingsFitTheCurves having passed, since the constants are read without a further check.
void MergeClip(const ClipBindingSource& source, WorkingMap& records)
{
    const Clip* clip = source.constant->m_Clip.Get();
    if (clip == nullptr)
        return;
    const uint32_t firstConstant = FirstConstantCurve(*source.constant);
    const OffsetPtrArray<float>& constants = clip->m_ConstantClip.data;
    uint32_t curve = 0;
    for (const GenericBinding& binding : source.bindings->genericBindings)
    {
        auto [found, inserted] = records.try_emplace(binding);
        WorkingBinding& record = found->second;
        if (inserted)
        {
            record.binding = binding;
            record.curveCount = GetBindingCurveCount(binding);
        }
        // Bindings other than transforms count as animated even when their curve is constant, so
        // only transform values reach the set's constant array.
        if (!IsTransformBinding(binding) || curve < firstConstant)
            record.state = kAnimatedBinding;
        else if (record.state != kAnimatedBinding)
        {
            float values[kMaxCurvesPerBinding] = {};
            // With the first constant curve at 15, a binding that starts at curve 16 reads
            // constants[1] onwards.
            for (int i = 0; i < record.curveCount; ++i)
                values[i] = constants[curve - firstConstant + static_cast<uint32_t>(i)];
            if (record.state == kNewBinding)
            {
                record.state = kConstantBinding;
                // Copies the full array; the entries past the curve count are zero from the
                // initialiser.
                std::memcpy(record.values, values, sizeof(values));
            }
            else if (std::memcmp(record.values, values, sizeof(float) * static_cast<size_t>(record.curveCount)) != 0)
                record.state = kAnimatedBinding;
        }
        // Advances for every binding, whatever its state, or all later bindings would read the
        // wrong curves.
        curve += static_cast<uint32_t>(GetBindingCurveCount(binding));
    }
}

// Returns null both for an empty list and for a failed allocation, and callers set the count to 0
// in either case. The elements are assigned into raw memory and later freed without destructors,
// so T has to be plain data that needs no more than 4-byte alignment.
template <class T> T* CopyInto(memory::Allocator& allocator, const std::vector<T>& elements)
{
    if (elements.empty())
        return nullptr;
    auto* copy = static_cast<T*>(allocator.Allocate(elements.size() * sizeof(T), alignof(uint32_t)));
    if (copy != nullptr)
        std::copy(elements.begin(), elements.end(), copy);
    return copy;
}

// Maps each value of the merged set to the first curve that drives it in this clip, -1 where the
// clip has none. Needs the value types and indexes of all records, so it runs after they are
// assigned.
void FillCurveMaps(const ClipBindingSource& source, const WorkingMap& records, const ValueArrayConstant& values,
                   ClipCurveMap& map, memory::Allocator& allocator)
{
    for (uint32_t slot = 0; slot < kValueArraySlotCount; ++slot)
    {
        const uint32_t count = CountSlotValues(values, static_cast<ValueArraySlot>(slot));
        if (count == 0)
            continue;
        map.curveIndex[slot] = static_cast<int16_t*>(allocator.Allocate(count * sizeof(int16_t), alignof(int16_t)));
        // A failed allocation leaves a count of 0, which makes the fill below and the bounds test
        // further down skip this slot.
        map.curveIndexCount[slot] = map.curveIndex[slot] != nullptr ? count : 0;
        std::fill_n(map.curveIndex[slot], map.curveIndexCount[slot], int16_t(-1));
    }
    int32_t curve = 0;
    int32_t animatedEnd = 0;
    for (const GenericBinding& binding : source.bindings->genericBindings)
    {
        // Clips that come here were merged before, so the record exists; at() would throw
        // otherwise.
        const WorkingBinding& record = records.at(binding);
        const ValueArraySlot slot = SlotOfValueType(record.valueType);
        if (record.valueIndex >= 0 && slot != kValueArraySlotCount &&
            static_cast<uint32_t>(record.valueIndex) < map.curveIndexCount[slot])
            map.curveIndex[slot][record.valueIndex] = static_cast<int16_t>(curve);
        // Bindings without a slot still take up curves and have to be counted.
        curve += record.curveCount;
        // The state is the merged one: a binding constant in this clip but animated by another
        // still extends the range.
        if (record.state == kAnimatedBinding)
            animatedEnd = curve;
    }
    int32_t needed = animatedEnd;
    // An index of 7 needs 8 curves even if the animated bindings end at 3; an entry of -1 asks for
    // nothing.
    for (int32_t index : source.constant->m_IndexArray.values)
        needed = std::max(needed, index + 1);
    map.neededCurveCount = needed;
}

// Float values pass every mask, and a missing or empty mask admits everything. The root path
// passes as soon as one element has a positive weight; other values need such an element with
// their own hash.
bool MaskAdmits(const ValueConstant& value, const OffsetPtrArray<SkeletonMaskElement>* elements)
{
    if (elements == nullptr || elements->size() == 0 || value.m_Type == kFloatValueType)
        return true;
    for (const SkeletonMaskElement& element : *elements)
        if (element.m_Weight > 0.0f && (element.m_PathHash == value.m_ID || value.m_ID == kRootPathHash))
            return true;
    return false;
}

void FillLayerMasks(const ControllerConstant& controller, ControllerClipBindings& bindings,
                    memory::Allocator& allocator)
{
    for (uint32_t layer = 0; layer < bindings.layerCount; ++layer)
    {
        ValueArrayMask* mask = MakeValueArrayMask(*bindings.values, allocator);
        bindings.layerMasks[layer] = mask;
        // The null mask stays recorded for this layer and the remaining layers are still filled.
        if (mask == nullptr)
            continue;
        const OffsetPtrArray<SkeletonMaskElement>* elements = LayerMaskElements(controller, layer);
        for (const ValueConstant& value : bindings.values->m_ValueArray)
        {
            const ValueArraySlot slot = SlotOfValueType(value.m_Type);
            if (slot != kValueArraySlotCount && value.m_Index < mask->counts[slot])
                mask->masks[slot][value.m_Index] = MaskAdmits(value, elements);
        }
    }
}
}  // namespace

ClipBindingSet* CreateClipBindingSet(const ControllerConstant* controller,
                                     const std::vector<PPtr<AnimationClip>>& clips, memory::Allocator& allocator)
{
    // One source per clip at the same index. A clip that does not resolve keeps an empty source,
    // which the other overload skips, so the list positions stay aligned.
    std::vector<ClipBindingSource> sources(clips.size());
    for (size_t i = 0; i < clips.size(); ++i)
    {
        const auto* clip = DynamicObjectCast<AnimationClip>(InstanceIDToObject(clips[i].GetInstanceID()));
        if (clip == nullptr)
            continue;
        sources[i].constant = clip->GetRuntimeClipConstant();
        sources[i].bindings = &clip->GetBindingConstant();
        sources[i].name = clip->GetName();
    }
    return CreateClipBindingSet(controller, sources, allocator);
}

// Merges all clips before giving out any index, because one clip can turn a binding from constant
// to animated and so move it in the order. Returns null without a controller or when the bindings
// or the set cannot be allocated.
ClipBindingSet* CreateClipBindingSet(const ControllerConstant* controller, const std::vector<ClipBindingSource>& clips,
                                     memory::Allocator& allocator)
{
    if (controller == nullptr)
        return nullptr;
    ControllerClipBindings* bindings =
        CreateControllerClipBindings(*controller, static_cast<uint32_t>(clips.size()), allocator);
    if (bindings == nullptr)
        return nullptr;
    bindings->curveMapKind = kBuiltCurveMapKind;

    // Steps 1 and 2: the clips that count, and their bindings merged.
    std::vector<bool> counts(clips.size(), false);
    WorkingMap records;
    for (size_t i = 0; i < clips.size() && i < bindings->clipCount; ++i)
    {
        ClipCurveMap& map = bindings->clips[i];
        // Set even for clips that are left out below.
        map.listIndex = static_cast<int32_t>(i);
        const ClipBindingSource& source = clips[i];
        if (source.constant == nullptr || source.bindings == nullptr || !BindingsFitTheCurves(source))
            continue;
        counts[i] = true;
        // The map keeps pointers into the clip's constant and its binding data, so both have to
        // outlive the set.
        map.clipConstant = source.constant;
        map.referenceTable = &source.bindings->pptrCurveMapping;
        bindings->hasMotionCurves = bindings->hasMotionCurves || ClipHasRootCurves(*source.constant);
        MergeClip(source, records);
    }

    // Steps 3 to 5: animated records first, slots per type, the arrays.
    std::vector<WorkingBinding*> listed;
    // Two passes put the animated records in front; within each, the map's key order decides. The
    // pointers stay valid because nothing is added to the map afterwards.
    for (BindingState state : {kAnimatedBinding, kConstantBinding})
        for (auto& [key, record] : records)
            if (record.state == state)
                listed.push_back(&record);
    int32_t nextIndex[kValueArraySlotCount] = {};
    std::vector<GenericBinding> floats;
    std::vector<GenericBinding> references;
    std::vector<TransformBinding> transforms;
    std::vector<float> constantValues;
    uint32_t animatedTransforms = 0;
    for (WorkingBinding* record : listed)
    {
        record->valueType = ValueTypeOf(record->binding);
        const ValueArraySlot slot = SlotOfValueType(record->valueType);
        // Skipped records keep the value index -1, so FillCurveMaps writes no entry for them.
        if (slot == kValueArraySlotCount)
            continue;
        // Indexes are given in the order the lists are filled, so a float's index equals its
        // position in `floats`. The value array and the parameter routing below depend on that.
        record->valueIndex = nextIndex[slot]++;
        if (!IsTransformBinding(record->binding))
        {
            (record->binding.isPPtrCurve ? references : floats).push_back(record->binding);
            continue;
        }
        transforms.push_back({record->binding.path, record->binding.attribute});
        // Animated transforms come first, so the size after the last one is their count. With 3
        // animated and 2 constant ones the count is 3, and the constant values are those of the
        // last two, in order.
        if (record->state == kAnimatedBinding)
            animatedTransforms = static_cast<uint32_t>(transforms.size());
        else
            constantValues.insert(constantValues.end(), record->values, record->values + record->curveCount);
    }

    // Step 7: the value array, floats, then references, then transforms.
    const uint32_t valueCount = static_cast<uint32_t>(floats.size() + references.size() + transforms.size());
    bindings->values = MakeValueArrayConstant(kFloatValueType, valueCount, allocator);
    // The lambda below writes without a bounds test, so a short or failed array has to be left
    // alone.
    if (bindings->values != nullptr && bindings->values->m_ValueArray.size() == valueCount)
    {
        uint32_t at = 0;
        auto add = [&](uint32_t id, uint32_t type, uint32_t index) {
            ValueConstant& value = bindings->values->m_ValueArray[at++];
            value.m_ID = id;
            value.m_Type = type;
            value.m_Index = index;
        };
        for (size_t i = 0; i < floats.size(); ++i)
            add(floats[i].attribute, kFloatValueType, static_cast<uint32_t>(i));
        for (size_t i = 0; i < references.size(); ++i)
            add(references[i].attribute, kIntValueType, static_cast<uint32_t>(i));
        // Counting again per slot in the same order repeats the value indexes given above:
        // position, rotation, position get 0, 0 and 1.
        uint32_t transformIndex[kValueArraySlotCount] = {};
        for (const TransformBinding& transform : transforms)
        {
            // The list keeps only path and attribute, so a temporary binding is built to get the
            // value type. Transforms are identified by path, floats and references by attribute.
            GenericBinding binding;
            binding.classID = AnimationBindingClass::kTransform;
            binding.attribute = transform.attribute;
            const uint32_t type = ValueTypeOf(binding);
            add(transform.path, type, transformIndex[SlotOfValueType(type)]++);
        }
    }

    // Step 6: per-clip maps over the slots.
    for (size_t i = 0; i < clips.size() && i < bindings->clipCount; ++i)
        if (counts[i] && bindings->values != nullptr)
            FillCurveMaps(clips[i], records, *bindings->values, bindings->clips[i], allocator);

    // Steps 8 to 10: layer masks, parameter routing and the gravity weight.
    if (bindings->values != nullptr)
    {
        FillLayerMasks(*controller, *bindings, allocator);
        const uint32_t gravity = GetBuiltinNameID(kBuiltinGravityWeight);
        const int32_t gravityValue = FindValueByID(bindings->values, gravity);
        // The search returns a place in the whole value array; what is stored is the index within
        // the value's slot, or -1 if no clip binds it.
        bindings->gravityWeightIndex =
            gravityValue >= 0 ? static_cast<int32_t>(bindings->values->m_ValueArray[gravityValue].m_Index) : -1;
    }
    const ValueArrayConstant* parameters = controller->m_Values.Get();
    for (size_t i = 0; parameters != nullptr && i < floats.size(); ++i)
    {
        // Only floats bound on the Animator can feed a controller parameter, matched by the
        // attribute's hash.
        if (floats[i].classID != AnimationBindingClass::kAnimator)
            continue;
        const int32_t parameter = FindValueByID(parameters, floats[i].attribute);
        if (parameter >= 0 && static_cast<uint32_t>(parameter) < bindings->parameterCount)
            bindings->parameterFloatIndex[parameter] = static_cast<int32_t>(i);
    }

    // Step 11: the arrays in the controller's allocator.
    auto* set = NewInArena<ClipBindingSet>(allocator);
    if (set == nullptr)
    {
        // The set would have owned the bindings; without it they have to be released here.
        DestroyControllerClipBindings(bindings, allocator);
        return nullptr;
    }
    set->floatBindings = CopyInto(allocator, floats);
    set->floatBindingCount = set->floatBindings != nullptr ? static_cast<uint32_t>(floats.size()) : 0;
    set->referenceBindings = CopyInto(allocator, references);
    set->referenceBindingCount = set->referenceBindings != nullptr ? static_cast<uint32_t>(references.size()) : 0;
    set->transformBindings = CopyInto(allocator, transforms);
    set->transformBindingCount = set->transformBindings != nullptr ? static_cast<uint32_t>(transforms.size()) : 0;
    // If copying the transforms failed their count is 0, and the animated count must not exceed
    // it.
    set->animatedTransformCount = std::min(animatedTransforms, set->transformBindingCount);
    set->constantValues = CopyInto(allocator, constantValues);
    set->constantValueCount = set->constantValues != nullptr ? static_cast<uint32_t>(constantValues.size()) : 0;
    set->clipBindings = bindings;
    return set;
}

// Takes the allocator the set was created with and accepts null. The set itself goes last, since
// its pointers are read until then. The clips' own data is only referenced and is not freed here.
void DestroyClipBindingSet(ClipBindingSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    for (void* array : {static_cast<void*>(set->floatBindings), static_cast<void*>(set->referenceBindings),
                        static_cast<void*>(set->transformBindings), static_cast<void*>(set->constantValues)})
        if (array != nullptr)
            allocator.Deallocate(array);
    DestroyControllerClipBindings(set->clipBindings, allocator);
    allocator.Deallocate(set);
}
