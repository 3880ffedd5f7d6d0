// RaycastHit2D: one hit of a 2D ray query, laid out as scripts receive it
// (the collider pointer becomes the collider's managed object there).
#pragma once

#include "Runtime/Numerics/Vector2.h"

class Collider2D;

struct RaycastHit2D
{
    // The cast shape's centre at the impact: the hit point for a ray.
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    // Where along the cast segment the impact lies, 0 at its start.
    float fraction;
    Collider2D* collider;
};

static_assert(sizeof(RaycastHit2D) == 40, "scripts read 2D hits as 40-byte records");
