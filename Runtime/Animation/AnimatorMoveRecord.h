// The root motion the animator sends to its game object with
// "OnAnimatorMoveBuiltin" (payload kMessageAnimatorMoveParameter, the
// record's address): the frame's delta position, the target rotation, how
// much gravity still acts, and whether a receiver has applied it.
#pragma once

#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"

struct AnimatorMoveRecord
{
    Vector3f deltaPosition{0.0f, 0.0f, 0.0f};
    // Normalized.
    Quaternionf targetRotation{0.0f, 0.0f, 0.0f, 1.0f};
    float gravityWeight = 0.0f;
    // Set by the first receiver that applies the motion.
    bool consumed = false;
};
