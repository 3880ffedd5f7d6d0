// The light probes' tetrahedral decomposition as the builder computes it:
// the Delaunay cells over the probe positions (Bowyer-Watson), each with
// the inverse of its corner matrix; one outer cell on every hull face with
// the affine rows of its moving-face equation; a hull ray on every hull
// probe; and every cell's four neighbours.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Lighting/LightProbeInterpolation.h"

// The decomposition of `positions` into `data` (its positions, tetrahedra
// and hull rays). False, with the reason, for fewer than four probes, for
// probes that all lie in one plane and for coinciding probes.
bool TetrahedralizeLightProbes(const std::vector<Vector3f>& positions, LightProbeData& data, std::string& failure);
