// The legacy Animation component's bindings and one sample: binding the
// curves of its states' clips by name to its hierarchy, sorting the states,
// picking the active ones, weighting them per layer and blending their
// values into what the curves drive.
#include <algorithm>
#include <unordered_set>

#include <sparsehash/dense_hash_map>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformPaths.h"

namespace
{
// Initial size of the lookup table, not a limit on the number of curves.
constexpr size_t kReservedCurveIDs = 1024;
constexpr float kMinimumRotationLength = 1e-5f;
// WeightScratch needs 12 bytes per state, so 166 states (1992 bytes) still fit on the stack and
// 167 (2004 bytes) go to the heap.
constexpr size_t kStackWeightBytes = 2000;

struct CurveIDHash
{
    // The hash was computed when the identifier was made, so a lookup does not hash the strings
    // again.
    size_t operator()(const CurveID& id) const { return id.hash; }
};

using CurveIDLookup = google::dense_hash_map<CurveID, int32_t, CurveIDHash>;

// Which of a state's curve records can fill a bound curve of each kind.
bool TakesVectorCurve(BoundCurveKind kind)
{
    return kind == kBindTransformPosition || kind == kBindTransformRotation || kind == kBindTransformScale;
}

template <class Record> uint32_t CachedHash(const Record& record, const std::string& attribute)
{
    // Zero means not yet computed. A hash that really comes out as zero is just computed again on
    // each use.
    if (record.hash == 0)
        record.hash = CurveID::ComputeHash(record.path, attribute);
    return record.hash;
}

// Calls visit(curve record, identifier) for every curve of the clip, in the
// order rotation, position, scale, float curves.
template <class Visit> void ForEachCurve(AnimationClip& clip, Visit&& visit)
{
    static const std::string kRotation = "m_LocalRotation";
    static const std::string kPosition = "m_LocalPosition";
    static const std::string kScale = "m_LocalScale";
    for (const QuaternionCurve& curve : clip.GetRotationCurves())
        visit(curve, CurveID(curve.path, LegacyBindingClass::kTransform, kRotation, 0, CachedHash(curve, kRotation)));
    for (const Vector3Curve& curve : clip.GetPositionCurves())
        visit(curve, CurveID(curve.path, LegacyBindingClass::kTransform, kPosition, 0, CachedHash(curve, kPosition)));
    for (const Vector3Curve& curve : clip.GetScaleCurves())
        visit(curve, CurveID(curve.path, LegacyBindingClass::kTransform, kScale, 0, CachedHash(curve, kScale)));
    for (const FloatCurve& curve : clip.GetFloatCurves())
        visit(curve, CurveID(curve.path, curve.classID, curve.attribute, curve.script.GetInstanceID(),
                             CachedHash(curve, curve.attribute)));
}

// The pointer leads into the clip's own curve storage and has lost its type. BlendBoundCurve casts
// it back by the binding's kind, so a table entry must match that kind, and the tables must be
// rebuilt when the clip's curves move.
template <class Record> void* CurveOf(const Record& record)
{
    // Evaluation keeps its segment cache in the curve.
    return const_cast<void*>(static_cast<const void*>(&record.curve));
}

// Returns the first behaviour in component order whose instance matches the script's class. Null
// when the ID is not a MonoScript, the script has no class or no component fits.
MonoBehaviour* FindScriptBehaviour(Moxel::GameObject& gameObject, int32_t scriptID)
{
    auto* script = DynamicObjectCast<MonoScript>(InstanceIDToObject(scriptID));
    ScriptingClassPtr scriptClass = script != nullptr ? script->GetClass() : nullptr;
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != LegacyBindingClass::kMonoBehaviour)
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        ScriptingObjectPtr instance = behaviour->GetInstance();
        if (instance != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(instance), scriptClass))
            return behaviour;
    }
    return nullptr;
}

// Material curves are bound through the object's renderer, and script curves need the script ID to
// tell one MonoBehaviour from another. Other class IDs find a component of that class or one
// derived from it.
Object* FindTargetObject(Transform& transform, const CurveID& id)
{
    Moxel::GameObject& gameObject = transform.GetGameObject();
    switch (id.classID)
    {
    case LegacyBindingClass::kGameObject:
        return &gameObject;
    case LegacyBindingClass::kMaterial:
        return gameObject.QueryComponentDerivedFrom(LegacyBindingClass::kRenderer);
    case LegacyBindingClass::kMonoBehaviour:
        return FindScriptBehaviour(gameObject, id.scriptID);
    default:
        return gameObject.QueryComponentDerivedFrom(id.classID);
    }
}

// Tests prefixes so that a single component such as "m_LocalPosition.x" counts as a position
// change, just like the whole vector.
uint8_t TransformChangeOf(const std::string& attribute)
{
    if (attribute.starts_with("m_LocalRotation"))
        return kRotationChanged;
    if (attribute.starts_with("m_LocalPosition"))
        return kPositionChanged;
    if (attribute.starts_with("m_LocalScale"))
        return kScaleChanged;
    return 0;
}

// Scratch floats on the stack when few, else on the heap.
class WeightScratch
{
public:
    explicit WeightScratch(size_t count)
    {
        if (count * sizeof(float) * 2 + count * sizeof(int32_t) > kStackWeightBytes)
            m_Heap.resize(count * 3);
        // The buffer is split into three runs of `count` elements. With 10 states the weights
        // start at 0, the sums at 10 and the groups at 20. The stack buffer is not initialised;
        // CalculateLayerWeights writes each entry before reading it.
        float* base = m_Heap.empty() ? m_Stack : m_Heap.data();
        weights = base;
        sums = base + count;
        groups = reinterpret_cast<int32_t*>(base + 2 * count);
    }
    // These point into the object's own buffers, so a copied or moved scratch would still refer to
    // the old one.
    float* weights;
    float* sums;
    int32_t* groups;

private:
    float m_Stack[kStackWeightBytes / sizeof(float)];
    std::vector<float> m_Heap;
};

// One normalised weight per state: weights summed per run of equal layers,
// earlier (higher) layers taking their share first.
template <class TakesPart>
void CalculateLayerWeights(AnimationState* const* states, size_t count, TakesPart&& takesPart, float* weights,
                           float* sums, int32_t* groups)
{
    // The first state is read below, so an empty list has to leave here.
    if (count == 0)
        return;
    int32_t group = 0;
    int32_t previousLayer = states[0]->GetLayer();
    sums[0] = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        const AnimationState& state = *states[i];
        // A new group starts wherever the layer differs from the previous state's. This relies on
        // the order SortStates makes; unsorted states would split one layer into several groups.
        if (state.GetLayer() != previousLayer)
        {
            ++group;
            sums[group] = 0.0f;
        }
        previousLayer = state.GetLayer();
        if (takesPart(i))
        {
            sums[group] += state.GetWeight();
            groups[i] = group;
            weights[i] = state.GetWeight();
        }
        else
        {
            // Any valid group will do here, because the zero weight stays zero whatever it is
            // multiplied by.
            groups[i] = 0;
            weights[i] = 0.0f;
        }
    }
    // Turns each layer's sum into a factor for its states. If the top layer sums to 0.4 and the
    // next to 1.0, the factors are 1 and 0.6, which gives weights of 0.4 and 0.6. If the top layer
    // sums to 2.0, its factor is 0.5 and nothing remains for the layers below.
    float remaining = 1.0f;
    for (int32_t g = 0; g <= group; ++g)
    {
        const float sum = sums[g];
        sums[g] = remaining / std::max(sum, 1.0f);
        remaining = std::max(remaining - remaining * sum, 0.0f);
    }
    float total = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        weights[i] *= sums[groups[i]];
        total += weights[i];
    }
    // Scales the weights to a total of 1, so a lone state of weight 0.3 still drives its curve
    // fully. A total at or below the minimum makes all weights zero and avoids dividing by almost
    // nothing.
    const float scale = total > Animation::kMinimumWeight ? 1.0f / total : 0.0f;
    for (size_t i = 0; i < count; ++i)
        weights[i] *= scale;
}

Quaternionf NormalizedOrIdentity(const Quaternionf& sum)
{
    // A weighted sum of unit quaternions is not of unit length. When the samples nearly cancel out
    // there is no usable direction, and the identity stands in.
    const float length = std::sqrt(Dot(sum, sum));
    if (length < kMinimumRotationLength)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return Quaternionf(sum.x / length, sum.y / length, sum.z / length, sum.w / length);
}

void AddRotation(Quaternionf& sum, Quaternionf sample, float weight)
{
    // A quaternion and its negative are the same rotation, yet adding the two would cancel them.
    // The sample is flipped to the side of the sum so far; the first one meets a zero sum and is
    // added as it is.
    if (Dot(sample, sum) < 0.0f)
        sample = Quaternionf(-sample.x, -sample.y, -sample.z, -sample.w);
    sum = Quaternionf(sum.x + sample.x * weight, sum.y + sample.y * weight, sum.z + sample.z * weight,
                      sum.w + sample.w * weight);
}

// Sends AwakeFromLoad (0) to an object whose float or boolean fields were
// written, once per run of writes to it.
class WrittenFieldOwner
{
public:
    // Call after each successful write. The previous owner is notified when the target changes, so
    // an object whose bindings are not adjacent may be notified more than once in a sample.
    void Wrote(const BoundCurve& bound)
    {
        if (bound.GetKind() != kBindFloat && bound.GetKind() != kBindBool)
            return;
        // Transform values are told through their change notification.
        if (bound.targetObject->GetClassIDVirtual() == LegacyBindingClass::kTransform && bound.target == nullptr)
            return;
        if (m_Owner != nullptr && m_Owner != bound.targetObject)
            m_Owner->AwakeFromLoad(0);
        m_Owner = bound.targetObject;
    }
    // The last owner has no successor to trigger its notification. It gets it when the blend
    // function returns, before the transforms are notified.
    ~WrittenFieldOwner()
    {
        if (m_Owner != nullptr)
            m_Owner->AwakeFromLoad(0);
    }

private:
    Object* m_Owner = nullptr;
};

// Holds only for bindings of a transform kind; the caller has checked the kind.
Transform& TransformOf(const BoundCurve& bound) { return static_cast<Transform&>(*bound.targetObject); }

// Writes the blended vector or rotation of a transform binding.
void ApplyTransformValue(const BoundCurve& bound, const Vector3f& vector, const Quaternionf& rotation)
{
    // Uses just one of the two values, depending on the kind. The setters send no notification,
    // since NotifyAnimatedTransforms tells of all changes together after the blend.
    switch (bound.GetKind())
    {
    case kBindTransformPosition:
        TransformOf(bound).SetLocalPositionWithoutNotification(vector);
        break;
    case kBindTransformRotation:
        TransformOf(bound).SetLocalRotationWithoutNotification(NormalizedOrIdentity(rotation));
        break;
    case kBindTransformScale:
        TransformOf(bound).SetLocalScaleWithoutNotification(vector);
        // The transform's type depends on its scale, so it must be worked out again after the
        // write.
        TransformOf(bound).RecalculateTransformType();
        break;
    default:
        break;
    }
}

// Blends bound curve `index` over the states for which contributes(k)
// holds, with weights[k]; false when no state contributed.
template <class Contributes>
bool BlendBoundCurve(const BoundCurve& bound, size_t index, AnimationState* const* states, size_t count,
                     const float* weights, Contributes&& contributes, WrittenFieldOwner& owner)
{
    const BoundCurveKind kind = bound.GetKind();
    if (kind == kUnboundCurve)
        return false;
    bool any = false;
    if (kind == kBindTransformRotation)
    {
        // Starts at zero, not at the identity, which would mix into the result as an extra sample.
        // ApplyTransformValue normalises the sum.
        Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
        for (size_t k = 0; k < count; ++k)
        {
            if (!contributes(k))
                continue;
            // The index is within the table because `contributes` has already found a non-null
            // entry there, either directly or through the active-state mask.
            auto* curve = static_cast<AnimationCurveQuaternion*>(states[k]->GetCurves()[index]);
            AddRotation(sum, curve->EvaluateClamp(states[k]->GetWrappedTime()), weights[k]);
            any = true;
        }
        if (any)
            ApplyTransformValue(bound, Vector3f(), sum);
        return any;
    }
    if (TakesVectorCurve(kind))
    {
        Vector3f sum(0.0f, 0.0f, 0.0f);
        for (size_t k = 0; k < count; ++k)
        {
            if (!contributes(k))
                continue;
            auto* curve = static_cast<AnimationCurveVec3*>(states[k]->GetCurves()[index]);
            sum = sum + curve->EvaluateClamp(states[k]->GetWrappedTime()) * weights[k];
            any = true;
        }
        // Without a contributing state the target keeps its present value and is not set to zero.
        if (any)
            ApplyTransformValue(bound, sum, Quaternionf());
        return any;
    }
    float sum = 0.0f;
    for (size_t k = 0; k < count; ++k)
    {
        if (!contributes(k))
            continue;
        auto* curve = static_cast<AnimationCurve*>(states[k]->GetCurves()[index]);
        sum += curve->EvaluateClamp(states[k]->GetWrappedTime()) * weights[k];
        any = true;
    }
    // The owner hears only of writes that SetFloatValue reports. The result still tells whether a
    // state contributed, even if nothing was written.
    if (any && bound.SetFloatValue(sum))
        owner.Wrote(bound);
    return any;
}
}  // namespace

// Drops everything that points at bound objects and requests a rebind. The states' curve tables
// stay until RebuildBindings resets them.
void Animation::ReleaseBoundCurves()
{
    m_BoundCurves.clear();
    m_AnimatedTransforms.clear();
    m_TransformChangeMask = 0;
    m_ActiveStateCount = 0;
    m_DirtyMask |= kRebindNeeded;
}

// Goes over the clips twice. The first pass gives each distinct curve identifier a number, the
// second enters each state's curves under these numbers. If two clips both move "Hips", they share
// one bound curve, and each state's table has its own curve at that index.
void Animation::RebuildBindings()
{
    CurveIDLookup lookup;
    // dense_hash_map needs its empty key before the first insertion, and neither reserved key may
    // occur as an entry. The class ID of -1 sets both apart from the curves, the last argument
    // sets them apart from each other.
    lookup.set_empty_key(CurveID(std::string(), -1, std::string(), 0, 0));
    lookup.set_deleted_key(CurveID(std::string(), -1, std::string(), 0, 1));
    lookup.resize(kReservedCurveIDs);
    Transform* root = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    m_BoundCurves.clear();
    if (root != nullptr)
    {
        std::vector<CurveID> ids;
        for (AnimationState* state : m_States)
        {
            if (state->GetClip() == nullptr)
                continue;
            ForEachCurve(*state->GetClip(), [&](const auto&, const CurveID& id) {
                // The insertion fails for an identifier already seen, so each one is numbered once
                // and its number equals its place in `ids`.
                if (lookup.insert({id, static_cast<int32_t>(ids.size())}).second)
                    ids.push_back(id);
            });
        }
        // Has to come between the passes: the second compares each record with the kind its
        // binding was given here.
        ResolveCurveIDs(*root, ids);
        for (AnimationState* state : m_States)
        {
            // Reset before the clip is tested, so a state that has lost its clip does not keep
            // pointers into it.
            AnimationState::CurveTable& table = state->ResetOwnedCurves(ids.size());
            if (state->GetClip() == nullptr)
                continue;
            ForEachCurve(*state->GetClip(), [&](const auto& record, const CurveID& id) {
                using Record = std::decay_t<decltype(record)>;
                // A curve without keys has no value to give. Its entry is not filled, so the state
                // takes no share of the weight there.
                if (record.curve.GetKeyCount() == 0)
                    return;
                // The first pass has entered every identifier of this clip, so the lookup finds
                // it.
                const size_t index = static_cast<size_t>(lookup.find(id)->second);
                // A float curve named like a whole transform value cannot
                // fill that vector binding, nor the other way round.
                const bool vector = !std::is_same_v<Record, FloatCurve>;
                if (vector == TakesVectorCurve(m_BoundCurves[index].GetKind()))
                    table[index] = CurveOf(record);
            });
        }
    }
    else
    {
        m_AnimatedTransforms.clear();
        m_TransformChangeMask = 0;
    }
    // The masks of the new bindings are not filled in yet. With the count at zero,
    // RebuildActiveStates does so even when the same states are active again.
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~kRebindNeeded;
}

// Fills m_BoundCurves in step with `ids`. An identifier whose path, target or attribute cannot be
// resolved keeps a default entry, so the later indices do not shift.
void Animation::ResolveCurveIDs(Transform& root, const std::vector<CurveID>& ids)
{
    m_AnimatedTransforms.clear();
    m_TransformChangeMask = 0;
    m_BoundCurves.assign(ids.size(), BoundCurve());
    // The binder's own mark of animated transforms for this pass.
    std::unordered_set<const Transform*> animated;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const CurveID& id = ids[i];
        // An empty path means the component's own transform.
        Transform* transform = id.path.empty() ? &root : FindRelativeTransformWithPath(root, id.path.c_str(), false);
        if (transform == nullptr)
            continue;
        Object* target = FindTargetObject(*transform, id);
        if (target == nullptr)
            continue;
        BoundCurve bound;
        if (!LegacyCurveBinder::BindCurve(*target, id.classID, id.attribute, bound))
            continue;
        if (id.classID == LegacyBindingClass::kTransform)
        {
            animated.insert(transform);
            m_TransformChangeMask |= TransformChangeOf(id.attribute);
        }
        // Kept beside the pointer so that ValidateBoundCurves can tell whether the target still
        // exists.
        bound.targetInstanceID = target->GetInstanceID();
        m_BoundCurves[i] = bound;
    }
    if (animated.empty())
        return;
    // Collects the topmost animated transform of each branch. If "Hips" and "Hips/Spine" are both
    // animated, only "Hips" is listed, because the walk does not go below a match.
    std::vector<Transform*> pending{&root};
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (animated.count(transform) != 0)
        {
            m_AnimatedTransforms.push_back(transform);
            continue;
        }
        // Pushed last to first, so that the stack gives the children back in their own order.
        for (int child = transform->GetChildrenCount() - 1; child >= 0; --child)
            pending.push_back(transform->GetChild(child));
    }
}

void Animation::ValidateBoundCurves()
{
    for (const BoundCurve& bound : m_BoundCurves)
    {
        if (bound.GetKind() == kUnboundCurve)
            continue;
        // Looks the target up by ID and compares addresses only, so a destroyed object is never
        // dereferenced.
        if (Object::IDToPointer(bound.targetInstanceID) != bound.targetObject)
        {
            // One lost target discards all bindings. The loop must end here, as the vector it
            // walks has just been emptied.
            ReleaseBoundCurves();
            return;
        }
    }
}

void Animation::SortStates()
{
    // Puts higher layers first, which is the order CalculateLayerWeights hands out shares in.
    // States equal in layer and name keep their order.
    std::stable_sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        // Descending bytes; on a common prefix the longer name first.
        return std::lexicographical_compare(
            b->GetName().begin(), b->GetName().end(), a->GetName().begin(), a->GetName().end(),
            [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    });
}

void Animation::SampleInternal()
{
    // Comes first because it may set the rebind flag tested next.
    ValidateBoundCurves();
    if ((m_DirtyMask & kRebindNeeded) != 0)
        RebuildBindings();
    if ((m_DirtyMask & kResortNeeded) != 0)
    {
        SortStates();
        m_DirtyMask &= ~kResortNeeded;
        // Sorting can move the active states, and the mask bits stand for their positions, so the
        // masks have to be made again.
        m_ActiveStateCount = 0;
    }
    if (m_BoundCurves.empty())
        return;
    // A false result means the active list could not hold the states, so the blend runs over all
    // of them. With no active state nothing is blended, but the notifications below are still
    // sent.
    if (!RebuildActiveStates())
        BlendAllStates();
    else if (m_ActiveStateCount > 0)
        BlendActiveStates();
    NotifyAnimatedTransforms();
}

bool Animation::RebuildActiveStates()
{
    int32_t count = 0;
    bool changed = false;
    size_t i = 0;
    for (; i < m_States.size() && count < kMaxActiveStates; ++i)
    {
        AnimationState* state = m_States[i];
        if (!NeedsSample(*state))
            continue;
        if (m_ActiveStates[count] != state)
            changed = true;
        m_ActiveStates[count++] = state;
    }
    // A full list with states left over counts as too many, even if none of the rest needs a
    // sample.
    if (count == kMaxActiveStates && i < m_States.size())
        return false;
    if (!changed && count == m_ActiveStateCount)
        return true;
    m_ActiveStateCount = count;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        // Bit k stands for the state at place k of the active list. If states 0 and 2 have this
        // curve, the mask is 1 + 4 = 5.
        uint32_t mask = 0;
        for (int32_t k = 0; k < count; ++k)
            if (m_ActiveStates[k]->GetCurves().size() > j && m_ActiveStates[k]->GetCurves()[j] != nullptr)
                mask |= 1u << k;
        m_BoundCurves[j].activeStateMask = mask;
    }
    return true;
}

void Animation::BlendActiveStates()
{
    const size_t count = static_cast<size_t>(m_ActiveStateCount);
    WeightScratch scratch(count);
    WrittenFieldOwner owner;
    uint32_t weightedMask = 0;
    bool weighted = false;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        const BoundCurve& bound = m_BoundCurves[j];
        // A zero mask means no active state has this curve, and its target is left alone.
        const uint32_t mask = bound.activeStateMask;
        if (mask == 0)
            continue;
        // Weights depend only on which states take part, so neighbouring curves with equal masks
        // share one calculation.
        if (!weighted || mask != weightedMask)
        {
            CalculateLayerWeights(
                m_ActiveStates, count, [&](size_t k) { return (mask & (1u << k)) != 0; }, scratch.weights, scratch.sums,
                scratch.groups);
            weightedMask = mask;
            weighted = true;
        }
        BlendBoundCurve(
            bound, j, m_ActiveStates, count, scratch.weights, [&](size_t k) { return (mask & (1u << k)) != 0; }, owner);
    }
}

void Animation::BlendAllStates()
{
    const size_t count = m_States.size();
    WeightScratch scratch(count);
    WrittenFieldOwner owner;
    AnimationState* const* states = m_States.data();
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        // Does the work of the mask for any number of states. It is evaluated per curve, and the
        // weights are calculated anew for each.
        auto hasCurve = [&](size_t k) {
            const AnimationState& state = *states[k];
            return NeedsSample(state) && state.GetCurves().size() > j && state.GetCurves()[j] != nullptr;
        };
        // States below the minimum weight are left out of the blend that follows, so a curve whose
        // weights are all zero is not written.
        CalculateLayerWeights(states, count, hasCurve, scratch.weights, scratch.sums, scratch.groups);
        BlendBoundCurve(
            m_BoundCurves[j], j, states, count, scratch.weights,
            [&](size_t k) { return hasCurve(k) && scratch.weights[k] > kMinimumWeight; }, owner);
    }
}

void Animation::NotifyAnimatedTransforms()
{
    // The change bits are gathered over all curves, so each listed transform gets the same mask,
    // whichever of its values were animated.
    const uint8_t mask = m_TransformChangeMask | (m_AnimatePhysics ? kAnimatedChange : 0);
    for (Transform* transform : m_AnimatedTransforms)
        transform->SendTransformChanged(mask);
}
