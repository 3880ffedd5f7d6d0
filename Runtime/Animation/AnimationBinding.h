// What a clip's GenericBinding means to the Animator's binding: the hashes
// of transform paths and property paths (CRC-32, built one name at a time),
// the order in which bindings are merged and listed, and how many curves of
// its clip a binding consumes.
#pragma once

#include <cstdint>
#include <string_view>

#include "Runtime/Interfaces/IAnimation.h"

namespace AnimationBindingClass
{
constexpr uint16_t kGameObject = 1;
constexpr uint16_t kTransform = 4;
constexpr uint16_t kAnimator = 95;
constexpr uint16_t kMonoBehaviour = 114;
constexpr uint16_t kRectTransform = 224;
}  // namespace AnimationBindingClass

// The attributes of Transform bindings.
enum TransformBindingAttribute : uint32_t
{
    kTransformBindingPosition = 1,
    kTransformBindingRotation = 2,
    kTransformBindingScale = 3,
};

// The kinds of a BoundProperty; 20-24 are the custom binder numbers.
enum BoundPropertyKind : int
{
    kBoundPropertyUnbound = 0,
    kBoundPropertyFloat = 5,
    kBoundPropertyBool = 6,
    kBoundPropertyGameObjectActive = 7,
    kBoundPropertyScriptReference = 9,
};

// An animated boolean is true when its float's magnitude exceeds this.
constexpr float kAnimatedBoolThreshold = 0.001f;
inline bool IsAnimatedTrue(float value) { return value > kAnimatedBoolThreshold || value < -kAnimatedBoolThreshold; }

// A bind's answer for a binding that cannot be bound.
constexpr int kAnimationBindingFailed = -1;

// The hash of the root's own path.
constexpr uint32_t kRootPathHash = 0;

// The path hash of a transform named `name` below the transform whose hash
// is `parentHash` (the root's is kRootPathHash, and its children's paths
// start without a separator).
uint32_t AppendPathHash(uint32_t parentHash, bool parentIsRoot, std::string_view name);
// The hash of a whole path ("Arm/Hand", "m_Color.r"), as the appends build it.
uint32_t ComputeBindingHash(std::string_view text);
// The property path hash of field `name` inside the field whose hash is
// `parentHash`; a top-level field (hasParent false) starts fresh.
uint32_t AppendPropertyHash(uint32_t parentHash, bool hasParent, std::string_view name);

// The clip curves a binding consumes: 3 for position and scale, 4 for
// rotation, 1 for every other binding.
int GetBindingCurveCount(const GenericBinding& binding);
bool IsTransformBinding(const GenericBinding& binding);

// The merge and listing order: Transform bindings first, by attribute and
// then path; the others by class, reference flag, custom type, path,
// script and attribute.
bool GenericBindingLess(const GenericBinding& a, const GenericBinding& b);
struct GenericBindingOrder
{
    bool operator()(const GenericBinding& a, const GenericBinding& b) const { return GenericBindingLess(a, b); }
};
