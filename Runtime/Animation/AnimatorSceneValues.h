// Writing an Animator's evaluated values into the scene through its scene
// bindings: float and reference properties with one notification per run
// of changed properties of one object, and transform values that only set
// pending change flags, sent once per hierarchy. A rotation is normalised;
// one too short to normalise (or not finite) writes the identity.
#pragma once

#include "Runtime/Animation/AnimatorSceneBinding.h"
#include "Runtime/Numerics/Quaternion.h"

// The awake mode an animated object's notification passes.
constexpr int kAnimatedAwakeMode = 16;

void ApplyFloatValues(const AnimatorSceneBinding& binding, const kinetra::ValueArray& values);
void ApplyReferenceValues(const AnimatorSceneBinding& binding, const kinetra::ValueArray& values);

// Whether the root has a binding ApplyRootTransformValues writes: its scale,
// or (without root motion) its position or rotation.
bool HasRootTransformValues(const AnimatorSceneBinding& binding, bool applyRootMotion);
// The root's own values (root motion leaves position and rotation to the
// runtime), then the pending changes sent from the root.
void ApplyRootTransformValues(const AnimatorSceneBinding& binding, const kinetra::ValueArray& values, Transform& root,
                              bool applyRootMotion);
// Every bound transform but the root; sends nothing.
void ApplyTransformValues(const AnimatorSceneBinding& binding, const kinetra::ValueArray& values, Transform& root);
// The human pose's local translation and rotation of every bound node but the first.
void ApplyHumanSkeletonPose(const SkeletonTransformBinding& binding, const kinetra::math::xform* pose,
                            uint32_t nodeCount);
// Optimized mode: each exposed transform takes the world position and
// rotation of its pose node, and its local scale when its scale is animated.
void ApplyExposedTransformPose(const SkeletonTransformBinding& exposed, const AnimatorSceneBinding& binding,
                               const kinetra::math::xform* globalPose, uint32_t nodeCount);
// Sends every pending change from the transform down, once per changed subtree.
void SendPendingTransformChanges(Transform& transform);

// The quaternion at unit length; the identity when its squared length is
// below 1e-10 or not finite.
Quaternionf NormalizeAnimatedRotation(const kinetra::math::float4& rotation);
