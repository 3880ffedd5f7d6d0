// Frustum and light-volume geometry for the shadow and light set-up: the
// corners of a frustum and of a depth slice of it, a slice's bounding
// sphere, a spot light's pyramid, convex polygon clipping, the part of a
// frustum inside the casters' box with the points where rays towards the
// light leave it, and the screen rectangle a clipped light volume covers.
// Pure functions on caller-owned arrays; scratch storage is fixed-size.
//
// Frustum corners come in the order of the clip-space cube's corners
// (-1,-1,-1), (1,-1,-1), (1,1,-1), (-1,1,-1), then the same at z = 1:
// 0-3 form the near face, corner k + 4 lies behind corner k.
#pragma once

#include <cstdint>

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/AABB.h"

constexpr int kFrustumCornerCount = 8;

// Scratch limits. Past them the box clipping lists the unclipped corners and
// the projected bounds widen to the whole screen: more, never less, is drawn.
constexpr int kClipMaxPolygons = 128;
constexpr int kClipMaxPolygonListVertices = 256;
constexpr int kClipMaxCutPoints = 255;
constexpr int kProjectedMaxPolygons = 64;
constexpr int kProjectedMaxVertices = 128;
constexpr int kProjectedMaxCutPoints = 128;

// The corners through the clip-to-world matrix; a corner whose w is within
// 1e-7 of 0 becomes the origin.
void CalculateFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f outCorners[kFrustumCornerCount]);
// The slice between fractions a and b of the near-to-far distance.
void GetFrustumSliceCorners(const Vector3f corners[kFrustumCornerCount], float nearFraction, float farFraction,
                            Vector3f outCorners[kFrustumCornerCount]);
// A sphere around the slice from corners 0, 3, 5 and 7: the far or near
// diagonal's sphere when it holds the other two, else their circumsphere.
void CalculateFrustumSliceBoundingSphere(const Vector3f corners[kFrustumCornerCount], Vector3f& outCenter,
                                         float& outRadius);
// The sphere through four points. Points that are (nearly) coplanar have no
// such sphere; they get the sphere around their centroid that reaches the
// farthest of them.
void CalculateCircumsphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius);
// The apex (the light's position) and the four corners of the far quad at
// range along the light's z axis; cotangent is that of half the spot angle.
void CalculateSpotLightPyramid(const Matrix4x4f& lightToWorld, float range, float cotangent, Vector3f outPoints[5]);

// Sutherland-Hodgman clipping of a convex polygon by the plane's inner side.
// The crossings go into outVertices and are appended to cutPoints while
// cutPointCount stays below cutPointCapacity (further ones are counted past
// it, so the caller sees the overflow). outVertices must hold 2 * vertexCount
// entries. False, with a count of 0, when fewer than 3 vertices come in or
// nothing is left.
bool ClipPolygonByPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, Vector3f* outVertices,
                        uint8_t& outVertexCount, Vector3f* cutPoints, int& cutPointCount, int cutPointCapacity);

// The frustum's part inside the box, each of its vertices followed by the
// exit point from the box of the ray v - s * direction (s >= 0) when it has
// one. A frustum outside the box lists nothing.
void ClipFrustumToBoxExtruded(const Vector3f corners[kFrustumCornerCount], const Vector3f& direction,
                              const MinMaxAABB& box, DynamicArray<Vector3f>& outPoints);

// Clips each polygon by the plane and grows the box by the projected
// remaining vertices, then clamps x and y into [-1, 1]. The caller
// initialises the box (normally min +infinity, max -infinity).
void CalculateClippedPolygonsProjectedBounds(const Vector3f* vertices, const uint8_t* vertexCounts, int polygonCount,
                                             const Plane& plane, const Matrix4x4f& viewProjection, MinMaxAABB& bounds);
