// World matrices of whole hierarchies brought up to date as jobs.
#pragma once

#include "Runtime/Threading/JobFence.h"

class Transform;

// One job per root, each running Transform::UpdateSubtreeWorldMatrices. The
// roots have no parents and no two share a transform; the array and the
// hierarchies stay as they are until the fence is synced.
void ScheduleWorldMatrixUpdates(JobFence& fence, Transform** roots, int count);
