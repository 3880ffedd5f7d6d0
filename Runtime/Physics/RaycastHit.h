// RaycastHit: one hit of a 3D ray query, laid out as scripts receive it
// (the collider pointer becomes the collider's managed object there).
#pragma once

#include <cstdint>

#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"

class Collider;

// Ray directions this short (or shorter) cannot be normalised: the ray
// queries report no hit for them without querying.
inline constexpr float kShortestRayDirection = 0.00001f;

inline constexpr int32_t kNoFace = -1;

struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    // The source triangle of a triangle-mesh hit, else kNoFace.
    int32_t faceID;
    float distance;
    Vector2f uv;
    Collider* collider;
};

static_assert(sizeof(RaycastHit) == 48, "scripts read hits as 48-byte records");
