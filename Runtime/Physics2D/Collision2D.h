// Collision2D: the record of one touching pair of 2D colliders, merged over
// every library contact between them (several fixtures, polygon pieces or
// chain edges may touch at once). Collision messages carry its address;
// scripts receive their own object made from it.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/Vector2.h"

class Collider2D;
class Rigidbody2D;

struct Collision2D
{
    // Where the pair stands between two reports.
    enum State : int32_t
    {
        kStateNone = 0,  // dropped: erased by the next report without a message
        kStateEnterPending = 1,  // began since the last report
        kStateExitPending = 2,  // ended after it was reported
        kStateStaying = 3,
        kStateSuspended = 4,  // a collider's shapes are being rebuilt
    };
    static constexpr int kMaxPoints = 2;

    // The attached bodies, null for colliders on the ground body.
    Rigidbody2D* rigidbodyA = nullptr;
    Rigidbody2D* rigidbodyB = nullptr;
    // In the order of the fixtures of the contact that made or resumed the
    // record, not the pair key's.
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    // Points of the last pre-solve.
    int32_t pointCount = 0;
    // Library contacts of the pair touching now.
    int32_t contactCount = 0;
    // From A towards B, in world space.
    Vector2f normal{0.0f, 0.0f};
    Vector2f points[kMaxPoints] = {};
    float separations[kMaxPoints] = {};
    // B's velocity at the first point less A's.
    Vector2f relativeVelocity{0.0f, 0.0f};
    int32_t state = kStateNone;
    // Set while the record is reported to A's side, which sees B.
    bool flip = false;
    bool trigger = false;
    bool reported = false;
    bool enabled = true;
};
