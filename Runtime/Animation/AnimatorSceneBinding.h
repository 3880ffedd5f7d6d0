// The Animator's bindings to its hierarchy (transform hierarchy mode): the
// transform of each skeleton node, the bound property of each binding of
// the controller's binding set, and the value set the runtime evaluates
// into, with the scene's values before animation as defaults. Destroying a
// bound object unbinds what refers to it.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/ClipBindingSet.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"

class Object;
class Transform;
class TransformHierarchyArrays;

struct TransformPathEntry
{
    uint32_t pathHash;
    Transform* transform;
    // The skeleton node of the path; −1 for none.
    int32_t node;
};

// An exposed transform of an optimized hierarchy: a direct child of the
// Animator's transform that takes the pose of one skeleton node.
struct ExposedTransform
{
    Transform* transform = nullptr;
    int32_t node = -1;
    int32_t poseNode = -1;
};

struct SkeletonTransformBinding
{
    uint32_t nodeCount = 0;
    // Per skeleton node its transform, or null (hierarchy mode).
    Transform** nodes = nullptr;
    uint8_t changeMask = 0;
    int32_t rootGameObjectID = 0;
    // Optimized mode.
    uint32_t exposedCount = 0;
    ExposedTransform* exposed = nullptr;
};

struct SkeletonValueIndex
{
    int32_t position = -1;
    int32_t rotation = -1;
    int32_t scale = -1;
};

struct AnimatorValueSet
{
    kinetra::ValueArrayConstant* values = nullptr;
    kinetra::ValueArray* defaults = nullptr;
    uint32_t nodeCount = 0;
    SkeletonValueIndex* skeletonMap = nullptr;
    uint32_t layerCount = 0;
    // Per layer, whether its skeleton mask admits the root motion bone.
    bool* rootFlags = nullptr;
    const kinetra::AvatarConstant* avatar = nullptr;
    const kinetra::ControllerConstant* controller = nullptr;
    const kinetra::ControllerClipBindings* clipBindings = nullptr;
};

// One transform's writes, resolved at bind time so that a frame finds the
// transform's values once and sets its change marks once: the value index
// of each attribute, −1 for none.
struct TransformValueWrite
{
    Transform* transform = nullptr;
    int32_t position = -1;
    int32_t rotation = -1;
    int32_t scale = -1;
};

// A transform write resolved to the transform's slot in its hierarchy arrays.
struct TransformSlotWrite
{
    int32_t slot = 0;
    int32_t position = -1;
    int32_t rotation = -1;
    int32_t scale = -1;
};

// The transform writes (but the root's) resolved to the slots of the one
// array set holding all their transforms, in slot order, so that a frame
// writes the set's columns in one pass without visiting the transforms.
// They hold while the anchor (one of the transforms) is in the set and the
// set's layout stamp is the one read with the slots; otherwise they are
// resolved again. Writes whose transforms lie in several sets (split) go
// through the transforms. Arrays null: not resolved.
struct TransformSlotCache
{
    const TransformHierarchyArrays* arrays = nullptr;
    const Transform* anchor = nullptr;
    const Transform* root = nullptr;
    uint64_t layoutStamp = 0;
    uint32_t count = 0;
    bool split = false;
    // Every write has a position and a rotation, none a scale, and no two
    // share a slot; the highest value indexes they read.
    bool uniform = false;
    int32_t highestPosition = -1;
    int32_t highestRotation = -1;
    // Room for every transform write.
    TransformSlotWrite* writes = nullptr;
};

// Consecutive float properties [begin, end) written alike: native float
// fields of one object, stored at their offsets from it, or (fieldOwner
// null) properties written one by one through the cache. Distinct fields
// that lie side by side from the offset are written as one block, whatever
// the properties' order (sideBySide).
struct FloatPropertyRun
{
    Object* fieldOwner = nullptr;
    uint32_t begin = 0;
    uint32_t end = 0;
    uint32_t offset = 0;
    bool sideBySide = false;
};

struct AnimatorSceneBinding
{
    uint32_t transformCount = 0;
    // Kind: the binding's attribute; target: the Transform or null.
    BoundProperty* transforms = nullptr;
    uint32_t floatCount = 0;
    BoundProperty* floats = nullptr;
    uint32_t referenceCount = 0;
    BoundProperty* references = nullptr;
    // The transform properties per transform, in the order of the
    // transforms' hierarchy arrays; a transform bound twice for one
    // attribute has a second write after the first.
    uint32_t transformWriteCount = 0;
    TransformValueWrite* transformWrites = nullptr;
    // Filled by the writes themselves, hence not part of the binding's
    // constant state.
    TransformSlotCache* transformSlots = nullptr;
    // The float properties cut into runs, in binding order.
    uint32_t floatRunCount = 0;
    FloatPropertyRun* floatRuns = nullptr;
    // Per float property; within a side-by-side run, entry begin + k holds
    // the value index of the run's k-th field from its offset.
    uint32_t* floatBlockValues = nullptr;
    // Optimized mode: per exposed transform, whether its scale is animated.
    uint32_t exposedScaleCount = 0;
    bool* exposedScale = nullptr;
    uint8_t transformChangeMask = 0;
    bool hasRectTransform = false;
    AnimatorValueSet* valueSet = nullptr;
    bool constantsMatch = false;
    int32_t rootPositionIndex = -1;
    int32_t rootRotationIndex = -1;
    int32_t rootScaleIndex = -1;
};

// Every transform from the root down, a transform before its children, with
// its path hash and its skeleton node: by skeleton ID (the node whose m_ID
// is the path hash) or by name ID (m_SkeletonNameIDArray).
std::vector<TransformPathEntry> CollectTransformPaths(Transform& root, const kinetra::AvatarConstant& avatar,
                                                      bool bySkeletonID);

// The human bones and the ancestors of the hips, bound to their transforms.
SkeletonTransformBinding* BindSkeletonTransforms(Transform& root, const kinetra::AvatarConstant& avatar,
                                                 kinetra::memory::Allocator& allocator);
// Optimized mode: the direct children of the root that have a skeleton node
// by name, each posed by its node, or by its skinned mesh's root bone.
SkeletonTransformBinding* BindExposedTransforms(Transform& root, const kinetra::AvatarConstant& avatar,
                                                kinetra::memory::Allocator& allocator);
void UnwatchSkeletonTransforms(SkeletonTransformBinding& binding);
void DestroySkeletonTransformBinding(SkeletonTransformBinding* binding, kinetra::memory::Allocator& allocator);

// With allowConstantOptimization, trailing constant transform bindings that
// equal the scene's values within 0.00001 are left out.
AnimatorSceneBinding* BindAnimatorScene(const ClipBindingSet& set, Transform& root,
                                        const kinetra::AvatarConstant& avatar,
                                        const kinetra::ControllerConstant& controller, bool allowConstantOptimization,
                                        kinetra::memory::Allocator& allocator);
// Optimized mode: compared with the avatar's skeleton pose, and binding
// properties only on exposed objects.
AnimatorSceneBinding* BindAnimatorSceneOptimized(const ClipBindingSet& set, Transform& root,
                                                 const kinetra::AvatarConstant& avatar,
                                                 const kinetra::ControllerConstant& controller,
                                                 const SkeletonTransformBinding& exposed,
                                                 bool allowConstantOptimization, kinetra::memory::Allocator& allocator);
void UnwatchBoundObjects(AnimatorSceneBinding& binding);
void DestroyAnimatorSceneBinding(AnimatorSceneBinding* binding, kinetra::memory::Allocator& allocator);
