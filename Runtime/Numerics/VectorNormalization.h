// Normalisation that copes with short vectors, and orthonormal pairs.
#pragma once

#include "Runtime/Numerics/Vector3.h"

// Makes `normal` unit length ((1, 0, 0) when it is at most 0.00001 long) and
// `tangent` a unit vector perpendicular to it.
void OrthoNormalize(Vector3f& normal, Vector3f& tangent);
// A unit vector perpendicular to the unit vector n.
Vector3f OrthoNormalVectorFast(const Vector3f& n);
// The unit vector of v, scaled by its dominant component first so that tiny
// and huge vectors neither underflow nor overflow. Components of magnitude at
// most 0.00001 count as 0; a vector with nothing left gives (0, 1, 0) and an
// inverse length of 0.
Vector3f NormalizeRobust(const Vector3f& v, float& outInverseLength);
