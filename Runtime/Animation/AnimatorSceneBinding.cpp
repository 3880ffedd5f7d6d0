// Binding a controller's binding set and an avatar to a live hierarchy.
#include "Runtime/Animation/AnimatorSceneBinding.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

using namespace kinetra;

namespace
{
// A constant binding differing from the scene by more than this is kept.
constexpr float kConstantMatchTolerance = 0.00001f;
constexpr uint8_t kPositionAndRotationMask = kPositionChanged | kRotationChanged;
constexpr uint8_t kTransformValuesMask = kPositionChanged | kRotationChanged | kScaleChanged;

// Goes depth first, a parent ahead of its children, and extends the parent's hash by one name per
// level, so no path string is built. Siblings of equal name get the same hash; FindPath then gives
// the one collected first. The node stays -1 until CollectTransformPaths fills it in.
void CollectBelow(Transform& transform, uint32_t parentHash, bool parentIsRoot,
                  std::vector<TransformPathEntry>& entries)
{
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform& child = *transform.GetChild(i);
        const Moxel::GameObject* gameObject = child.GetGameObjectPtr();
        const uint32_t hash =
            AppendPathHash(parentHash, parentIsRoot, gameObject != nullptr ? gameObject->GetName() : "");
        entries.push_back({hash, &child, -1});
        CollectBelow(child, hash, false, entries);
    }
}

// With duplicate IDs the lowest index is the answer, and -1 stands for not found throughout this
// code.
int32_t FirstIndexOf(const OffsetPtrArray<uint32_t>& ids, uint32_t hash)
{
    for (uint32_t i = 0; i < ids.size(); ++i)
        if (ids[i] == hash)
            return static_cast<int32_t>(i);
    return -1;
}

// The pointer leads into the vector, so the entries must neither change nor go away while it is
// used.
const TransformPathEntry* FindPath(const std::vector<TransformPathEntry>& entries, uint32_t hash)
{
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const TransformPathEntry& entry) { return entry.pathHash == hash; });
    return found != entries.end() ? &*found : nullptr;
}

float LocalValue(const Transform& transform, uint32_t attribute, int component)
{
    switch (attribute)
    {
    case kTransformBindingPosition:
        // Indexing from x relies on the components lying one after another in memory; component 1
        // of a position is y. The caller keeps `component` below the attribute's curve count.
        return (&transform.GetLocalPosition().x)[component];
    case kTransformBindingRotation:
        return (&transform.GetLocalRotation().x)[component];
    default:
        return (&transform.GetLocalScale().x)[component];
    }
}

// The constant transform bindings after the last one that differs from the
// scene are left out; bindings whose current value is unknown decide nothing.
// currentValue(binding, attribute, component, value) gives the scene's value.
template <class CurrentValue> uint32_t BoundTransformCount(const ClipBindingSet& set, CurrentValue currentValue)
{
    // Constant bindings follow the animated ones, and their values start at 0 in constantValues.
    // With 4 animated bindings of 8 in all and only binding 5 off the scene, the result is 6:
    // binding 4 stays although it matches, and 6 and 7 drop out. Cutting nowhere but at the end
    // keeps the indexes of the remaining values unchanged.
    uint32_t bound = set.animatedTransformCount;
    uint32_t value = 0;
    for (uint32_t i = set.animatedTransformCount; i < set.transformBindingCount; ++i)
    {
        const TransformBinding& binding = set.transformBindings[i];
        GenericBinding generic;
        generic.classID = AnimationBindingClass::kTransform;
        generic.attribute = binding.attribute;
        const int curves = GetBindingCurveCount(generic);
        // Too few constants are left for this binding, so it and those after it cannot be
        // compared; the count found so far stands.
        if (value + static_cast<uint32_t>(curves) > set.constantValueCount)
            break;
        for (int c = 0; c < curves; ++c)
        {
            float current = 0.0f;
            if (currentValue(i, binding.attribute, c, current) &&
                std::fabs(set.constantValues[value + c] - current) > kConstantMatchTolerance)
                bound = i + 1;
        }
        // Advances past bindings of unknown value too, since their constants take up room all the
        // same.
        value += static_cast<uint32_t>(curves);
    }
    return bound;
}

int32_t NodeWithID(const AvatarConstant& avatar, uint32_t id)
{
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    return skeleton != nullptr ? FirstIndexOf(skeleton->m_ID, id) : -1;
}

// `known` is false without a pose or for a node outside it, and the returned 0 then has no
// meaning.
float PoseValue(const AvatarConstant& avatar, int32_t node, uint32_t attribute, int component, bool& known)
{
    const SkeletonPose* pose = avatar.m_AvatarSkeletonPose.Get();
    known = pose != nullptr && node >= 0 && static_cast<uint32_t>(node) < pose->m_X.size();
    if (!known)
        return 0.0f;
    const math::xform& x = pose->m_X[static_cast<uint32_t>(node)];
    const math::float4& v = attribute == kTransformBindingPosition   ? x.t
                            : attribute == kTransformBindingRotation ? x.q
                                                                     : x.s;
    return (&v.x)[component];
}

BoundProperty* NewProperties(memory::Allocator& allocator, uint32_t count)
{
    return NewArrayInArena<BoundProperty>(allocator, count);
}

void ClearPropertiesOf(BoundProperty* properties, uint32_t count, const Object* object)
{
    // A cleared entry keeps its place, because the position in the array is tied to the position
    // of its value.
    for (uint32_t i = 0; i < count; ++i)
        if (properties[i].targetObject == object)
            properties[i] = BoundProperty{0, 0, nullptr, nullptr, 0};
}

// Runs while a bound object is being destroyed and takes its pointer out of the arrays that hold
// it, so that later writes do not follow it. The user data is the binding's own address: a binding
// has to stay where it is while it watches, and must stop watching before it is freed.
void HandleSceneObjectEvent(void* userData, Object* object, int eventCode)
{
    if (eventCode != kObjectEventDestroying)
        return;
    auto& binding = *static_cast<AnimatorSceneBinding*>(userData);
    ClearPropertiesOf(binding.transforms, binding.transformCount, object);
    ClearPropertiesOf(binding.floats, binding.floatCount, object);
    ClearPropertiesOf(binding.references, binding.referenceCount, object);
    for (uint32_t i = 0; i < binding.transformWriteCount; ++i)
        if (binding.transformWrites[i].transform == object)
            binding.transformWrites[i] = TransformValueWrite();
    // The anchor may be the object going away.
    if (binding.transformSlots != nullptr)
        binding.transformSlots->arrays = nullptr;
    // The run's properties are cleared: written one by one, they are skipped.
    for (uint32_t i = 0; i < binding.floatRunCount; ++i)
        if (binding.floatRuns[i].fieldOwner == object)
            binding.floatRuns[i].fieldOwner = nullptr;
}

// Node entries are set to null and not removed, since the position in `nodes` is the skeleton
// node's index.
void HandleSkeletonObjectEvent(void* userData, Object* object, int eventCode)
{
    if (eventCode != kObjectEventDestroying)
        return;
    auto& binding = *static_cast<SkeletonTransformBinding*>(userData);
    for (uint32_t i = 0; i < binding.nodeCount; ++i)
        if (binding.nodes[i] == object)
            binding.nodes[i] = nullptr;
    for (uint32_t i = 0; i < binding.exposedCount; ++i)
        if (binding.exposed[i].transform == object)
            binding.exposed[i].transform = nullptr;
}

void Watch(Object* object, ObjectEventCallback callback, void* userData)
{
    // One object is often the target of several properties, such as a transform's position and
    // rotation. The test keeps it to one registration per callback and binding.
    if (object != nullptr && !object->ContainsEvent(callback, userData))
        object->AddEvent(callback, userData);
}

void Unwatch(Object* object, ObjectEventCallback callback, void* userData)
{
    if (object != nullptr)
        object->RemoveEvent(callback, userData);
}

void WatchProperties(BoundProperty* properties, uint32_t count, AnimatorSceneBinding& binding)
{
    for (uint32_t i = 0; i < count; ++i)
        Watch(properties[i].targetObject, &HandleSceneObjectEvent, &binding);
}

void UnwatchProperties(BoundProperty* properties, uint32_t count, AnimatorSceneBinding& binding)
{
    for (uint32_t i = 0; i < count; ++i)
        Unwatch(properties[i].targetObject, &HandleSceneObjectEvent, &binding);
}

int32_t* RunningIndex(int32_t (&indexes)[3], uint32_t attribute)
{
    // Null for an attribute outside the three consecutive numbers from position to scale; such a
    // binding has no value index and advances none of the counters.
    if (attribute < kTransformBindingPosition || attribute > kTransformBindingScale)
        return nullptr;
    return &indexes[attribute - kTransformBindingPosition];
}

// Calls visit(property, valueIndex) for each bound transform property, the
// index running per attribute as the value arrays hold them.
template <class Visit> void ForEachTransformValue(const AnimatorSceneBinding& binding, Visit&& visit)
{
    // Position, rotation and scale count separately: the properties position, rotation, position,
    // scale get the indexes 0, 0, 1, 0. A property without a target still uses up its index, as
    // its value exists, so visitors have to test the target themselves.
    int32_t running[3] = {};
    for (uint32_t i = 0; i < binding.transformCount; ++i)
    {
        const BoundProperty& property = binding.transforms[i];
        int32_t* index = RunningIndex(running, static_cast<uint32_t>(property.bindType));
        if (index != nullptr)
            visit(property, (*index)++);
    }
}

bool LayerAdmitsRoot(const ControllerConstant& controller, uint32_t layer, uint32_t rootPath)
{
    // Without a mask the layer moves everything, the root included. With one, the root must be
    // listed with a weight above 0; a mask that does not mention it keeps the layer away from the
    // root.
    const OffsetPtrArray<SkeletonMaskElement>* elements = LayerMaskElements(controller, layer);
    if (elements == nullptr || elements->size() == 0)
        return true;
    for (const SkeletonMaskElement& element : *elements)
        if (element.m_PathHash == rootPath)
            return element.m_Weight > 0.0f;
    return false;
}

// The avatar, the controller and the clip bindings are borrowed and must outlive the value set;
// the value description, defaults, skeleton map and root flags belong to it. Where an array cannot
// be allocated its count stays 0 or its pointer null, so later loops skip it and the set can still
// be destroyed in the usual way.
AnimatorValueSet* CreateValueSet(const ClipBindingSet& set, const AvatarConstant& avatar,
                                 const ControllerConstant& controller, uint32_t valueCount,
                                 memory::Allocator& allocator)
{
    auto* valueSet = NewInArena<AnimatorValueSet>(allocator);
    if (valueSet == nullptr)
        return nullptr;
    valueSet->avatar = &avatar;
    valueSet->controller = &controller;
    valueSet->clipBindings = set.clipBindings;
    // The clone is limited to valueCount, which leaves out the values of constant bindings that
    // were not bound. The shared description in the clip binding set is not touched.
    if (set.clipBindings != nullptr && set.clipBindings->values != nullptr)
        valueSet->values = CloneValueArrayConstant(*set.clipBindings->values, valueCount, allocator);
    if (valueSet->values != nullptr)
        valueSet->defaults = MakeValueArray(*valueSet->values, allocator);
    valueSet->skeletonMap = NewArrayInArena<SkeletonValueIndex>(allocator, SkeletonNodeCount(avatar));
    valueSet->nodeCount = valueSet->skeletonMap != nullptr ? SkeletonNodeCount(avatar) : 0;
    const uint32_t rootPath = SkeletonNodeID(avatar, avatar.m_RootMotionBoneIndex);
    valueSet->rootFlags = NewArrayInArena<bool>(allocator, controller.m_LayerArray.size(), false);
    valueSet->layerCount = valueSet->rootFlags != nullptr ? controller.m_LayerArray.size() : 0;
    for (uint32_t layer = 0; layer < valueSet->layerCount; ++layer)
        valueSet->rootFlags[layer] = LayerAdmitsRoot(controller, layer, rootPath);
    return valueSet;
}

// Frees what CreateValueSet allocated and leaves the borrowed avatar, controller and clip bindings
// alone. The struct goes last because the pointers are read from it.
void DestroyValueSet(AnimatorValueSet* valueSet, memory::Allocator& allocator)
{
    if (valueSet == nullptr)
        return;
    FreeValueArrayConstant(valueSet->values, allocator);
    FreeValueArray(valueSet->defaults, allocator);
    DeallocateIfAny(allocator, valueSet->skeletonMap);
    DeallocateIfAny(allocator, valueSet->rootFlags);
    allocator.Deallocate(valueSet);
}

// An index of -1 or one beyond the value array is ignored. The fourth component is padding for
// positions and scales, filled with 0 and 1; for a rotation it is the quaternion's w.
void StoreTransformDefault(ValueArray& defaults, const Transform& transform, uint32_t attribute, int32_t index)
{
    if (index < 0)
        return;
    const uint32_t at = static_cast<uint32_t>(index);
    if (attribute == kTransformBindingPosition && at < defaults.m_PositionValues.size())
    {
        const Vector3f& p = transform.GetLocalPosition();
        defaults.m_PositionValues[at] = {p.x, p.y, p.z, 0.0f};
    }
    else if (attribute == kTransformBindingRotation && at < defaults.m_QuaternionValues.size())
    {
        const Quaternionf& q = transform.GetLocalRotation();
        defaults.m_QuaternionValues[at] = {q.x, q.y, q.z, q.w};
    }
    else if (attribute == kTransformBindingScale && at < defaults.m_ScaleValues.size())
    {
        const Vector3f& s = transform.GetLocalScale();
        defaults.m_ScaleValues[at] = {s.x, s.y, s.z, 1.0f};
    }
}

template <class T> T* CopyToArena(const std::vector<T>& items, memory::Allocator& allocator, uint32_t& count)
{
    T* copy = items.empty() ? nullptr : NewArrayInArena<T>(allocator, static_cast<uint32_t>(items.size()));
    // When the allocation fails the count is 0, so the copy below moves nothing and the caller
    // sees an empty list and not a null array with a length.
    count = copy != nullptr ? static_cast<uint32_t>(items.size()) : 0;
    std::copy(items.begin(), items.begin() + count, copy);
    return copy;
}

int32_t& AttributeSlot(TransformValueWrite& write, int attribute)
{
    return attribute == kTransformBindingPosition   ? write.position
           : attribute == kTransformBindingRotation ? write.rotation
                                                    : write.scale;
}

// The transform properties gathered per transform, each attribute keeping
// its running value index.
void BuildTransformWrites(AnimatorSceneBinding& binding, memory::Allocator& allocator)
{
    std::vector<TransformValueWrite> writes;
    // Maps a transform to the record that takes its next value. A record has room for one
    // position, one rotation and one scale, with -1 marking a free slot.
    std::unordered_map<const Object*, size_t> latest;
    ForEachTransformValue(binding, [&](const BoundProperty& property, int32_t valueIndex) {
        auto* transform = static_cast<Transform*>(property.targetObject);
        if (transform == nullptr)
            return;
        // The size before the push is the index the new record will have. For T position, T
        // rotation, U position, T position the records become T with position 0 and rotation 0, U
        // with position 1, and a second T with position 2.
        auto [found, added] = latest.try_emplace(transform, writes.size());
        if (!added && AttributeSlot(writes[found->second], property.bindType) != -1)
        {
            // Bound twice for one attribute: the second value is written after the first.
            found->second = writes.size();
            added = true;
        }
        if (added)
            writes.push_back({transform});
        AttributeSlot(writes[found->second], property.bindType) = valueIndex;
    });
    // The bound transforms share one tree: ordered, it lies in one array
    // set, which a frame's writes then run through in slot order.
    if (!writes.empty())
        writes.front().transform->OrderHierarchy();
    // In the order of the hierarchy arrays, so that a frame runs through
    // them front to back; one transform's writes keep their order.
    std::stable_sort(writes.begin(), writes.end(), [](const TransformValueWrite& a, const TransformValueWrite& b) {
        // Addresses of different array sets are ordered through std::less, which gives a total
        // order where the built-in comparison of unrelated pointers need not. Within one set the
        // hierarchy index decides.
        const TransformHierarchyArrays* arraysA = &a.transform->GetHierarchyArrays();
        const TransformHierarchyArrays* arraysB = &b.transform->GetHierarchyArrays();
        if (arraysA != arraysB)
            return std::less<>()(arraysA, arraysB);
        return a.transform->GetHierarchyIndex() < b.transform->GetHierarchyIndex();
    });
    binding.transformWrites = CopyToArena(writes, allocator, binding.transformWriteCount);
    if (binding.transformWriteCount == 0)
        return;
    // Without room the writes go through the transforms.
    auto* slots = NewInArena<TransformSlotCache>(allocator);
    // The cache is useful only with its write array, so if the second allocation fails the first
    // is given back and the binding goes on without a cache.
    if (slots != nullptr)
        slots->writes = NewArrayInArena<TransformSlotWrite>(allocator, binding.transformWriteCount);
    if (slots != nullptr && slots->writes == nullptr)
    {
        allocator.Deallocate(slots);
        slots = nullptr;
    }
    binding.transformSlots = slots;
}

// Whether the run's fields are distinct and side by side; if so the run
// starts at the lowest and lists each field's value index in field order.
void OrderSideBySideFields(const BoundProperty* properties, FloatPropertyRun& run, uint32_t* blockValues)
{
    // Pairs of field offset and value index. Sorting by offset puts the fields in memory order
    // while each keeps track of the value that belongs to it.
    std::vector<std::pair<uint32_t, uint32_t>> fields;
    for (uint32_t i = run.begin; i < run.end; ++i)
        fields.emplace_back(properties[i].valueHandle, i);
    std::sort(fields.begin(), fields.end());
    // Fields at 24, 16 and 20 for values 5, 6 and 7 sort to 16, 20, 24 and pass, giving offset 16
    // and the value order 6, 7, 5. A gap fails the test, and so does a field bound twice: 16, 16
    // has no 20. The run then keeps its property order.
    for (size_t k = 0; k < fields.size(); ++k)
        if (fields[k].first != fields[0].first + k * sizeof(float))
            return;
    run.sideBySide = true;
    run.offset = fields[0].first;
    for (size_t k = 0; k < fields.size(); ++k)
        blockValues[run.begin + k] = fields[k].second;
}

// The float properties cut where the kind of write or the native object changes.
void BuildFloatRuns(AnimatorSceneBinding& binding, memory::Allocator& allocator)
{
    // Runs are half-open ranges over the float properties, and a null owner marks properties that
    // are no native fields. Owners A, A, none, A give the runs 0 to 2, 2 to 3 and 3 to 4; the last
    // is not joined to the first, so value order is kept.
    std::vector<FloatPropertyRun> runs;
    for (uint32_t i = 0; i < binding.floatCount; ++i)
    {
        const BoundProperty& property = binding.floats[i];
        Object* owner = IsNativeFloatField(property) ? property.targetObject : nullptr;
        if (!runs.empty() && runs.back().fieldOwner == owner)
            runs.back().end = i + 1;
        else
            runs.push_back({owner, i, i + 1});
    }
    // One array serves all runs: each fills the part from its own begin, and as runs do not
    // overlap, the parts do not either. If it cannot be allocated, no run is marked as side by
    // side.
    binding.floatBlockValues =
        binding.floatCount > 0 ? NewArrayInArena<uint32_t>(allocator, binding.floatCount) : nullptr;
    // Has to come before the copy below, which takes over the flag and the offset set here.
    for (FloatPropertyRun& run : runs)
        if (run.fieldOwner != nullptr && binding.floatBlockValues != nullptr)
            OrderSideBySideFields(binding.floats, run, binding.floatBlockValues);
    binding.floatRuns = CopyToArena(runs, allocator, binding.floatRunCount);
}

void ReadDefaults(AnimatorSceneBinding& binding, const ControllerConstant& controller)
{
    // Fills the defaults with the values the scene has at the time of binding, so this must run
    // after the properties are bound and before animation writes to them. Properties without a
    // target keep what the array already holds.
    ValueArray* defaults = binding.valueSet->defaults;
    if (defaults == nullptr)
        return;
    ForEachTransformValue(binding, [&](const BoundProperty& property, int32_t valueIndex) {
        if (property.targetObject != nullptr)
            StoreTransformDefault(*defaults, *static_cast<Transform*>(property.targetObject),
                                  static_cast<uint32_t>(property.bindType), valueIndex);
    });
    // A float property's position is also its value index, so no counter is needed as it is for
    // transforms. The second bound guards against a value array shorter than the binding list.
    for (uint32_t i = 0; i < binding.floatCount && i < defaults->m_FloatValues.size(); ++i)
        if (binding.floats[i].bindType != kBoundPropertyUnbound)
            defaults->m_FloatValues[i] = ReadBoundFloat(binding.floats[i]);
    for (uint32_t i = 0; i < binding.referenceCount && i < defaults->m_IntValues.size(); ++i)
        if (binding.references[i].bindType != kBoundPropertyUnbound)
            defaults->m_IntValues[i] = ReadBoundReference(binding.references[i]);
    // Animated parameters start from the controller's defaults.
    const ControllerClipBindings* clipBindings = binding.valueSet->clipBindings;
    const ValueArrayConstant* parameters = controller.m_Values.Get();
    const ValueArray* parameterDefaults = controller.m_DefaultValues.Get();
    if (clipBindings == nullptr || parameters == nullptr || parameterDefaults == nullptr)
        return;
    // Runs after the scene was read, so for a float slot that belongs to a parameter the
    // controller's default replaces what was stored before. Parameters of other types and those
    // with a negative float index are passed over.
    for (uint32_t p = 0; p < clipBindings->parameterCount && p < parameters->m_ValueArray.size(); ++p)
    {
        const int32_t floatIndex = clipBindings->parameterFloatIndex[p];
        const ValueConstant& parameter = parameters->m_ValueArray[p];
        if (floatIndex >= 0 && static_cast<uint32_t>(floatIndex) < defaults->m_FloatValues.size() &&
            parameter.m_Type == kFloatValueType && parameter.m_Index < parameterDefaults->m_FloatValues.size())
            defaults->m_FloatValues[floatIndex] = parameterDefaults->m_FloatValues[parameter.m_Index];
    }
}
// Float and reference properties bound on the transform found for each path.
template <class FindTransform>
void BindProperties(const ClipBindingSet& set, AnimatorSceneBinding& binding, memory::Allocator& allocator,
                    FindTransform findTransform)
{
    // Without a cache the arrays are still allocated at full length but their entries stay
    // unbound, so positions keep matching value indexes.
    PropertyBindingCache* cache = GetPropertyBindingCache();
    binding.floats = NewProperties(allocator, set.floatBindingCount);
    binding.floatCount = binding.floats != nullptr ? set.floatBindingCount : 0;
    binding.references = NewProperties(allocator, set.referenceBindingCount);
    binding.referenceCount = binding.references != nullptr ? set.referenceBindingCount : 0;
    // A path that leads to no transform leaves its property unbound; the properties after it are
    // not shifted.
    for (uint32_t i = 0; cache != nullptr && i < binding.floatCount; ++i)
        if (Transform* transform = findTransform(set.floatBindings[i].path))
            cache->BindFloat(set.floatBindings[i], *transform, binding.floats[i]);
    for (uint32_t i = 0; cache != nullptr && i < binding.referenceCount; ++i)
        if (Transform* transform = findTransform(set.referenceBindings[i].path))
            cache->BindReference(set.referenceBindings[i], *transform, binding.references[i]);
}

// Optimized mode: the skeleton pose of every node with value indexes.
void ReadPoseDefaults(AnimatorValueSet& valueSet)
{
    const SkeletonPose* pose = valueSet.avatar->m_AvatarSkeletonPose.Get();
    ValueArray* defaults = valueSet.defaults;
    // Runs over skeleton nodes and not over bindings: a node's map entry tells which values it
    // feeds, and -1 marks an attribute without one. The range tests also cover values cut from the
    // end of the set.
    for (uint32_t node = 0; pose != nullptr && defaults != nullptr && node < valueSet.nodeCount; ++node)
    {
        if (node >= pose->m_X.size())
            break;
        const math::xform& x = pose->m_X[node];
        const SkeletonValueIndex& slot = valueSet.skeletonMap[node];
        if (slot.position >= 0 && static_cast<uint32_t>(slot.position) < defaults->m_PositionValues.size())
            defaults->m_PositionValues[slot.position] = x.t;
        if (slot.rotation >= 0 && static_cast<uint32_t>(slot.rotation) < defaults->m_QuaternionValues.size())
            defaults->m_QuaternionValues[slot.rotation] = x.q;
        if (slot.scale >= 0 && static_cast<uint32_t>(slot.scale) < defaults->m_ScaleValues.size())
            defaults->m_ScaleValues[slot.scale] = x.s;
    }
}

// The value set with its skeleton map (nodes: per transform binding its
// skeleton node) and defaults, the destruction callbacks and the match flag.
void FinishSceneBinding(const ClipBindingSet& set, AnimatorSceneBinding& binding, const AvatarConstant& avatar,
                        const ControllerConstant& controller, const std::vector<int32_t>& nodes, uint32_t boundCount,
                        bool allowConstantOptimization, bool poseDefaults, memory::Allocator& allocator)
{
    // The left-out constant bindings are the last values of the array.
    const uint32_t valueCount = set.floatBindingCount + set.referenceBindingCount + boundCount;
    binding.valueSet = CreateValueSet(set, avatar, controller, valueCount, allocator);
    if (binding.valueSet != nullptr)
    {
        // Counts again as ForEachTransformValue does, so the skeleton map and the transform writes
        // name the same value for the same binding.
        int32_t mapped[3] = {};
        for (uint32_t i = 0; i < boundCount && i < nodes.size(); ++i)
        {
            const uint32_t attribute = set.transformBindings[i].attribute;
            int32_t* index = RunningIndex(mapped, attribute);
            if (index == nullptr)
                continue;
            if (nodes[i] >= 0 && static_cast<uint32_t>(nodes[i]) < binding.valueSet->nodeCount)
            {
                SkeletonValueIndex& slot = binding.valueSet->skeletonMap[nodes[i]];
                (attribute == kTransformBindingPosition   ? slot.position
                 : attribute == kTransformBindingRotation ? slot.rotation
                                                          : slot.scale) = *index;
            }
            // Advances for bindings without a skeleton node as well; otherwise the nodes after
            // them would read their neighbours' values.
            ++*index;
        }
        // The pose goes in first, so that values read from bound objects and the controller's
        // parameter defaults take precedence where both exist.
        if (poseDefaults)
            ReadPoseDefaults(*binding.valueSet);
        ReadDefaults(binding, controller);
    }
    // The writes and runs are derived from the bound properties, so this must follow binding.
    // Watching comes after it, with the property arrays complete, since their targets are what
    // gets registered.
    BuildTransformWrites(binding, allocator);
    BuildFloatRuns(binding, allocator);
    WatchProperties(binding.transforms, binding.transformCount, binding);
    WatchProperties(binding.floats, binding.floatCount, binding);
    WatchProperties(binding.references, binding.referenceCount, binding);
    // True when no constant binding had to be kept: with 4 animated bindings a bound count of 4
    // sets it and 6 does not. Without the optimization it is false even if the counts agree.
    binding.constantsMatch = allowConstantOptimization && boundCount == set.animatedTransformCount;
}
}  // namespace

// Lists the root and everything below it with path hashes, then looks up a node for each. The two
// modes search different arrays, the skeleton's IDs or the avatar's name IDs, so a transform can
// have a node in one and -1 in the other.
std::vector<TransformPathEntry> CollectTransformPaths(Transform& root, const AvatarConstant& avatar, bool bySkeletonID)
{
    std::vector<TransformPathEntry> entries;
    entries.push_back({kRootPathHash, &root, -1});
    CollectBelow(root, kRootPathHash, true, entries);
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    for (TransformPathEntry& entry : entries)
    {
        if (bySkeletonID)
            entry.node = skeleton != nullptr ? FirstIndexOf(skeleton->m_ID, entry.pathHash) : -1;
        else
            entry.node = FirstIndexOf(avatar.m_SkeletonNameIDArray, entry.pathHash);
    }
    return entries;
}

// Connects human bones, and the chain above the hips, to their live transforms. Null means that
// the binding itself could not be allocated; an avatar without nodes gives a valid but empty
// binding. The caller releases it with DestroySkeletonTransformBinding and the same allocator.
SkeletonTransformBinding* BindSkeletonTransforms(Transform& root, const AvatarConstant& avatar,
                                                 memory::Allocator& allocator)
{
    auto* binding = NewInArena<SkeletonTransformBinding>(allocator);
    if (binding == nullptr)
        return nullptr;
    const Moxel::GameObject* rootObject = root.GetGameObjectPtr();
    binding->rootGameObjectID = rootObject != nullptr ? rootObject->GetInstanceID() : 0;
    const uint32_t nodeCount = SkeletonNodeCount(avatar);
    binding->nodes = NewArrayInArena<Transform*>(allocator, nodeCount, nullptr);
    binding->nodeCount = binding->nodes != nullptr ? nodeCount : 0;
    if (binding->nodeCount == 0)
        return binding;

    // Human bones and the ancestors of the hips; indexes come from files.
    std::vector<bool> wanted(nodeCount, false);
    const OffsetPtrArray<int32_t>& bones = avatar.m_HumanSkeletonIndexArray;
    for (uint32_t bone = 0; bone < bones.size(); ++bone)
        if (bones[bone] >= 0 && static_cast<uint32_t>(bones[bone]) < nodeCount)
            wanted[static_cast<uint32_t>(bones[bone])] = true;
    // The first human bone is the hips. Its ancestors are added because the hips' placement in the
    // scene depends on them, even where they are no human bones.
    if (bones.size() > 0 && bones[0] >= 0 && static_cast<uint32_t>(bones[0]) < nodeCount)
    {
        const OffsetPtrArray<Node>& nodes = avatar.m_AvatarSkeleton->m_Node;
        int32_t node = nodes[static_cast<uint32_t>(bones[0])].m_ParentId;
        // A cycle in the parents stops after every node was visited once.
        for (uint32_t steps = 0; node >= 0 && static_cast<uint32_t>(node) < nodeCount && steps < nodeCount; ++steps)
        {
            wanted[static_cast<uint32_t>(node)] = true;
            node = nodes[static_cast<uint32_t>(node)].m_ParentId;
        }
    }
    for (const TransformPathEntry& entry : CollectTransformPaths(root, avatar, true))
    {
        // Entries come parents first, and a node already taken is skipped, so of two transforms
        // with the same path the first keeps the node.
        if (entry.node < 0 || !wanted[static_cast<uint32_t>(entry.node)] || binding->nodes[entry.node] != nullptr)
            continue;
        binding->nodes[entry.node] = entry.transform;
        // Set on the first match and therefore left at its initial value when no transform was
        // found.
        binding->changeMask = kPositionAndRotationMask;
        Watch(entry.transform, &HandleSkeletonObjectEvent, binding);
    }
    return binding;
}

// Finds the transforms of an optimized hierarchy that the pose is to move. An entry carries two
// nodes: `node` from the transform's own path, and the pose node, which a skinned mesh's root bone
// may replace.
SkeletonTransformBinding* BindExposedTransforms(Transform& root, const AvatarConstant& avatar,
                                                memory::Allocator& allocator)
{
    auto* binding = NewInArena<SkeletonTransformBinding>(allocator);
    if (binding == nullptr)
        return nullptr;
    std::vector<ExposedTransform> exposed;
    for (const TransformPathEntry& entry : CollectTransformPaths(root, avatar, false))
    {
        // Deeper transforms are left out here; they follow the exposed parent they hang below.
        if (entry.transform->GetParent() != &root)
            continue;
        int32_t poseNode = entry.node;
        // A skinned mesh is posed by its mesh's root bone.
        const Moxel::GameObject* gameObject = entry.transform->GetGameObjectPtr();
        const auto* skin = gameObject != nullptr ? gameObject->QueryComponent<SkinnedMeshRenderer>() : nullptr;
        const Mesh* mesh = skin != nullptr ? skin->GetMesh() : nullptr;
        if (mesh != nullptr && mesh->GetRootBoneNameHash() != 0)
        {
            const int32_t rootBone = NodeWithID(avatar, mesh->GetRootBoneNameHash());
            if (rootBone >= 0)
                poseNode = rootBone;
        }
        // The pose node decides, so a skinned mesh whose own path has no node is still kept
        // through its root bone. Its `node` is then -1, which readers of the list have to allow
        // for.
        if (poseNode >= 0)
            exposed.push_back({entry.transform, entry.node, poseNode});
    }
    binding->exposed = NewArrayInArena<ExposedTransform>(allocator, static_cast<uint32_t>(exposed.size()));
    binding->exposedCount = binding->exposed != nullptr ? static_cast<uint32_t>(exposed.size()) : 0;
    for (uint32_t i = 0; i < binding->exposedCount; ++i)
    {
        // The watch needs the array in place, as the callback searches it by the binding's
        // address; a failed allocation gives a count of 0 and no watch.
        binding->exposed[i] = exposed[i];
        Watch(exposed[i].transform, &HandleSkeletonObjectEvent, binding);
    }
    return binding;
}

// Entries whose object was destroyed earlier are null by now, and Unwatch passes over them.
void UnwatchSkeletonTransforms(SkeletonTransformBinding& binding)
{
    for (uint32_t i = 0; i < binding.nodeCount; ++i)
        Unwatch(binding.nodes[i], &HandleSkeletonObjectEvent, &binding);
    for (uint32_t i = 0; i < binding.exposedCount; ++i)
        Unwatch(binding.exposed[i].transform, &HandleSkeletonObjectEvent, &binding);
}

void DestroySkeletonTransformBinding(SkeletonTransformBinding* binding, memory::Allocator& allocator)
{
    if (binding == nullptr)
        return;
    // Must precede the frees: it reads the arrays, and a callback left behind would point at
    // released memory.
    UnwatchSkeletonTransforms(*binding);
    DeallocateIfAny(allocator, binding->nodes);
    DeallocateIfAny(allocator, binding->exposed);
    allocator.Deallocate(binding);
}

// Binds to a hierarchy whose transforms all exist. Paths are resolved first, then the number of
// bindings worth keeping is settled, then properties are filled in, and FinishSceneBinding derives
// the defaults, writes and runs from them. Null means the binding could not be allocated. The
// avatar, controller and clip bindings are referenced afterwards and must outlive the result.
AnimatorSceneBinding* BindAnimatorScene(const ClipBindingSet& set, Transform& root, const AvatarConstant& avatar,
                                        const ControllerConstant& controller, bool allowConstantOptimization,
                                        memory::Allocator& allocator)
{
    auto* binding = NewInArena<AnimatorSceneBinding>(allocator);
    if (binding == nullptr)
        return nullptr;
    const std::vector<TransformPathEntry> paths = CollectTransformPaths(root, avatar, true);

    // Human bones follow the human pose, not transform curves.
    std::vector<const TransformPathEntry*> resolved(set.transformBindingCount, nullptr);
    std::vector<int32_t> nodes(set.transformBindingCount, -1);
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
    {
        const TransformPathEntry* entry = FindPath(paths, set.transformBindings[i].path);
        if (entry == nullptr)
            continue;
        // Noted for human bones too, so the skeleton map still leads to their values although no
        // transform is written for them.
        nodes[i] = entry->node;
        if (!IsHumanBone(avatar, entry->node))
            resolved[i] = entry;
    }
    // An unresolved binding has no scene value to compare, so it reports false and cannot by
    // itself keep a constant binding alive.
    auto sceneValue = [&](uint32_t i, uint32_t attribute, int component, float& value) {
        if (resolved[i] == nullptr)
            return false;
        value = LocalValue(*resolved[i]->transform, attribute, component);
        return true;
    };
    const uint32_t boundCount =
        allowConstantOptimization ? BoundTransformCount(set, sceneValue) : set.transformBindingCount;

    binding->transforms = NewProperties(allocator, boundCount);
    binding->transformCount = binding->transforms != nullptr ? boundCount : 0;
    int32_t running[3] = {};
    // Ordered as the attributes are numbered, so subtracting the position attribute picks the
    // matching field.
    int32_t* rootIndexes[3] = {&binding->rootPositionIndex, &binding->rootRotationIndex, &binding->rootScaleIndex};
    for (uint32_t i = 0; i < binding->transformCount; ++i)
    {
        const uint32_t attribute = set.transformBindings[i].attribute;
        Transform* transform = resolved[i] != nullptr ? resolved[i]->transform : nullptr;
        binding->transforms[i].bindType = static_cast<int>(attribute);
        // Left null for a missing path or a human bone. The entry still stands for its binding,
        // which keeps the value indexes of later bindings right.
        binding->transforms[i].targetObject = transform;
        int32_t* index = RunningIndex(running, attribute);
        if (index == nullptr)
            continue;
        if (transform != nullptr)
        {
            // A scale adds all three change bits, a position or rotation just those two. The mask
            // is the union over the bound attributes, so one scaled transform is enough to add the
            // scale bit for the whole binding.
            binding->transformChangeMask |=
                attribute == kTransformBindingScale ? kTransformValuesMask : kPositionAndRotationMask;
            binding->hasRectTransform =
                binding->hasRectTransform || transform->GetClassIDVirtual() == AnimationBindingClass::kRectTransform;
            // Read before the counter moves on. If the root's position is the third position
            // value, rootPositionIndex becomes 2.
            if (transform == &root)
                *rootIndexes[attribute - kTransformBindingPosition] = *index;
        }
        ++*index;
    }

    // Human bones are not excluded here: the pose takes over their transforms, but components on
    // the same objects can still be animated.
    BindProperties(set, *binding, allocator, [&](uint32_t path) {
        const TransformPathEntry* entry = FindPath(paths, path);
        return entry != nullptr ? entry->transform : nullptr;
    });
    FinishSceneBinding(set, *binding, avatar, controller, nodes, boundCount, allowConstantOptimization, false,
                       allocator);
    return binding;
}

// Binds where the skeleton's transforms are not in the scene. No transform properties are made;
// values reach the pose through the skeleton map, and constants and defaults are compared with and
// taken from the avatar's pose. The exposed binding is read during the call to size and fill the
// scale flags and is not kept, so those flags match the list as it was then.
AnimatorSceneBinding* BindAnimatorSceneOptimized(const ClipBindingSet& set, Transform& root,
                                                 const AvatarConstant& avatar, const ControllerConstant& controller,
                                                 const SkeletonTransformBinding& exposed,
                                                 bool allowConstantOptimization, memory::Allocator& allocator)
{
    auto* binding = NewInArena<AnimatorSceneBinding>(allocator);
    if (binding == nullptr)
        return nullptr;
    // Resolved by the avatar's name IDs, while the clip's paths below are looked up among the
    // skeleton's IDs. The node index is what connects the two.
    const std::vector<TransformPathEntry> paths = CollectTransformPaths(root, avatar, false);
    std::vector<int32_t> nodes(set.transformBindingCount, -1);
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
        nodes[i] = NodeWithID(avatar, set.transformBindings[i].path);
    auto poseValue = [&](uint32_t i, uint32_t attribute, int component, float& value) {
        bool known = false;
        value = PoseValue(avatar, nodes[i], attribute, component, known);
        return known;
    };
    const uint32_t boundCount =
        allowConstantOptimization ? BoundTransformCount(set, poseValue) : set.transformBindingCount;

    // Scale marks pass down to the children of marked nodes, human bones excepted.
    const uint32_t nodeCount = SkeletonNodeCount(avatar);
    std::vector<bool> scaled(nodeCount, false);
    // Marks come from bound scale bindings alone; a constant scale that was left out equals the
    // pose and marks nothing.
    for (uint32_t i = 0; i < boundCount; ++i)
        if (set.transformBindings[i].attribute == kTransformBindingScale && nodes[i] >= 0)
            scaled[static_cast<uint32_t>(nodes[i])] = true;
    const bool human = avatar.m_Human.Get() != nullptr;
    // A single forward pass suffices when a parent's index is below its child's, because the
    // parent's mark is then final. Starting at 1 leaves node 0 with its own mark.
    for (uint32_t node = 1; node < nodeCount; ++node)
    {
        const int32_t parent = avatar.m_AvatarSkeleton->m_Node[node].m_ParentId;
        // A human bone loses even its own mark and so stops the spread. In the chain 1, 2, 3 with
        // a scale on 1, all three are marked; if 2 is a human bone, 3 stays unmarked unless it has
        // a scale of its own.
        if (human && IsHumanBone(avatar, static_cast<int32_t>(node)))
            scaled[node] = false;
        else if (parent >= 0 && static_cast<uint32_t>(parent) < nodeCount && scaled[static_cast<uint32_t>(parent)])
            scaled[node] = true;
    }
    binding->exposedScale = NewArrayInArena<bool>(allocator, exposed.exposedCount, false);
    binding->exposedScaleCount = binding->exposedScale != nullptr ? exposed.exposedCount : 0;
    for (uint32_t i = 0; i < binding->exposedScaleCount; ++i)
    {
        const int32_t node = exposed.exposed[i].node;
        // The node may be -1 for a skinned mesh found through its root bone; its flag is then
        // false.
        binding->exposedScale[i] = node >= 0 && static_cast<uint32_t>(node) < nodeCount && scaled[node];
    }

    // Properties only on exposed objects: the first path entry of the path's node.
    BindProperties(set, *binding, allocator, [&](uint32_t path) -> Transform* {
        const int32_t node = NodeWithID(avatar, path);
        if (node < 0)
            return nullptr;
        auto found = std::find_if(paths.begin(), paths.end(),
                                  [&](const TransformPathEntry& entry) { return entry.node == node; });
        return found != paths.end() ? found->transform : nullptr;
    });
    FinishSceneBinding(set, *binding, avatar, controller, nodes, boundCount, allowConstantOptimization, true,
                       allocator);
    return binding;
}

// After this, destroyed objects are no longer cleared from the binding, so its pointers must not
// be used past that point unless the objects are known to live.
void UnwatchBoundObjects(AnimatorSceneBinding& binding)
{
    UnwatchProperties(binding.transforms, binding.transformCount, binding);
    UnwatchProperties(binding.floats, binding.floatCount, binding);
    UnwatchProperties(binding.references, binding.referenceCount, binding);
}

// Takes the allocator the binding was made with and accepts null. Callbacks are removed first,
// while the property arrays that name the watched objects still exist.
void DestroyAnimatorSceneBinding(AnimatorSceneBinding* binding, memory::Allocator& allocator)
{
    if (binding == nullptr)
        return;
    UnwatchBoundObjects(*binding);
    DestroyValueSet(binding->valueSet, allocator);
    DeallocateIfAny(allocator, binding->references);
    DeallocateIfAny(allocator, binding->transforms);
    DeallocateIfAny(allocator, binding->floats);
    DeallocateIfAny(allocator, binding->transformWrites);
    // The write array is reached through the cache, so it has to be freed before the cache itself.
    if (binding->transformSlots != nullptr)
        DeallocateIfAny(allocator, binding->transformSlots->writes);
    DeallocateIfAny(allocator, binding->transformSlots);
    DeallocateIfAny(allocator, binding->floatRuns);
    DeallocateIfAny(allocator, binding->floatBlockValues);
    DeallocateIfAny(allocator, binding->exposedScale);
    allocator.Deallocate(binding);
}
