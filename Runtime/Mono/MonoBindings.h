// The mono module's internal calls, which its descriptor registers: the
// scripting API of the object model's transforms and of the math value
// types, and MonoBehaviour's coroutine calls.
#pragma once

// Internal calls of Transform and RectTransform: positions, rotations and
// scales in local and world space, matrices and conversions, the hierarchy
// (parent, children, sibling order, search by path) and the rectangle's
// anchors, position, size and pivot.
void RegisterTransformBindings();

// The internal calls of the math value types: Quaternion, Matrix4x4,
// Bounds, Rendering.SphericalHarmonicsL2, and the native half of Gradient.
void RegisterMathBindings();

// MonoBehaviour's coroutine calls (start and stop by name, by enumerator,
// all).
void RegisterMonoBehaviourBindings();
