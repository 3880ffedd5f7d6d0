// World matrices of whole hierarchies brought up to date as jobs.
#pragma once

#include "Runtime/Threading/JobFence.h"

class Transform;

// The passes of Transform::UpdateSubtreeWorldMatrices over the roots as jobs:
// a small hierarchy is one job, a large one is cut into ranges of whole
// subtrees so that it spreads over the workers. The roots have no parents and
// no two share a transform; the hierarchies stay as they are until the fence
// is synced.
void ScheduleWorldMatrixUpdates(JobFence& fence, Transform** roots, int count);
